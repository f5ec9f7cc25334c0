// The expression text reader on any bytes. What it reads must be in
// canonical form (the invariants every builder promises), hold no undefined
// value, print, and stand one derivative and a numeric evaluation; a refusal
// must carry a message.
#include "fuzz_targets.hpp"

#include <zv/sym/canonical.hpp>
#include <zv/sym/differentiate.hpp>
#include <zv/sym/expr.hpp>
#include <zv/sym/numeric.hpp>
#include <zv/sym/print.hpp>
#include <zv/sym/substitute.hpp>
#include <zv/symparse/expression_reader.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace expression_reader_fuzz {

using zv::Expr;
using zv::ExprTag;

[[noreturn]] void broken(const char* what, const Expr& e) {
    std::fprintf(stderr, "not canonical (%s): %s\n", what, zv::expr_to_text(e).c_str());
    std::abort();
}

bool is_excluded_term(const Expr& t) {
    return t.tag == ExprTag::Sum || zv::is_undefined_or_infinite(t) || zv::is_number(t, 0);
}

bool is_excluded_factor(const Expr& f) {
    return f.tag == ExprTag::Product || zv::is_undefined_or_infinite(f) || zv::is_number(f, 0);
}

// A root of a positive integer to a fractional exponent, as an exact power
// of a fraction leaves them (numerator's root before the denominator's).
bool is_integer_root(const Expr& f) {
    return f.tag == ExprTag::Power && zv::is_integer_number(*f.args[0]) && f.args[0]->number > 0 &&
           zv::is_number(*f.args[1]) && !zv::is_integer_number(*f.args[1]);
}

void check_sum(const Expr& e) {
    if (e.args.size() < 2) broken("sum of fewer than two terms", e);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        const Expr& t = *e.args[i];
        if (is_excluded_term(t)) broken("excluded term", e);
        if (zv::is_number(t) && i != 0) broken("number after the first term", e);
        if (i > 0 && zv::compare_exprs(*e.args[i - 1], t) != zv::Ordering::Less) broken("terms out of order", e);
        if (t.tag == ExprTag::Product && t.args.size() == 2 && zv::is_number(*t.args[0]) &&
            t.args[1]->tag == ExprTag::Sum) {
            broken("coefficient times a sum as a term", e);
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (zv::is_number(t) || zv::is_number(*e.args[j])) continue;
            if (zv::exprs_same(*zv::split_coefficient(e.args[i]).rest, *zv::split_coefficient(e.args[j]).rest)) {
                broken("like terms not collected", e);
            }
        }
    }
    // Building the sum again from its terms gives the same sum.
    if (!zv::exprs_same(*zv::make_sum(e.args), e)) broken("sum not stable", e);
}

void check_product(const Expr& e) {
    if (e.args.size() < 2) broken("product of fewer than two factors", e);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        const Expr& f = *e.args[i];
        if (is_excluded_factor(f)) broken("excluded factor", e);
        if (zv::is_number(f) && (i != 0 || zv::is_number(f, 1))) broken("misplaced coefficient", e);
        const bool root_pair = i + 1 == e.args.size() && is_integer_root(f) && is_integer_root(*e.args[i - 1]);
        if (i > 0 && zv::compare_exprs(*e.args[i - 1], f) == zv::Ordering::Greater && !root_pair) {
            broken("factors out of order", e);
        }
    }
    if (e.args.size() == 2 && zv::is_number(*e.args[0]) && e.args[1]->tag == ExprTag::Sum) {
        broken("coefficient times a sum", e);
    }
}

void check_power(const Expr& e) {
    const Expr& b = *e.args[0];
    const Expr& x = *e.args[1];
    if (zv::is_number(x, 0) || zv::is_number(x, 1)) broken("trivial exponent", e);
    if (zv::is_undefined_or_infinite(b) || b.tag == ExprTag::EulerE || zv::is_number(b, 1)) broken("excluded base", e);
    // Building the power again gives the same power, except for the root of
    // a denominator that an exact power of a fraction leaves (2**(-1/3) in
    // (1/2)**(1/3)), which stands as it is built.
    const bool denominator_root = is_integer_root(e) && x.number < 0;
    if (!denominator_root && !zv::exprs_same(*zv::make_power(e.args[0], e.args[1]), e)) broken("power not stable", e);
}

void check_canonical(const Expr& e) {
    switch (e.tag) {
        case ExprTag::Sum: check_sum(e); break;
        case ExprTag::Product: check_product(e); break;
        case ExprTag::Power: check_power(e); break;
        case ExprTag::Apply:
            if (zv::is_undefined_or_infinite(*e.args[0])) broken("function of an undefined value", e);
            if (!zv::exprs_same(*zv::apply_function(e.function, e.args[0]), e)) broken("application not stable", e);
            break;
        default: break;
    }
    for (const auto& child : e.args) check_canonical(*child);
}

}  // namespace expression_reader_fuzz

int fuzz::expression_reader(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zv::TextResult<zv::Ref<zv::Expr>> read = zv::read_expression_text(text);
    if (!read) {
        if (read.error().empty()) std::abort();
        return 0;
    }
    const zv::Expr& e = **read;
    if (zv::expr_has_undefined(e)) std::abort();
    expression_reader_fuzz::check_canonical(e);
    if (zv::expr_to_text(e).empty()) std::abort();

    // One derivative and a substitution are bounded by the size of what was read.
    const zv::Ref<zv::Expr> derivative = zv::differentiate_expr(*read, "x");
    (void)zv::expr_to_text(*derivative);
    const zv::Ref<zv::Expr> at_half = zv::substitute_symbols(*read, {{"x", zv::rational_expr(1, 2)}});
    (void)zv::expr_to_text(*at_half);
    const zv::SymbolValues values = [](const std::string& name) -> std::optional<double> {
        return name == "t" ? 0.25 : 0.5;
    };
    (void)zv::evaluate_numerically(e, values);
    return 0;
}
