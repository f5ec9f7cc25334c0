/*
 * Exercises the runtime's dynamic value handle: its inline size, integer normalisation between
 * word and big forms, truthiness for each kind, identity rules, length and iteration, and the
 * counting of shared payloads on copy, move and drop. The borrow flag on a list cell is checked
 * for its reader and writer counts and for the abort when a reader meets an active writer. Small
 * wrapper helpers build nestings hundreds of thousands of levels deep, so that dropping them shows
 * release runs without a stack frame per level and leaves still-shared sub-chains intact. The last
 * test checks that only function values can be called.
 */
#include "support/special_numbers.hpp"
#include "support/symbolic_values.hpp"
#include "support/value_builders.hpp"

#include <zv/py/value.hpp>
#include <zv/py/value_call.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/expr.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace runtime_value_test {

using namespace zv;

namespace {

using zv_test::expr_number;
using zv_test::expr_symbol;
using zv_test::kNaN;
using zv_test::mpf;
using zv_test::poly;

// Dereferences value_len's result directly, so it is only for values that have a length; values
// without one are checked against value_len itself further down.
std::int64_t len_of(const RuntimeValue& v) { return value_len(v)->as_int(); }

}  // namespace

TEST(RuntimeValue, StaysSmallAndInline) {
    // The handle must fit in 24 bytes: ints and complex numbers are stored inline, while a string
    // needs a separate payload.
    EXPECT_LE(sizeof(RuntimeValue), 24u);
    EXPECT_FALSE(int_value(3).holds_payload());
    EXPECT_FALSE(complex_value(1, 2).holds_payload());
    EXPECT_TRUE(str_value("a").holds_payload());
}

TEST(RuntimeValue, IntegerNormalisation) {
    // The kind follows the value, not the way it was built: 2^63-1 and -2^63 stay Int, one step
    // past either end becomes BigInt, and subtracting 1 from that BigInt comes back to Int.
    const BigInteger max = bigint_from_i64(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(int_value_from_bigint(max).kind(), ValueKind::Int);
    const RuntimeValue big = int_value_from_bigint(max + 1);
    EXPECT_EQ(big.kind(), ValueKind::BigInt);
    EXPECT_EQ(int_value_from_bigint(big.as_bigint() - 1).kind(), ValueKind::Int);
    const BigInteger min = bigint_from_i64(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(int_value_from_bigint(min).kind(), ValueKind::Int);
    EXPECT_EQ(int_value_from_bigint(min - 1).kind(), ValueKind::BigInt);
    // A whole fraction stays a fraction.
    const RuntimeValue two = fraction_value(rational_from_ints(6, 3));
    EXPECT_EQ(two.kind(), ValueKind::Fraction);
    // 6/3 reduces to 2 yet keeps the Fraction kind and name, and it is truthy because it is
    // nonzero.
    EXPECT_TRUE(value_truthy(two));
    EXPECT_EQ(type_name(two), "Fraction");
}

TEST(RuntimeValue, Truth) {
    struct Case {
        RuntimeValue value;
        bool truthy;
    };
    // Edge cases: negative zero is false for float, complex and mpf; NaN is true wherever it
    // appears, even as the imaginary part; empty containers and the empty polynomial are false; a
    // function value is true; a symbolic expression here is false only when it is the number 0.
    const Case cases[] = {
        {none_value(), false},
        {bool_value(false), false},
        {bool_value(true), true},
        {int_value(0), false},
        {int_value(-1), true},
        {int_value_from_bigint(bigint_from_u64(UINT64_MAX)), true},
        {float_value(0.0), false},
        {float_value(-0.0), false},
        {float_value(kNaN), true},
        {complex_value(0, 0), false},
        {complex_value(-0.0, 0), false},
        {complex_value(0, kNaN), true},
        {fraction_value(rational_from_ints(0, 5)), false},
        {fraction_value(rational_from_ints(1, 5)), true},
        {str_value(""), false},
        {str_value("0"), true},
        {list_value({}), false},
        {list_value({none_value()}), true},
        {tuple_value({}), false},
        {tuple_value({int_value(0)}), true},
        {dict_value({}), false},
        {set_value({}), false},
        {function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); }), true},
        {expr_number(0), false},
        {expr_number(2), true},
        {expr_symbol("x"), true},
        {poly({}), false},
        {poly({0, 1}), true},
        {mpf(0.0, 53), false},
        {mpf(-0.0, 53), false},
        {mpf(HUGE_VAL, 53), true},
        {mpf(kNaN, 53), true},
    };
    // Case has no label, so the kind number identifies which entry failed.
    for (const auto& c : cases) EXPECT_EQ(value_truthy(c.value), c.truthy) << static_cast<int>(c.value.kind());
}

TEST(RuntimeValue, Identity) {
    // Ints from -5 to 256 count as one shared object each, so 256 and -5 are identical while 257
    // and -6 are not.
    EXPECT_TRUE(value_is(int_value(256), int_value(256)));
    EXPECT_FALSE(value_is(int_value(257), int_value(257)));
    EXPECT_TRUE(value_is(int_value(-5), int_value(-5)));
    EXPECT_FALSE(value_is(int_value(-6), int_value(-6)));
    EXPECT_TRUE(value_is(none_value(), none_value()));
    EXPECT_TRUE(value_is(bool_value(true), bool_value(true)));
    // True equals 1 but is not the same object; two 1.0 floats made separately are not identical
    // either.
    EXPECT_FALSE(value_is(bool_value(true), int_value(1)));
    EXPECT_FALSE(value_is(float_value(1.0), float_value(1.0)));
    const RuntimeValue s = str_value("abc");
    const RuntimeValue s_copy = clone_value(s);
    // clone_value of a string shares its payload, so identity holds; a new string with the same
    // text is a different object.
    EXPECT_TRUE(value_is(s, s_copy));
    EXPECT_FALSE(value_is(s, str_value("abc")));
    const RuntimeValue f = fraction_value(rational_from_ints(1, 2));
    // For fractions and expressions, a clone is not identical to its source, unlike the string
    // case above.
    EXPECT_FALSE(value_is(f, clone_value(f)));
    const RuntimeValue e = expr_symbol("x");
    EXPECT_FALSE(value_is(e, clone_value(e)));
}

TEST(RuntimeValue, LengthCountsCharacters) {
    EXPECT_EQ(len_of(str_value("h\xc3\xa9llo")), 5);  // one two-byte character
    EXPECT_EQ(len_of(str_value("")), 0);
    EXPECT_EQ(len_of(list_value({int_value(1), int_value(2)})), 2);
    EXPECT_EQ(len_of(tuple_value({int_value(1)})), 1);
    EXPECT_EQ(len_of(dict_value({{int_value(1), int_value(2)}})), 1);
    EXPECT_EQ(len_of(set_value({int_value(1), int_value(2), int_value(3)})), 3);
    // Scalars and symbolic expressions have no length, and each gives the same Type error text.
    for (const RuntimeValue& v : {int_value(3), float_value(1.0), none_value(), expr_symbol("x")}) {
        const auto r = value_len(v);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Type, "object has no len()"}));
    }
}

TEST(RuntimeValue, ElementsAreASnapshot) {
    const auto chars = iterate_value(str_value("a\xc3\xa9z"));
    ASSERT_TRUE(chars.has_value());
    ASSERT_EQ(chars->size(), 3u);
    // Iteration splits a string into UTF-8 characters, so the two bytes of é come back as one
    // element.
    EXPECT_EQ((*chars)[1].as_str(), "\xc3\xa9");

    const RuntimeValue d = dict_value({{str_value("b"), int_value(1)}, {str_value("a"), int_value(2)}});
    const auto keys = iterate_value(d);
    ASSERT_EQ(keys->size(), 2u);
    // Dict iteration yields keys in insertion order, not sorted: "b" was inserted first.
    EXPECT_EQ((*keys)[0].as_str(), "b");
    EXPECT_EQ((*keys)[1].as_str(), "a");

    const RuntimeValue l = list_value({int_value(1)});
    auto snapshot = iterate_value(l);
    l.list_cell().items.push_back(int_value(2));
    // iterate_value returns a copy of the elements, so appending to the list afterwards leaves the
    // snapshot at one element.
    EXPECT_EQ(snapshot->size(), 1u);

    const auto r = iterate_value(int_value(5));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Type, "object is not iterable"}));
}

TEST(RuntimeValue, CopiesShareTheirPayload) {
    RuntimeValue a = list_value({int_value(1)});
    RuntimeValue b = clone_value(a);
    b.list_cell().items.push_back(int_value(2));
    // The clone shares the list cell: the push through b is seen through a, and the count is 2.
    EXPECT_EQ(len_of(a), 2);
    EXPECT_EQ(a.payload()->refs, 2u);
    drop_value(b);
    EXPECT_EQ(a.payload()->refs, 1u);
    // drop_value releases b's reference, bringing the count back to 1, and resets b to None.
    EXPECT_EQ(b.kind(), ValueKind::None);

    const RuntimeValue t = tuple_value({int_value(1)});
    const RuntimeValue t2 = t;
    // Plain copy construction shares the same payload pointer as clone_value.
    EXPECT_EQ(t.payload(), t2.payload());

    // Moving leaves None behind and keeps the count.
    RuntimeValue moved = std::move(a);
    // a's single reference passes to moved, so the count is still 1.
    EXPECT_EQ(moved.payload()->refs, 1u);
}

TEST(RuntimeValue, TypeNames) {
    EXPECT_EQ(type_name(none_value()), "NoneType");
    EXPECT_EQ(type_name(int_value_from_bigint(bigint_from_u64(UINT64_MAX))), "int");
    EXPECT_EQ(kind_type_name(ValueKind::Pattern), "re.Pattern");
    EXPECT_EQ(kind_type_name(ValueKind::Match), "re.Match");
    EXPECT_EQ(kind_type_name(ValueKind::Mpf), "mpf");
    // Fixes Mpf's numeric value in the enumeration at 17, so reordering the enumerators shows up
    // here.
    EXPECT_EQ(static_cast<int>(ValueKind::Mpf), 17);
}

TEST(RuntimeValue, BorrowFlagCountsReadersAndOneWriter) {
    const RuntimeValue l = list_value({});
    // state counts active shared borrows as positive numbers and one exclusive borrow as -1; 0
    // means free.
    BorrowFlag& flag = l.list_cell().borrow;
    {
        SharedBorrow a(flag);
        SharedBorrow b(flag);
        EXPECT_EQ(flag.state, 2);
        EXPECT_TRUE(value_truthy(l) == false);  // a read beside other readers is fine
    }
    EXPECT_EQ(flag.state, 0);
    {
        ExclusiveBorrow w(flag);
        EXPECT_EQ(flag.state, -1);
    }
    EXPECT_EQ(flag.state, 0);
    // A shared borrow taken while an exclusive one is held aborts the process with a message
    // containing "being changed"; EXPECT_DEATH runs this in a child process.
    EXPECT_DEATH({ ExclusiveBorrow w(flag); SharedBorrow r(flag); }, "being changed");
}

namespace {

// One level of nesting: the value wrapped in a new container.
using Wrap = RuntimeValue (*)(RuntimeValue);

RuntimeValue in_list(RuntimeValue v) { return list_value({std::move(v)}); }
RuntimeValue in_tuple(RuntimeValue v) { return tuple_value({std::move(v)}); }
RuntimeValue in_set(RuntimeValue v) { return set_value({std::move(v)}); }
RuntimeValue as_dict_value(RuntimeValue v) { return dict_value({{int_value(0), std::move(v)}}); }
RuntimeValue as_dict_key(RuntimeValue v) { return dict_value({{std::move(v), int_value(0)}}); }

// Applies wrap depth times, starting from innermost. Each level moves the previous value in rather
// than copying it, and depth 0 returns innermost unchanged.
RuntimeValue nested(Wrap wrap, int depth, RuntimeValue innermost = int_value(0)) {
    RuntimeValue v = std::move(innermost);
    for (int i = 0; i < depth; ++i) v = wrap(std::move(v));
    return v;
}

// The only element of a one-element list.
const RuntimeValue& only_element(const RuntimeValue& v) { return v.list_cell().items[0]; }

}  // namespace

TEST(RuntimeValue, DeeplyNestedContainersAreReleasedWithoutRecursion) {
    // Releasing one level at a time through the destructors would need a
    // stack frame per level; these would overflow the stack.
    const auto mixed = [](RuntimeValue v) -> RuntimeValue {
        // One call of mixed adds five levels, one of each container kind, so a depth of 200000
        // builds a million levels.
        static constexpr Wrap kinds[] = {in_list, in_tuple, in_set, as_dict_value, as_dict_key};
        for (Wrap wrap : kinds) v = wrap(std::move(v));
        return v;
    };
    const struct {
        const char* label;
        Wrap wrap;
        int depth;
    } cases[] = {
        {"list", in_list, 1'000'000}, {"tuple", in_tuple, 300'000},      {"set", in_set, 300'000},
        {"dict value", as_dict_value, 300'000}, {"dict key", as_dict_key, 300'000}, {"every kind", mixed, 200'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A string at the bottom gives the innermost level a payload of its own to release.
        RuntimeValue v = nested(c.wrap, c.depth, str_value("innermost"));
        drop_value(v);
        EXPECT_EQ(v.kind(), ValueKind::None);
    }
}

TEST(RuntimeValue, ReleasingANestingKeepsThePartsStillShared) {
    // The lower half of a deep chain is also held elsewhere: releasing the
    // outer chain must leave it whole.
    RuntimeValue lower = nested(in_list, 100'000);
    // innermost is passed by value, so outer's deepest element is another holder of lower's top,
    // making the chain 200000 levels deep.
    RuntimeValue outer = nested(in_list, 100'000, lower);
    // The same deep list twice in one container, and in a second container.
    RuntimeValue twice = list_value({lower, lower});
    RuntimeValue other = list_value({lower});
    drop_value(outer);
    drop_value(twice);
    // After outer and twice are dropped, only lower itself and the element inside other still hold
    // the top, so refs is 2.
    EXPECT_EQ(lower.payload()->refs, 2u);

    int depth = 0;
    const RuntimeValue* at = &lower;
    // Walks all the way down the chain to confirm that each of the 100000 levels still has its one
    // element and that the Int 0 is still at the bottom.
    while (at->is(ValueKind::List)) {
        ASSERT_EQ(at->list_cell().items.size(), 1u) << "at depth " << depth;
        at = &only_element(*at);
        ++depth;
    }
    EXPECT_EQ(depth, 100'000);
    ASSERT_TRUE(at->is(ValueKind::Int));
    EXPECT_EQ(at->as_int(), 0);
    // Released last through the second container.
    drop_value(lower);
    // Once lower is dropped, the element in other holds the last reference.
    EXPECT_EQ(other.list_cell().items[0].payload()->refs, 1u);
}

TEST(ValueCall, CallsFunctionsOnly) {
    const RuntimeValue add = function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // The callable reads args[0] and args[1] as ints, so it relies on the two-int vector
        // passed below.
        return int_value(args[0].as_int() + args[1].as_int());
    });
    const std::vector<RuntimeValue> args = {int_value(2), int_value(3)};
    auto r = value_call(add, args);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->as_int(), 5);
    for (const RuntimeValue& v : {int_value(1), str_value("f"), none_value()}) {
        // Ints, strings and None are not callable, and all three give the same Type error.
        auto bad = value_call(v, args);
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error(), (RuntimeError{ErrorKind::Type, "object is not callable"}));
    }
}

}  // namespace runtime_value_test
