// Replacing symbols by expressions, every node rebuilt in canonical form.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/expr.hpp>

#include <string>
#include <utility>
#include <vector>

namespace zv {

struct Substitution {
    std::string name;
    Ref<Expr> replacement;
};

// All pairs act at once (replacements are not substituted again); of two
// pairs with one name the first wins.
Ref<Expr> substitute_symbols(const Ref<Expr>& e, const std::vector<Substitution>& pairs);

// The pairs of a dict's entries in insertion order: keys read as variables,
// values as expressions; the first failure is the result.
Result<std::vector<Substitution>> substitutions_from_args(const std::vector<std::pair<RuntimeValue, RuntimeValue>>& entries);

}  // namespace zv
