// text_method: the dispatch of str methods by name, and the argument reader
// the methods share.
#include "str_methods_internal.hpp"

#include <zv/py/str_methods.hpp>

#include <string>

namespace zv {

namespace str_methods {

using namespace str_detail;

// This pairs a method name with its handler. The tables below group these pairs by name length.
struct NamedHandler {
    std::string_view name;
    TextHandler handler;
};

// The names of one length; the length picks the group, the bytes the entry.
template <std::size_t N>
TextHandler find_handler(const NamedHandler (&group)[N], std::string_view name) {
    // Each group is scanned in order. A name not in the group gives nullptr.
    for (const NamedHandler& entry : group) {
        if (entry.name == name) return entry.handler;
    }
    return nullptr;
}

// The name's length picks a group, so a name is compared only with names of the same size. A
// length with no group, such as 9, gives nullptr at once. A new method must go into the group for
// its length, or else into a new group with its own case.
TextHandler handler_for(std::string_view name) {
    static constexpr NamedHandler four[] = {{"find", str_find}, {"join", str_join}};
    static constexpr NamedHandler five[] = {
        {"split", str_split}, {"strip", str_strip}, {"upper", str_upper}, {"lower", str_lower},
        {"count", str_count}, {"index", str_index}, {"title", str_title}, {"ljust", str_ljust},
        {"rjust", str_rjust}, {"zfill", str_zfill},
    };
    static constexpr NamedHandler six[] = {{"lstrip", str_lstrip}, {"rstrip", str_rstrip}, {"center", str_center}};
    static constexpr NamedHandler seven[] = {
        {"replace", str_replace}, {"isdigit", str_isdigit}, {"isascii", str_isascii}, {"isalpha", str_isalpha},
        {"isupper", str_isupper}, {"islower", str_islower}, {"isspace", str_isspace},
    };
    static constexpr NamedHandler eight[] = {{"endswith", str_endswith}};
    static constexpr NamedHandler ten[] = {
        {"startswith", str_startswith}, {"splitlines", str_splitlines}, {"capitalize", str_capitalize}};

    switch (name.size()) {
        case 4: return find_handler(four, name);
        case 5: return find_handler(five, name);
        case 6: return find_handler(six, name);
        case 7: return find_handler(seven, name);
        case 8: return find_handler(eight, name);
        case 10: return find_handler(ten, name);
        default: return nullptr;
    }
}

}  // namespace str_methods

// An unknown name is reported with its str. prefix. A known handler receives the receiver text and
// every argument unchanged.
Result<RuntimeValue> text_method(std::string_view text, std::string_view name, MethodArgs args) {
    const str_detail::TextHandler handler = str_methods::handler_for(name);
    if (handler == nullptr) return unsupported_error("str." + std::string(name));
    return handler(text, args);
}

// A position past the end and a non-str argument are both type errors. Otherwise the result is a
// view of that argument's text.
Result<std::string_view> text_argument(MethodArgs args, std::size_t position) {
    if (position >= args.size()) return type_error("missing argument");
    const RuntimeValue& arg = args[position];
    if (!arg.is(ValueKind::Str)) return type_error("a str is required");
    return std::string_view(arg.as_str());
}

}  // namespace zv
