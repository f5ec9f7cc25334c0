// Substitution of symbols.
#include <zv/sym/canonical.hpp>
#include <zv/sym/operators.hpp>
#include <zv/sym/substitute.hpp>

namespace zv {

// Replaces each symbol with the first pair of the same name. Sum, Product, Power and Apply nodes
// are built anew through their constructors rather than copied. Replacements are not substituted
// again, so x→y with y→x swaps the two. Other nodes are returned as they are.
Ref<Expr> substitute_symbols(const Ref<Expr>& e, const std::vector<Substitution>& pairs) {
    switch (e->tag) {
        case ExprTag::Symbol:
            for (const auto& pair : pairs)
                if (pair.name == e->name) return pair.replacement;
            return e;
        case ExprTag::Sum:
        case ExprTag::Product: {
            ExprList children;
            children.reserve(e->args.size());
            for (const auto& c : e->args) children.push_back(substitute_symbols(c, pairs));
            return e->tag == ExprTag::Sum ? make_sum(std::move(children)) : make_product(std::move(children));
        }
        case ExprTag::Power:
            return make_power(substitute_symbols(e->args[0], pairs), substitute_symbols(e->args[1], pairs));
        case ExprTag::Apply: return apply_function(e->function, substitute_symbols(e->args[0], pairs));
        default: return e;
    }
}

// Each key must name a variable and each value must become an expression; the first bad entry
// returns its error. Order is kept, so for a repeated name the earlier entry wins in
// substitute_symbols.
Result<std::vector<Substitution>> substitutions_from_args(const std::vector<std::pair<RuntimeValue, RuntimeValue>>& entries) {
    std::vector<Substitution> pairs;
    pairs.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        std::string name = TRY(variable_name_of(key));
        Ref<Expr> replacement = TRY(value_to_expr(value));
        pairs.push_back({std::move(name), std::move(replacement)});
    }
    return pairs;
}

}  // namespace zv
