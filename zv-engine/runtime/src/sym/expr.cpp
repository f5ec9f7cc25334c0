// Expression leaves, the canonical order and the shared tree queries.
#include <zv/sym/expr.hpp>

#include <algorithm>

namespace zv {

namespace expr {

// Makes a node carrying only its tag, with no arguments.
Ref<Expr> leaf(ExprTag tag) {
    auto e = Ref<Expr>::make();
    e->tag = tag;
    return e;
}

bool name_listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Compares element by element. When one list is a prefix of the other, the shorter sorts first.
Ordering compare_lists(const ExprList& a, const ExprList& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Ordering o = compare_exprs(*a[i], *b[i]);
        if (o != Ordering::Equal) return o;
    }
    if (a.size() == b.size()) return Ordering::Equal;
    return a.size() < b.size() ? Ordering::Less : Ordering::Greater;
}

}  // namespace expr

std::string_view function_name(FunctionId f) {
    static constexpr std::string_view kNames[] = {"sin",  "cos",  "tan",  "sec",  "csc", "cot", "asin", "acos",
                                                  "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs"};
    // The array is indexed by the FunctionId value, so its order must match the enum order. An
    // index past the end gives "?".
    const auto index = static_cast<std::size_t>(f);
    return index < std::size(kNames) ? kNames[index] : std::string_view("?");
}

Ref<Expr> number_expr(ExactRational q) {
    auto e = expr::leaf(ExprTag::Number);
    e->number = std::move(q);
    return e;
}

Ref<Expr> integer_expr(long n) { return number_expr(ExactRational(n)); }

Ref<Expr> rational_expr(long numerator, long denominator) {
    return number_expr(rational_from_ints(numerator, static_cast<std::uint64_t>(denominator)));
}

Ref<Expr> symbol_expr(std::string name) {
    auto e = expr::leaf(ExprTag::Symbol);
    e->name = std::move(name);
    return e;
}

Ref<Expr> constant_expr(ExprTag tag) { return expr::leaf(tag); }

// Raises the node's reference count before adopting it. The returned Ref then shares the node with
// its existing owners instead of copying it.
Ref<Expr> share_expr(const Expr& e) {
    Expr* node = const_cast<Expr*>(&e);
    retain_payload(node);
    return Ref<Expr>::adopt(node);
}

// A total order: tag first, then content. The same address is Equal at once. Pi, EulerE,
// ComplexInfinity and NaN carry no content, so two of the same tag are Equal. Apply compares the
// function id, then the argument.
Ordering compare_exprs(const Expr& a, const Expr& b) {
    if (&a == &b) return Ordering::Equal;
    if (a.tag != b.tag) return a.tag < b.tag ? Ordering::Less : Ordering::Greater;
    switch (a.tag) {
        case ExprTag::Number: return compare_rationals(a.number, b.number);
        case ExprTag::Symbol: {
            // Plain byte order: a prefix sorts first.
            const int c = a.name.compare(b.name);
            return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
        }
        case ExprTag::Sum:
        case ExprTag::Product: return expr::compare_lists(a.args, b.args);
        case ExprTag::Power: {
            const Ordering o = compare_exprs(*a.args[0], *b.args[0]);
            return o != Ordering::Equal ? o : compare_exprs(*a.args[1], *b.args[1]);
        }
        case ExprTag::Apply:
            if (a.function != b.function) return a.function < b.function ? Ordering::Less : Ordering::Greater;
            return compare_exprs(*a.args[0], *b.args[0]);
        case ExprTag::Pi:
        case ExprTag::EulerE:
        case ExprTag::ComplexInfinity:
        case ExprTag::NaN: return Ordering::Equal;
    }
    return Ordering::Equal;
}

// Splits off a leading number: 3*x*y gives (3, x*y), and 2*x gives (2, x) with the factor itself
// rather than a one-element Product. A bare number n gives (n, 1). Anything else gives (1, e).
// Only a number in the first position is split off.
CoefficientSplit split_coefficient(const Ref<Expr>& e) {
    if (e->tag == ExprTag::Number) return {e->number, integer_expr(1)};
    if (e->tag == ExprTag::Product && !e->args.empty() && is_number(*e->args[0])) {
        if (e->args.size() == 2) return {e->args[0]->number, e->args[1]};
        auto rest = Ref<Expr>::make();
        rest->tag = ExprTag::Product;
        rest->args.assign(e->args.begin() + 1, e->args.end());
        return {e->args[0]->number, std::move(rest)};
    }
    return {ExactRational(1), e};
}

// Walks depth first and keeps names in order of first appearance. Duplicates are skipped by a
// linear search of the list.
void collect_symbols(const Expr& e, std::vector<std::string>& names) {
    if (e.tag == ExprTag::Symbol) {
        if (!expr::name_listed(names, e.name)) names.push_back(e.name);
        return;
    }
    for (const auto& child : e.args) collect_symbols(*child, names);
}

std::vector<std::string> collect_symbols(const Expr& e) {
    std::vector<std::string> names;
    collect_symbols(e, names);
    return names;
}

// True when no Symbol occurs anywhere in the tree; constants such as Pi count as symbol-free.
bool has_no_symbols(const Expr& e) {
    if (e.tag == ExprTag::Symbol) return false;
    return std::all_of(e.args.begin(), e.args.end(), [](const Ref<Expr>& c) { return has_no_symbols(*c); });
}

bool expr_mentions(const Expr& e, std::string_view name) {
    if (e.tag == ExprTag::Symbol) return e.name == name;
    return std::any_of(e.args.begin(), e.args.end(), [&](const Ref<Expr>& c) { return expr_mentions(*c, name); });
}

// Tests the root first, then each subtree, using exprs_same.
bool expr_contains(const Expr& e, const Expr& t) {
    if (exprs_same(e, t)) return true;
    return std::any_of(e.args.begin(), e.args.end(), [&](const Ref<Expr>& c) { return expr_contains(*c, t); });
}

// Counts nodes with an explicit stack. Once the count exceeds limit it returns limit + 1, so the
// caller learns only that the tree is over the limit.
std::uint64_t expr_tree_size(const Expr& e, std::uint64_t limit) {
    std::uint64_t size = 0;
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr* node = pending.back();
        pending.pop_back();
        if (++size > limit) return limit + 1;
        for (const auto& child : node->args) pending.push_back(child.get());
    }
    return size;
}

}  // namespace zv
