// Operand builders and result checks shared by the arithmetic tests.
#pragma once

#include <zv/py/arith.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/pympf/mpf.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace arith_test {

using namespace zv;

inline constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline RuntimeValue I(std::int64_t n) { return int_value(n); }
inline RuntimeValue B(bool b) { return bool_value(b); }
inline RuntimeValue F(double x) { return float_value(x); }
inline RuntimeValue C(double re, double im) { return complex_value(re, im); }
inline RuntimeValue S(const char* text) { return str_value(text); }
inline RuntimeValue L(std::vector<RuntimeValue> items) { return list_value(std::move(items)); }
inline RuntimeValue T(std::vector<RuntimeValue> items) { return tuple_value(std::move(items)); }
// The rational is canonicalized before it is wrapped as a fraction value.
inline RuntimeValue Fr(std::int64_t n, std::int64_t d) {
    ExactRational q(bigint_from_i64(n), bigint_from_i64(d));
    q.canonicalize();
    return fraction_value(q);
}
// Parses a base-10 digit string into a big integer value.
inline RuntimeValue Big(const char* digits) { return int_value_from_bigint(BigInteger(digits, 10)); }
// base ** exp + add, exactly.
inline BigInteger big_power(long base, unsigned long exp, long add = 0) {
    BigInteger out;
    // Exact power through GMP's mpz_pow_ui, then add is added, e.g. big_power(2, 64, -1) for one
    // below 2^64.
    mpz_pow_ui(out.get_mpz_t(), BigInteger(base).get_mpz_t(), exp);
    return out + add;
}
inline RuntimeValue BigPow(long base, unsigned long exp, long add) {
    return int_value_from_bigint(big_power(base, exp, add));
}
// An Mpf value at the working precision.
inline RuntimeValue Mpf(double x) { return *mpf_from_value(float_value(x)); }

// Maps operator text to the matching value_* function.
inline Result<RuntimeValue> apply(std::string_view op, const RuntimeValue& a, const RuntimeValue& b) {
    if (op == "+") return value_add(a, b);
    if (op == "-") return value_sub(a, b);
    if (op == "*") return value_mul(a, b);
    if (op == "/") return value_truediv(a, b);
    if (op == "//") return value_floordiv(a, b);
    if (op == "%") return value_mod(a, b);
    if (op == "**") return value_pow(a, b);
    // An unknown operator records a non-fatal failure and returns a type error, so the calling
    // check fails as well.
    ADD_FAILURE() << "no operator " << op;
    return type_error("test");
}

// A result of the given kind whose repr is the given text (the repr tells
// -0.0 from 0.0, and a Fraction from an int).
inline ::testing::AssertionResult gives(const Result<RuntimeValue>& r, ValueKind kind, std::string_view repr) {
    // A failed result reports its formatted error instead of being compared.
    if (!r) return ::testing::AssertionFailure() << "failed with " << format_runtime_error(r.error());
    // Kind and repr must both match. The message shows kind names and their numeric values.
    if (r->kind() != kind || value_repr(*r) != repr) {
        return ::testing::AssertionFailure()
               << "gave " << kind_type_name(r->kind()) << " (kind " << static_cast<int>(r->kind()) << ") "
               << value_repr(*r) << ", expected kind " << static_cast<int>(kind) << " " << repr;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult fails_with(const Result<RuntimeValue>& r, ErrorKind kind,
                                             std::string_view message = {}) {
    // Success where a failure was expected shows the repr that came back.
    if (r) return ::testing::AssertionFailure() << "gave " << value_repr(*r);
    const RuntimeError expected{kind, std::string(message)};
    // The whole RuntimeError is compared, kind and message. The default message is empty.
    if (r.error() != expected) {
        return ::testing::AssertionFailure()
               << "failed with " << format_runtime_error(r.error()) << ", expected "
               << format_runtime_error(expected);
    }
    return ::testing::AssertionSuccess();
}

// One row of a result table: op applied to a and b must give kind with exactly this repr.
struct ResultCase {
    std::string_view op;
    RuntimeValue a;
    RuntimeValue b;
    ValueKind kind;
    std::string_view repr;
};

struct ErrorCase {
    std::string_view op;
    RuntimeValue a;
    RuntimeValue b;
    ErrorKind kind;
    std::string_view message;
};

// EXPECT rather than ASSERT, so every row runs. The streamed operands and operator identify which
// row failed.
inline void check_results(const std::vector<ResultCase>& cases) {
    for (const ResultCase& c : cases) {
        EXPECT_TRUE(gives(apply(c.op, c.a, c.b), c.kind, c.repr))
            << value_repr(c.a) << " " << c.op << " " << value_repr(c.b);
    }
}

inline void check_errors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        EXPECT_TRUE(fails_with(apply(c.op, c.a, c.b), c.kind, c.message))
            << value_repr(c.a) << " " << c.op << " " << value_repr(c.b);
    }
}

}  // namespace arith_test
