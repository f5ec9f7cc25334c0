// Successive matches over a subject, and the operations built on them:
// split and findall.
#include "char_offsets.hpp"
#include "match_runner.hpp"

#include <zv/py/size_limits.hpp>
#include <zv/pyre/regex_match.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {
namespace successive_matches {

// One findall item: group 0 without groups, group 1 with one, else a tuple
// of groups 1 and up; a group that did not take part gives "".
RuntimeValue findall_item(const CompiledPattern& pattern, std::string_view subject, const EngineMatch& found) {
    // The spans are byte offsets into the subject, and a group that did not take part becomes an
    // empty str here, where split gives None.
    auto text_of = [&](std::size_t g) {
        const GroupSpan& span = found.groups[g];
        return span.matched ? str_value(subject.substr(span.start, span.end - span.start)) : str_value("");
    };
    if (pattern.group_count == 0) return text_of(0);
    if (pattern.group_count == 1) return text_of(1);
    std::vector<RuntimeValue> items;
    items.reserve(pattern.group_count);
    // Group 0, the whole match, is left out, so a pattern with three groups gives a 3-tuple per
    // match.
    for (std::size_t g = 1; g <= pattern.group_count; ++g) items.push_back(text_of(g));
    return tuple_value(std::move(items));
}

}  // namespace successive_matches

Result<std::optional<EngineMatch>> match_runner::SuccessiveMatches::next() {
    // start_ may equal subject_.size() so that an empty match at the very end is still tried.
    while (start_ <= subject_.size()) {
        std::optional<EngineMatch> found = TRY(runner_.run(subject_, start_));
        if (!found) {
            // Moving start_ past the end makes every later call return nothing without running the
            // engine again.
            start_ = subject_.size() + 1;
            break;
        }
        const GroupSpan whole = found->groups[0];
        // An empty match moves start_ on with next_char_offset, so the next search does not begin
        // where this one did. For example, after "a" matched at [0,1), an empty match at 1 is
        // skipped, because previous_end_ is 1.
        if (whole.start == whole.end) {
            start_ = next_char_offset(subject_, whole.end);
            // An empty match right where the previous one ended is no new match.
            if (previous_end_ == whole.end) continue;
        } else {
            start_ = whole.end;
        }
        // previous_end_ changes only for a match that is returned, never for a skipped empty one.
        previous_end_ = whole.end;
        return found;
    }
    return std::optional<EngineMatch>();
}

Result<std::vector<EngineMatch>> collect_matches(const CompiledPattern& pattern, std::string_view subject) {
    std::vector<EngineMatch> matches;
    // pattern_split passes its maxsplit in the same position as this 0.
    TRY_STATUS(match_runner::for_each_successive_match(pattern, subject, 0, [&](EngineMatch& found) -> Status {
        // The check comes before the push, so one match beyond kListElementLimit is an error
        // rather than a cut-short list.
        if (matches.size() >= kListElementLimit) return sequence_too_long_error("list");
        matches.push_back(std::move(found));
        return {};
    }));
    return matches;
}

Result<RuntimeValue> pattern_split(const CompiledPattern& pattern, const RuntimeValue& subject, std::int64_t maxsplit) {
    if (!subject.is(ValueKind::Str)) return type_error("a str is required");
    const std::string_view text = subject.as_str();
    std::vector<RuntimeValue> pieces;
    std::size_t previous_end = 0;
    const auto add_pieces = [&](const EngineMatch& found) -> Status {
        // Each match adds one leading piece plus one per group, so the room for all of them is
        // checked before any push. With 2 groups, a match adds 3 pieces.
        if (pieces.size() + pattern.group_count + 1 > kListElementLimit) return sequence_too_long_error("list");
        const GroupSpan& whole = found.groups[0];
        pieces.push_back(str_value(text.substr(previous_end, whole.start - previous_end)));
        for (std::size_t g = 1; g <= pattern.group_count; ++g) {
            const GroupSpan& span = found.groups[g];
            // Here a group that did not take part gives None, unlike findall's "".
            pieces.push_back(span.matched ? str_value(text.substr(span.start, span.end - span.start)) : none_value());
        }
        previous_end = whole.end;
        return {};
    };
    TRY_STATUS(match_runner::for_each_successive_match(pattern, text, maxsplit, add_pieces));
    // The tail after the last match is always added, so a subject with no match gives a one-item
    // list holding the whole subject.
    pieces.push_back(str_value(text.substr(previous_end)));
    return list_value(std::move(pieces));
}

Result<RuntimeValue> pattern_findall(const CompiledPattern& pattern, const RuntimeValue& subject, std::int64_t pos,
                                     std::optional<std::int64_t> endpos) {
    if (!subject.is(ValueKind::Str)) return type_error("a str is required");
    const StrPayload& payload = subject.str_payload();
    const std::string_view text = payload.text;
    // pos and endpos are character positions, turned into byte offsets by clamped_byte_offset.
    const std::size_t start = char_offsets::clamped_byte_offset(payload, pos);
    const std::size_t end = endpos ? char_offsets::clamped_byte_offset(payload, *endpos) : text.size();
    std::vector<RuntimeValue> items;
    // An empty window holds no match (not even an empty one at its start).
    if (end < start) return list_value(std::move(items));

    auto add = [&](const EngineMatch& m) -> Status {
        if (items.size() >= kListElementLimit) return sequence_too_long_error("list");
        items.push_back(successive_matches::findall_item(pattern, text, m));
        return {};
    };
    // The whole-subject case goes through the shared walk, with its rule that drops an empty match
    // at the previous end.
    if (start == 0 && end == text.size()) {
        TRY_STATUS(match_runner::for_each_successive_match(pattern, text, 0, add));
    } else {
        // Within a window an empty match directly after a non-empty one is kept.
        const std::string_view haystack = text.substr(0, end);
        match_runner::MatchRunner runner(pattern.search_program);
        std::size_t at = start;
        while (at <= haystack.size()) {
            std::optional<EngineMatch> found = TRY(runner.run(haystack, at));
            if (!found) break;
            const GroupSpan whole = found->groups[0];
            // No previous end is tracked here, so the skip rule of next() does not apply.
            at = whole.start == whole.end ? match_runner::next_char_offset(haystack, whole.end) : whole.end;
            TRY_STATUS(add(*found));
        }
    }
    return list_value(std::move(items));
}

}  // namespace zv
