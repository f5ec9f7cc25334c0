// The method table of Expr values.
#include <zv/sym/expr_methods.hpp>

#include <zv/sym/expand.hpp>
#include <zv/sym/integrate.hpp>
#include <zv/sym/module_functions.hpp>
#include <zv/sym/operators.hpp>
#include <zv/sym/substitute.hpp>

#include <string>
#include <vector>

namespace zv {

namespace expr_methods {

// True when any Expr argument occurs as a subtree of e. Arguments that are not Exprs are skipped.
Result<RuntimeValue> has(const Expr& e, MethodArgs args) {
    for (const RuntimeValue& a : args)
        if (a.is(ValueKind::Expr) && expr_contains(e, a.payload_as<Expr>())) return bool_value(true);
    return bool_value(false);
}

// Takes two call forms: a single dict of replacements, or a variable followed by its replacement.
Result<RuntimeValue> subs(const Ref<Expr>& e, MethodArgs args) {
    if (args.empty()) return type_error(".subs() missing an argument");
    std::vector<Substitution> pairs;
    if (args.size() == 1) {
        if (!args[0].is(ValueKind::Dict)) return type_error("subs() arguments");
        DictCell& cell = args[0].dict_cell();
        // Holds a shared borrow on the dict while its items are read and converted.
        SharedBorrow reading(cell.borrow);
        pairs = TRY(substitutions_from_args(cell.items));
    } else {
        std::string name = TRY(variable_name_of(args[0]));
        Ref<Expr> replacement = TRY(value_to_expr(args[1]));
        pairs.push_back({std::move(name), std::move(replacement)});
    }
    return expr_value(substitute_symbols(e, pairs));
}

// The receiver followed by the method's arguments.
std::vector<RuntimeValue> with_receiver(const RuntimeValue& receiver, MethodArgs args) {
    std::vector<RuntimeValue> all;
    all.reserve(args.size() + 1);
    all.push_back(receiver);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

}  // namespace expr_methods

// Dispatches on the method name. diff and evalf go through the module functions with the receiver
// prepended, so e.diff(x) acts as diff(e, x) and e.evalf() as N(e). An unknown name gives an
// unsupported error.
Result<RuntimeValue> expr_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    const Ref<Expr> e = expr_of(receiver);
    if (name == "has") return expr_methods::has(*e, args);
    if (name == "subs") return expr_methods::subs(e, args);
    if (name == "diff") {
        const std::vector<RuntimeValue> all = expr_methods::with_receiver(receiver, args);
        return call_symbolic_function("diff", all);
    }
    if (name == "evalf") {
        const RuntimeValue self[] = {receiver};
        return call_symbolic_function("N", self);
    }
    if (name == "expand") return expr_value(expand_expr(e));
    if (name == "as_expr") return expr_value(e);
    if (name == "integrate") return integrate_expr(e, args);
    return unsupported_error("expression method ." + std::string(name));
}

}  // namespace zv
