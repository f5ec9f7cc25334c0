// Operand builders, the operator table and the result checks shared by the
// arithmetic tests.
#pragma once

#include "result_checks.hpp"
#include "special_numbers.hpp"
#include "value_builders.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/pympf/mpf.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zv_test {

using namespace zv;

// A complex operand from its real and imaginary parts.
inline RuntimeValue C(double re, double im) { return complex_value(re, im); }
// base ** exp + add, exactly.
inline RuntimeValue BigPow(unsigned long base, unsigned long exp, long add) { return big(power(base, exp) + add); }
// An Mpf value at the working precision.
inline RuntimeValue Mpf(double x) { return *mpf_from_value(float_value(x)); }

// Maps operator text to the runtime call. An unknown operator records a test failure and returns a
// type error, so that case cannot pass.
inline Result<RuntimeValue> apply(std::string_view op, const RuntimeValue& a, const RuntimeValue& b) {
    if (op == "+") return value_add(a, b);
    if (op == "-") return value_sub(a, b);
    if (op == "*") return value_mul(a, b);
    if (op == "/") return value_truediv(a, b);
    if (op == "//") return value_floordiv(a, b);
    if (op == "%") return value_mod(a, b);
    if (op == "**") return value_pow(a, b);
    ADD_FAILURE() << "no operator " << op;
    return type_error("test");
}

// One operation expected to succeed with a result of this kind and this repr.
struct ResultCase {
    std::string_view op;
    RuntimeValue a;
    RuntimeValue b;
    ValueKind kind;
    std::string_view repr;
};

// One operation expected to fail with this error kind and message.
struct ErrorCase {
    std::string_view op;
    RuntimeValue a;
    RuntimeValue b;
    ErrorKind kind;
    std::string_view message;
};

// Every case is checked; a failure prints the expression as "a op b" with both reprs.
inline void check_results(const std::vector<ResultCase>& cases) {
    for (const ResultCase& c : cases) {
        EXPECT_TRUE(gives(apply(c.op, c.a, c.b), c.kind, c.repr))
            << value_repr(c.a) << " " << c.op << " " << value_repr(c.b);
    }
}

// Every case is checked, with the same expression printed on failure.
inline void check_errors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        EXPECT_TRUE(fails_with(apply(c.op, c.a, c.b), c.kind, c.message))
            << value_repr(c.a) << " " << c.op << " " << value_repr(c.b);
    }
}

}  // namespace zv_test
