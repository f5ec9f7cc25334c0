// call_method: the handler is chosen by the receiver's kind, then by name.
#include <zv/py/call_method.hpp>

#include "method_support.hpp"

#include <zv/py/str_methods.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/pyre/pattern_methods.hpp>
#include <zv/pyre/regex_match.hpp>
#include <zv/sym/expr_methods.hpp>
#include <zv/sym/poly_methods.hpp>

namespace zv {

// The receiver's kind picks a handler, and that handler then matches the name. number_method
// re-checks the kind and sends any other kind back here. Only number kinds reach it from this
// switch, so the two calls cannot loop.
Result<RuntimeValue> call_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    using method_detail::unknown_method;
    switch (receiver.kind()) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Float:
        case ValueKind::Complex:
        case ValueKind::Fraction: return number_method(receiver, name, args);
        case ValueKind::Str:
            // translate is the one str method answered here instead of by text_method. Its first
            // argument is fetched through method_argument, and a failure there is returned before
            // any translation runs.
            if (name == "translate") return translate_text(receiver.as_str(), TRY(method_argument(args, 0, name)));
            return text_method(receiver.as_str(), name, args);
        case ValueKind::List: return list_method(receiver, name, args);
        case ValueKind::Tuple: return tuple_method(receiver, name, args);
        case ValueKind::Dict: return dict_method(receiver, name, args);
        case ValueKind::Set: return set_method(receiver, name, args);
        case ValueKind::Pattern: return pattern_method(pattern_of(receiver), name, args);
        case ValueKind::Match: return match_method(regex_match_of(receiver), name, args);
        case ValueKind::Expr: return expr_method(receiver, name, args);
        case ValueKind::Poly: return poly_method(receiver, name, args);
        // These kinds have no methods here and fall through to the common unsupported error. For
        // example, x.foo on None gives "method .foo".
        case ValueKind::None:
        case ValueKind::Function:
        case ValueKind::Mpf: break;
    }
    return unknown_method("method .", name);
}

}  // namespace zv
