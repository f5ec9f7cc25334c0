// The edges of an edges text ("A-B 4, B–C 2.5; C D 1"), read with the
// runtime's regular expressions so that white space, digits and the two dash
// characters mean what they mean everywhere else in the runtime.
#include <string>

#include "zv/base/result.hpp"
#include "zv/base/text_failure.hpp"
#include "zv/request/text_readers.hpp"
#include "zv/py/text_forms.hpp"
#include "zv/pyre/compiled_pattern.hpp"
#include "zv/pyre/regex_match.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace edge_text {

constexpr std::string_view kSeparatorPattern = R"([;,]\s*)";
// Two names without white space or dashes, joined by "-" or "–", then an optional weight.
constexpr std::string_view kDashEdgePattern =
    R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
// Two names separated by white space, then an optional weight.
constexpr std::string_view kSpaceEdgePattern =
    R"(\s*(\S+)\s+(\S+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// The texts of the groups that took part when the whole piece matches.
Result<std::optional<std::vector<std::string>>> match_edge(const CompiledPattern& pattern,
                                                           const RuntimeValue& piece) {
    const RuntimeValue found = TRY(pattern_match(pattern, MatchMode::FullMatch, piece));
    if (found.is(ValueKind::None)) return std::optional<std::vector<std::string>>();
    const RegexMatch& match = regex_match_of(found);
    std::vector<std::string> items;
    for (std::size_t group = 1; group < match.spans.size(); ++group) {
        const GroupSpan& span = match.spans[group];
        if (span.matched) items.emplace_back(match.subject_text().substr(span.start, span.end - span.start));
    }
    return std::optional<std::vector<std::string>>(std::move(items));
}

using EdgeItems = std::vector<std::vector<std::string>>;

// Failures of the pattern operations are runtime errors; the caller turns
// them into a failure without a message.
Result<TextResult<EdgeItems>> read_edges(std::string_view text, std::string_view symbol) {
    const Ref<CompiledPattern> separator = TRY(compile_pattern(kSeparatorPattern));
    const Ref<CompiledPattern> dash_form = TRY(compile_pattern(kDashEdgePattern));
    const Ref<CompiledPattern> space_form = TRY(compile_pattern(kSpaceEdgePattern));

    const RuntimeValue pieces = TRY(pattern_split(*separator, str_value(unicode::trim_white_space(text)), 0));
    std::vector<RuntimeValue> piece_values;
    {
        SharedBorrow borrow(pieces.list_cell().borrow);
        piece_values = pieces.list_cell().items;
    }

    EdgeItems edges;
    for (const RuntimeValue& piece : piece_values) {
        if (!piece.is(ValueKind::Str)) continue;  // the separator has no groups, so every piece is a Str
        const std::string_view trimmed = unicode::trim_white_space(piece.as_str());
        if (trimmed.empty()) continue;
        std::optional<std::vector<std::string>> items = TRY(match_edge(*dash_form, piece));
        if (!items) items = TRY(match_edge(*space_form, piece));
        if (!items) {
            return TextResult<EdgeItems>(text_failure(std::string(symbol) + ": cannot read the edge " +
                                                      str_repr(trimmed) + "; write 'A-B 4' or 'A B 4'"));
        }
        edges.push_back(std::move(*items));
    }
    return TextResult<EdgeItems>(std::move(edges));
}

}  // namespace edge_text

std::expected<std::vector<std::vector<std::string>>, InputFailure> read_edge_text(std::string_view text,
                                                                                  std::string_view symbol) {
    Result<TextResult<edge_text::EdgeItems>> read = edge_text::read_edges(text, symbol);
    if (!read) return std::unexpected(InputFailure{});
    if (!*read) return std::unexpected(InputFailure{std::move(read->error())});
    return std::move(**read);
}

}  // namespace zv
