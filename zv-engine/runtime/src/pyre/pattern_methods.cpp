// The methods of a Pattern value: argument reading and dispatch.
#include <zv/py/convert.hpp>
#include <zv/pyre/pattern_methods.hpp>
#include <zv/pyre/regex_match.hpp>
#include <zv/pyre/substitution.hpp>

#include <optional>
#include <string>

namespace zv {
namespace pattern_methods {

// Takes the argument at `position` only when it is a str, else a type error; callers check
// beforehand that `position` is below args.size().
Result<RuntimeValue> string_argument(MethodArgs args, std::size_t position) {
    const RuntimeValue& v = args[position];
    if (!v.is(ValueKind::Str)) return type_error("a str is required");
    return v;
}

// An integer argument that may be absent (0 then).
Result<std::int64_t> integer_argument(MethodArgs args, std::size_t position) {
    // An argument that is present goes through value_to_i64, whose failure is returned as is.
    if (position >= args.size()) return 0;
    return value_to_i64(args[position]);
}

// The end position: absent when not given or None.
Result<std::optional<std::int64_t>> end_argument(MethodArgs args, std::size_t position) {
    // None counts as absent, so endpos=None and an omitted endpos both leave the window ending at
    // the subject's end.
    if (position >= args.size() || args[position].is(ValueKind::None)) return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(TRY(value_to_i64(args[position])));
}

// Reads the subject, pos and endpos in that order; the first one that fails decides the error.
Result<RuntimeValue> windowed_match(const CompiledPattern& pattern, MatchMode mode, MethodArgs args) {
    const RuntimeValue subject = TRY(string_argument(args, 0));
    const std::int64_t pos = TRY(integer_argument(args, 1));
    const std::optional<std::int64_t> endpos = TRY(end_argument(args, 2));
    return pattern_match(pattern, mode, subject, pos, endpos);
}

}  // namespace pattern_methods

Result<RuntimeValue> pattern_method(const CompiledPattern& pattern, std::string_view name, MethodArgs args) {
    const bool known = name == "search" || name == "match" || name == "fullmatch" || name == "findall" ||
                       name == "split" || name == "sub";
    // Unknown names are refused before the argument count is checked.
    if (!known) return unsupported_error("re." + std::string(name));
    // sub needs a replacement and a subject; the other methods need only the subject, so sub with
    // one argument fails as a type error naming "sub()".
    const std::size_t needed = name == "sub" ? 2 : 1;
    if (args.size() < needed) return type_error(std::string(name) + "()");

    if (name == "search") return pattern_methods::windowed_match(pattern, MatchMode::Search, args);
    if (name == "match") return pattern_methods::windowed_match(pattern, MatchMode::Match, args);
    if (name == "fullmatch") return pattern_methods::windowed_match(pattern, MatchMode::FullMatch, args);
    // Same argument layout as search, but the result comes from pattern_findall.
    if (name == "findall") {
        const RuntimeValue subject = TRY(pattern_methods::string_argument(args, 0));
        const std::int64_t pos = TRY(pattern_methods::integer_argument(args, 1));
        const std::optional<std::int64_t> endpos = TRY(pattern_methods::end_argument(args, 2));
        return pattern_findall(pattern, subject, pos, endpos);
    }
    if (name == "split") {
        const RuntimeValue subject = TRY(pattern_methods::string_argument(args, 0));
        const std::int64_t maxsplit = TRY(pattern_methods::integer_argument(args, 1));
        return pattern_split(pattern, subject, maxsplit);
    }
    // Only sub is left here: args[0] is the replacement, passed on without a type check, the
    // subject is at 1, and an absent count is 0.
    const RuntimeValue subject = TRY(pattern_methods::string_argument(args, 1));
    const std::int64_t count = TRY(pattern_methods::integer_argument(args, 2));
    return pattern_sub(pattern, args[0], subject, count);
}

}  // namespace zv
