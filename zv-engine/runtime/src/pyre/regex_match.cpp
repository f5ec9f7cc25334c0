// search / match / fullmatch over a window of a str, and the match payload.
#include "char_offsets.hpp"
#include "match_groups.hpp"
#include "match_runner.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex_match.hpp>

#include <string>
#include <utility>

namespace zv {

std::int64_t RegexMatch::char_offset(std::size_t byte_offset) const {
    return char_offsets::char_count_before(subject.str_payload(), byte_offset);
}

RuntimeValue make_regex_match(const CompiledPattern& pattern, const RuntimeValue& subject, EngineMatch found) {
    auto* match = new RegexMatch();
    match->spans = std::move(found.groups);
    // Every group of the pattern has a span, also when the engine reported fewer.
    match->spans.resize(pattern.group_count + 1);
    match->group_names = pattern.group_names;
    match->subject = subject;
    return RuntimeValue::adopt_payload(ValueKind::Match, match);
}

const RegexMatch& regex_match_of(const RuntimeValue& value) { return value.payload_as<RegexMatch>(); }

Result<RuntimeValue> pattern_match(const CompiledPattern& pattern, MatchMode mode, const RuntimeValue& subject,
                                   std::int64_t pos, std::optional<std::int64_t> endpos) {
    if (!subject.is(ValueKind::Str)) return type_error("a str is required");
    const StrPayload& text = subject.str_payload();
    const std::size_t start = char_offsets::clamped_byte_offset(text, pos);
    const std::size_t end = endpos ? char_offsets::clamped_byte_offset(text, *endpos) : text.text.size();
    if (end < start) return none_value();
    // Cut at the end of the window so that "\z" and "$" match there.
    const std::string_view haystack = std::string_view(text.text).substr(0, end);

    std::optional<EngineMatch> found;
    if (start == 0) {
        const RegexProgram& program = mode == MatchMode::Search  ? pattern.search_program
                                      : mode == MatchMode::Match ? pattern.match_program
                                                                 : pattern.fullmatch_program;
        found = TRY(program_captures(program, haystack, 0));
    } else {
        // From a later start the programs run over the whole prefix, so that
        // "\A" still means the beginning of the subject and look-behind sees
        // the text before the start. match and fullmatch try the start
        // position only: a match found further on would be refused anyway.
        const bool anchored = mode != MatchMode::Search;
        const RegexProgram& program = mode == MatchMode::FullMatch ? pattern.tail_program : pattern.search_program;
        found = TRY(program_captures(program, haystack, start, anchored));
        if (found && anchored && found->groups[0].start != start) found.reset();
    }
    if (!found) return none_value();
    return make_regex_match(pattern, subject, std::move(*found));
}

namespace match_groups {

Result<std::size_t> group_index(const RegexMatch& match, const RuntimeValue& key) {
    if (key.is(ValueKind::Int)) {
        const std::int64_t n = key.as_int();
        if (n < 0 || static_cast<std::uint64_t>(n) > match.group_count()) return index_error();
        return static_cast<std::size_t>(n);
    }
    if (key.is(ValueKind::Str)) {
        for (const GroupName& g : match.group_names)
            if (g.name == key.as_str()) return g.number;
    }
    return index_error();
}

RuntimeValue group_text_or(const RegexMatch& match, std::size_t group, const RuntimeValue& absent) {
    const GroupSpan& span = match.spans[group];
    if (!span.matched) return absent;
    return str_value(match.subject_text().substr(span.start, span.end - span.start));
}

}  // namespace match_groups

Result<RuntimeValue> match_group_value(const RegexMatch& match, const RuntimeValue& key) {
    const std::size_t group = TRY(match_groups::group_index(match, key));
    return match_groups::group_text_or(match, group, none_value());
}

std::string match_repr(const RegexMatch& match) {
    const GroupSpan& whole = match.spans[0];
    std::string out = "<re.Match object; span=(";
    out += int_to_text(match.char_offset(whole.start));
    out += ", ";
    out += int_to_text(match.char_offset(whole.end));
    out += "), match=";
    out += str_repr(match.subject_text().substr(whole.start, whole.end - whole.start));
    out += '>';
    return out;
}

}  // namespace zv
