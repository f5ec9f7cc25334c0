// Matching a compiled pattern over a str: search, match and fullmatch with a
// window, match objects and their methods, successive matches, split and
// findall. Every position a caller passes or reads counts characters; the
// engine's byte offsets are converted at the edges.
#pragma once

#include <zv/py/method_args.hpp>
#include <zv/py/payload.hpp>
#include <zv/py/value.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One match, immutable. Spans are byte offsets into the whole subject, also
// when the search window started later or ended earlier.
struct RegexMatch final : Payload {
    std::vector<GroupSpan> spans;        // groups 0 to group_count
    std::vector<GroupName> group_names;  // copied from the pattern
    RuntimeValue subject;                // the searched Str, shared

    std::string_view subject_text() const { return subject.as_str(); }
    std::size_t group_count() const { return spans.empty() ? 0 : spans.size() - 1; }
    // The character offset of a byte offset of the subject.
    std::int64_t char_offset(std::size_t byte_offset) const;
};

enum class MatchMode : std::uint8_t { Search, Match, FullMatch };

// A Match value for one engine result over `subject` (a Str).
RuntimeValue make_regex_match(const CompiledPattern& pattern, const RuntimeValue& subject, EngineMatch found);
// The match of a Match value.
const RegexMatch& regex_match_of(const RuntimeValue& value);

// search / match / fullmatch over the window [pos, endpos) of `subject`
// (a Str); a Match value or None. A negative pos counts as 0, positions past
// the end are clamped, and an end before the start gives None.
Result<RuntimeValue> pattern_match(const CompiledPattern& pattern, MatchMode mode, const RuntimeValue& subject,
                                   std::int64_t pos = 0, std::optional<std::int64_t> endpos = std::nullopt);

// The text of a group as a new Str, or None when it did not take part. Keys:
// an Int group number 0 to group_count, or a Str group name; any other key
// (a Bool included) is an Index error.
Result<RuntimeValue> match_group_value(const RegexMatch& match, const RuntimeValue& key);

// group, groups, groupdict, start, end, span; others: Unsupported "Match.{}".
Result<RuntimeValue> match_method(const RegexMatch& match, std::string_view name, MethodArgs args);

// "<re.Match object; span=(s, e), match='...'>" with character offsets.
std::string match_repr(const RegexMatch& match);

// Every successive match of the search program over the whole subject: after
// an empty match the search moves one character on, and an empty match that
// ends where the previous match ended is skipped.
Result<std::vector<EngineMatch>> collect_matches(const CompiledPattern& pattern, std::string_view subject);

// Python's split: pieces between matches, with every group's text (or None)
// after each; maxsplit <= 0 splits at every match.
Result<RuntimeValue> pattern_split(const CompiledPattern& pattern, const RuntimeValue& subject, std::int64_t maxsplit);

// Python's findall over the window [pos, endpos).
Result<RuntimeValue> pattern_findall(const CompiledPattern& pattern, const RuntimeValue& subject, std::int64_t pos = 0,
                                     std::optional<std::int64_t> endpos = std::nullopt);

}  // namespace zv
