// The expression printer and the print order of the terms of a sum.
#include <zv/sym/canonical.hpp>
#include <zv/sym/print.hpp>

#include <algorithm>

namespace zv {

namespace print {

// Integers print bare, others as numerator/denominator such as 3/4 or -1/2; the sign sits on the
// numerator.
std::string number_text(const ExactRational& q) {
    if (rational_is_integer(q)) return q.get_num().get_str();
    return q.get_num().get_str() + "/" + q.get_den().get_str();
}

std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// A sum inside a product is parenthesised, as in (x + 1)*y.
std::string factor_text(const Expr& f) {
    if (f.tag == ExprTag::Sum) return "(" + expr_to_text(f) + ")";
    return expr_to_text(f);
}

// Sorts a copy of the term pointers, so e is not reordered. A term whose text starts with '-' is
// joined with " - " and its sign dropped, so x + -2 prints as x - 2.
std::string sum_text(const Expr& e) {
    std::vector<const Expr*> terms;
    terms.reserve(e.args.size());
    for (const auto& t : e.args) terms.push_back(t.get());
    sort_terms_for_print(terms);
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::string text = expr_to_text(*terms[i]);
        if (i == 0) {
            out = std::move(text);
        } else if (!text.empty() && text.front() == '-') {
            out += " - ";
            out.append(text, 1);
        } else {
            out += " + ";
            out += text;
        }
    }
    return out;
}

// A leading Number factor becomes the coefficient c: its sign goes in front, its magnitude and
// denominator are split. Factors with negative numeric exponents move to the denominator with the
// exponent negated. (-3/2)*x*y**-2 prints as -3*x/(2*y**2).
std::string product_text(const Expr& e) {
    ExactRational c = 1;
    std::size_t first = 0;
    if (!e.args.empty() && is_number(*e.args[0])) {
        c = e.args[0]->number;
        first = 1;
    }
    std::vector<std::string> numerator;
    std::vector<std::string> denominator;
    const BigInteger p = abs(c.get_num());
    const BigInteger& q = c.get_den();
    bool numerator_factors = false;
    for (std::size_t i = first; i < e.args.size(); ++i) {
        const Expr& f = *e.args[i];
        numerator_factors = numerator_factors || !(f.tag == ExprTag::Power && is_number(*f.args[1]) && f.args[1]->number < 0);
    }
    // A magnitude of 1 is left out when some factor stays in the numerator, so -x prints as -x;
    // when every factor goes to the denominator, the 1 is kept, giving 1/x.
    if (!(p == 1 && numerator_factors)) numerator.push_back(p.get_str());
    if (q != 1) denominator.push_back(q.get_str());
    for (std::size_t i = first; i < e.args.size(); ++i) {
        const Ref<Expr>& f = e.args[i];
        if (f->tag == ExprTag::Power && is_number(*f->args[1]) && f->args[1]->number < 0) {
            const Ref<Expr> flipped = make_power(f->args[0], number_expr(-f->args[1]->number));
            denominator.push_back(factor_text(*flipped));
        } else {
            numerator.push_back(factor_text(*f));
        }
    }
    std::string out = c < 0 ? "-" : "";
    out += join(numerator, "*");
    if (denominator.size() == 1) {
        out += "/" + denominator.front();
    } else if (denominator.size() > 1) {
        out += "/(" + join(denominator, "*") + ")";
    }
    return out;
}

// Compound bases and negative or fractional numbers are parenthesised, as in (-2)**x and (1/2)**x.
bool parenthesised_base(const Expr& b) {
    switch (b.tag) {
        case ExprTag::Sum:
        case ExprTag::Product:
        case ExprTag::Power: return true;
        case ExprTag::Number: return b.number < 0 || !rational_is_integer(b.number);
        default: return false;
    }
}

// A non-numeric exponent gets parentheses unless it is a symbol, pi or E. Exponents 1/2, -1 and
// -1/2 print as sqrt(b), 1/b and 1/sqrt(b); sqrt takes the unparenthesised base because the call
// supplies its own parentheses. Other negative or fractional exponents print as b**(-2) or
// b**(2/3).
std::string power_text(const Expr& e) {
    const Expr& b = *e.args[0];
    const Expr& x = *e.args[1];
    const std::string plain = expr_to_text(b);
    const std::string base = parenthesised_base(b) ? "(" + plain + ")" : plain;
    if (x.tag != ExprTag::Number) {
        const bool plain_exponent = x.tag == ExprTag::Symbol || x.tag == ExprTag::Pi || x.tag == ExprTag::EulerE;
        return base + "**" + (plain_exponent ? expr_to_text(x) : "(" + expr_to_text(x) + ")");
    }
    const ExactRational& n = x.number;
    if (n == ExactRational(1, 2)) return "sqrt(" + plain + ")";
    if (n == -1) return "1/" + base;
    if (n == ExactRational(-1, 2)) return "1/sqrt(" + plain + ")";
    if (rational_is_integer(n) && n >= 0) return base + "**" + number_text(n);
    return base + "**(" + number_text(n) + ")";
}

}  // namespace print

// Renders by recursion; Apply prints the function's name with its single argument.
std::string expr_to_text(const Expr& e) {
    switch (e.tag) {
        case ExprTag::Number: return print::number_text(e.number);
        case ExprTag::Pi: return "pi";
        case ExprTag::EulerE: return "E";
        case ExprTag::Symbol: return e.name;
        case ExprTag::Sum: return print::sum_text(e);
        case ExprTag::Product: return print::product_text(e);
        case ExprTag::Power: return print::power_text(e);
        case ExprTag::Apply: return std::string(function_name(e.function)) + "(" + expr_to_text(*e.args[0]) + ")";
        case ExprTag::ComplexInfinity: return "zoo";
        case ExprTag::NaN: return "nan";
    }
    return "";
}

// A term's degree is the sum of the exponents of its symbol powers, with a bare symbol counting 1,
// so 3*x**2*y has degree 3. Numbers, functions and powers of non-symbols count 0. Exponents need
// not be whole: x**(1/2) has degree 1/2.
ExactRational term_degree(const Expr& term) {
    switch (term.tag) {
        case ExprTag::Symbol: return 1;
        case ExprTag::Power:
            if (term.args[0]->tag == ExprTag::Symbol && is_number(*term.args[1])) return term.args[1]->number;
            return 0;
        case ExprTag::Product: {
            ExactRational total = 0;
            for (const auto& f : term.args) total += term_degree(*f);
            return total;
        }
        default: return 0;
    }
}

// Higher degree comes first; at equal degree, non-numbers come before numbers, so x**2 + 1 + x
// prints in the order x**2, x, 1.
bool print_before(const Expr& a, const Expr& b) {
    const ExactRational da = term_degree(a);
    const ExactRational db = term_degree(b);
    if (da != db) return da > db;
    return !is_number(a) && is_number(b);
}

void sort_terms_for_print(std::vector<const Expr*>& terms) {
    // Insertion: each term moves left past the terms it comes before. The
    // relation is a strict weak order, so any stable sort agrees.
    if (terms.size() <= 20) {
        for (std::size_t i = 1; i < terms.size(); ++i) {
            const Expr* moving = terms[i];
            std::size_t j = i;
            // The strict comparison stops at an equal term, so terms that tie keep their input
            // order.
            while (j > 0 && print_before(*moving, *terms[j - 1])) {
                terms[j] = terms[j - 1];
                --j;
            }
            terms[j] = moving;
        }
        return;
    }
    std::stable_sort(terms.begin(), terms.end(), [](const Expr* a, const Expr* b) { return print_before(*a, *b); });
}

// Appends each factor's text, with sums parenthesised as in products.
void print_factors(const ExprList& factors, std::vector<std::string>& out) {
    for (const auto& f : factors) out.push_back(print::factor_text(*f));
}

}  // namespace zv
