// Methods of numbers through call_method. Expected values are CPython
// 3.11's; is_integer of ints and Fractions follows the later CPython that
// has it (always True for an int, True for a whole Fraction).
#include "support/method_calls.hpp"
#include "support/special_numbers.hpp"

#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace number_methods_test {

using namespace zv;
using namespace zv_test;

namespace {

struct Case {
    RuntimeValue receiver;
    std::string name;
    std::string result;
};

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(value_repr(c.receiver) + "." + c.name + "()");
        EXPECT_EQ(call(c.receiver, c.name, {}), c.result);
    }
}

TEST(NumberMethods, Conjugate) {
    run({
        {B(true), "conjugate", "1"},
        {B(false), "conjugate", "0"},
        {I(5), "conjugate", "5"},
        {big("-1267650600228229401496703205376"), "conjugate", "-1267650600228229401496703205376"},
        {F(2.5), "conjugate", "2.5"},
        {frac(1, 3), "conjugate", "Fraction(1, 3)"},
        {complex_value(1, 2), "conjugate", "(1-2j)"},
        {complex_value(1, 0), "conjugate", "(1-0j)"},
        {complex_value(1, -0.0), "conjugate", "(1+0j)"},
        {complex_value(0, -3), "conjugate", "3j"},
    });
    // The conjugate of a Bool is an Int, not a Bool.
    EXPECT_TRUE(call_method(B(true), "conjugate", {})->is(ValueKind::Int));
    // 0.0 becomes -0.0: the sign bit is flipped, not the value negated by subtraction.
    const Result<RuntimeValue> flipped = call_method(complex_value(1, 0), "conjugate", {});
    ASSERT_TRUE(flipped.has_value());
    EXPECT_TRUE(std::signbit(flipped->imag()));
}

TEST(NumberMethods, IsInteger) {
    run({
        {F(2.0), "is_integer", "True"},
        {F(2.5), "is_integer", "False"},
        {F(-0.0), "is_integer", "True"},
        {F(1e300), "is_integer", "True"},
        {F(kInf), "is_integer", "False"},
        {F(-kInf), "is_integer", "False"},
        {F(std::nan("")), "is_integer", "False"},
        {F(4.9e-324), "is_integer", "False"},
        {B(false), "is_integer", "True"},
        {I(-7), "is_integer", "True"},
        {big("1180591620717411303424"), "is_integer", "True"},
        {frac(4, 2), "is_integer", "True"},
        {frac(-6, 3), "is_integer", "True"},
        {frac(1, 2), "is_integer", "False"},
        {complex_value(1, 0), "is_integer", R"(Unsupported("method .is_integer"))"},
    });
}

TEST(NumberMethods, BitLength) {
    run({
        {B(true), "bit_length", "1"},
        {B(false), "bit_length", "0"},
        {I(0), "bit_length", "0"},
        {I(-8), "bit_length", "4"},
        {I(8), "bit_length", "4"},
        {I(255), "bit_length", "8"},
        {I(kMaxInt), "bit_length", "63"},
        {I(kMinInt), "bit_length", "64"},
        {big("1267650600228229401496703205376"), "bit_length", "101"},
        {big("-1267650600228229401496703205376"), "bit_length", "101"},
        {F(8.0), "bit_length", R"(Unsupported("method .bit_length"))"},
        {frac(8, 1), "bit_length", R"(Unsupported("method .bit_length"))"},
        {complex_value(8, 0), "bit_length", R"(Unsupported("method .bit_length"))"},
    });
}

TEST(NumberMethods, OtherNamesAndArguments) {
    run({
        {I(5), "foo", R"(Unsupported("method .foo"))"},
        {F(1.5), "as_integer_ratio", R"(Unsupported("method .as_integer_ratio"))"},
        {complex_value(1, 1), "real", R"(Unsupported("method .real"))"},
        {I(5), "Conjugate", R"(Unsupported("method .Conjugate"))"},
        {I(5), "bit_length ", R"(Unsupported("method .bit_length "))"},
    });
    // Number methods read no argument, so extra ones are ignored.
    EXPECT_EQ(call(I(-8), "bit_length", {I(1), S("x")}), "4");
}

}  // namespace

}  // namespace number_methods_test
