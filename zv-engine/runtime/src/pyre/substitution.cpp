// pattern_sub: the text between matches copied from the subject, each match
// replaced by an expanded template or by the str form of a function's result.
#include <zv/py/str_methods.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value_call.hpp>
#include <zv/pyre/regex_match.hpp>
#include <zv/pyre/substitution.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {
namespace substitution {


// The control character of "\a", "\f", "\n", "\r", "\t", "\v", else 0.
char control_escape(char c) {
    switch (c) {
        case 'a': return '\a';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return 0;
    }
}

// The group number of a "\g<...>" name.
Result<std::uint64_t> reference_group(const CompiledPattern& pattern, std::string_view name) {
    std::string_view digits = name;
    const bool sign_alone = name == "+" || name == "-";
    if (!sign_alone && !digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const bool numeric = !sign_alone && !digits.empty() &&
                         digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (numeric) {
        std::uint64_t number = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // A number too large for 64 bits is looked up as a name instead.
        if (ec == std::errc() && ptr == digits.data() + digits.size()) return number;
    }
    for (const GroupName& g : pattern.group_names)
        if (g.name == name) return g.number;
    return Failure(regex_error("unknown group name '" + std::string(name) + "'"));
}

Status append_group(std::string& out, const CompiledPattern& pattern, const EngineMatch& match,
                    std::string_view subject, std::uint64_t number) {
    const std::string_view text = TRY(template_group_text(pattern.group_count, match, subject, number));
    out += text;
    return {};
}

// Appends the template expanded against one match.
Status expand_template(std::string& out, std::string_view tmpl, const CompiledPattern& pattern,
                       const EngineMatch& match, std::string_view subject) {
    std::size_t i = 0;
    while (i < tmpl.size()) {
        const std::size_t backslash = tmpl.find('\\', i);
        if (backslash == std::string_view::npos) {
            out += tmpl.substr(i);
            break;
        }
        out += tmpl.substr(i, backslash - i);
        i = backslash + 1;
        if (i >= tmpl.size()) {
            out += '\\';  // a template ending in one backslash keeps it
            break;
        }
        const char c = tmpl[i];
        if (c == '\\') {
            out += '\\';
            ++i;
        } else if (const char control = control_escape(c)) {
            out += control;
            ++i;
        } else if (unicode::is_ascii_digit(c)) {
            std::uint64_t number = static_cast<std::uint64_t>(c - '0');
            ++i;
            if (i < tmpl.size() && unicode::is_ascii_digit(tmpl[i])) {
                number = number * 10 + static_cast<std::uint64_t>(tmpl[i] - '0');
                ++i;
            }
            TRY_STATUS(append_group(out, pattern, match, subject, number));
        } else if (c == 'g') {
            const std::size_t close = tmpl.find('>', backslash);
            if (close == std::string_view::npos) return Failure(regex_error("missing >"));
            // The character after "g" stands for the opening "<" unexamined.
            const std::size_t opening = i + 1;
            const std::size_t name_start =
                opening < tmpl.size() ? opening + unicode::decode_at(tmpl, opening).length : opening;
            if (close < name_start) return Failure(regex_error("missing group name"));
            const std::uint64_t number =
                TRY(reference_group(pattern, tmpl.substr(name_start, close - name_start)));
            TRY_STATUS(append_group(out, pattern, match, subject, number));
            i = close + 1;
        } else if (unicode::is_ascii_letter(c)) {
            return Failure(regex_error(std::string("bad escape \\") + c));
        } else {
            // Any other character keeps its backslash.
            const std::size_t length = unicode::decode_at(tmpl, i).length;
            out += '\\';
            out += tmpl.substr(i, length);
            i += length;
        }
    }
    return {};
}

Status append_replacement(std::string& out, const CompiledPattern& pattern, const RuntimeValue& repl,
                          const RuntimeValue& subject, const EngineMatch& match) {
    if (repl.is(ValueKind::Str)) return expand_template(out, repl.as_str(), pattern, match, subject.as_str());
    if (repl.is(ValueKind::Function)) {
        const RuntimeValue match_value = make_regex_match(pattern, subject, match);
        const RuntimeValue result = TRY(value_call(repl, std::span<const RuntimeValue>(&match_value, 1)));
        out += value_str(result);
        return {};
    }
    return Failure(RuntimeError{ErrorKind::Type, "repl must be a str or a function"});
}

}  // namespace substitution

Result<std::string_view> template_group_text(std::size_t group_count, const EngineMatch& match,
                                             std::string_view subject, std::uint64_t number) {
    if (number > group_count || number >= match.groups.size())
        return Failure(regex_error("invalid group reference " + std::to_string(number)));
    const GroupSpan& span = match.groups[number];
    if (!span.matched) return std::string_view();
    return subject.substr(span.start, span.end - span.start);
}

Result<RuntimeValue> pattern_sub(const CompiledPattern& pattern, const RuntimeValue& repl, const RuntimeValue& subject,
                                 std::int64_t count) {
    if (!subject.is(ValueKind::Str)) return type_error("a str is required");
    const std::string_view text = subject.as_str();
    // Every match is found before any replacement is made: an engine failure
    // anywhere in the subject is the answer, ahead of a template error or a
    // wrong repl at an earlier match, and before any function is called.
    const std::vector<EngineMatch> matches = TRY(collect_matches(pattern, text));
    const std::size_t used =
        count > 0 ? std::min(matches.size(), static_cast<std::size_t>(count)) : matches.size();
    std::string out;
    std::size_t previous_end = 0;
    for (std::size_t i = 0; i < used; ++i) {
        const GroupSpan& whole = matches[i].groups[0];
        out += text.substr(previous_end, whole.start - previous_end);
        TRY_STATUS(substitution::append_replacement(out, pattern, repl, subject, matches[i]));
        // Replacements can multiply the text; refuse a result past the text limit.
        if (!text_size_allowed(out.size())) return text_too_large_error();
        previous_end = whole.end;
    }
    out += text.substr(previous_end);
    if (!text_size_allowed(out.size())) return text_too_large_error();
    return str_value(std::move(out));
}

}  // namespace zv
