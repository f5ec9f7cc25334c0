// Sampling a varied input: its range, its samples, the order in which they
// are evaluated, their sorting, and the texts written back into a request.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/sampling_order.hpp"
#include "zv/figures/varied_input.hpp"

namespace zv::figure_sampling_test {
namespace {

// Tests how a varied input is sampled and written back: bisection_order and the two sample sorts,
// input_range and input_samples for each kind of VariedInput, pick_evenly, the names and axis
// titles built from an input, and inputs_with_value and inputs_with_text rewriting a
// RequestInputs. The scalar and whole builders give a plain input named "x" with the given value,
// to which each test adds the flags it needs. one_input places the input under test second, after
// an int named "other", so written reads the result at index 1.
VariedInput scalar(double value) {
    VariedInput v;
    v.name = "x";
    v.label = "the input";
    v.value = value;
    return v;
}

// Same as scalar, but with the integer flag set.
VariedInput whole(double value) {
    VariedInput v = scalar(value);
    v.integer = true;
    return v;
}

TEST(BisectionOrder, CoarseToFine) {
    // Each order starts with the first and last index, then adds midpoints level by level, so for
    // 5 it is 0, 4, then 2, then 1 and 3.
    EXPECT_EQ(bisection_order(0), std::vector<std::size_t>{});
    EXPECT_EQ(bisection_order(1), std::vector<std::size_t>{0});
    EXPECT_EQ(bisection_order(2), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(bisection_order(3), (std::vector<std::size_t>{0, 2, 1}));
    EXPECT_EQ(bisection_order(5), (std::vector<std::size_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(bisection_order(9), (std::vector<std::size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
    // Sorting each order must give 0 … n − 1 exactly, so every index appears once.
    for (std::size_t n = 0; n < 70; ++n) {
        std::vector<std::size_t> order = bisection_order(n);
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(order[i], i) << n;
        ASSERT_EQ(order.size(), n);
    }
}

struct Sample {
    double x;
    int tag;
};

TEST(SortSamples, StableByInputValueAndBothSortsAgree) {
    // Two samples share x 1. Stability keeps tag 1 ahead of tag 3.
    std::vector<Sample> small = {{3, 0}, {1, 1}, {2, 2}, {1, 3}};
    sort_samples_small(std::span<Sample>(small), [](const Sample& s) { return s.x; });
    EXPECT_EQ(small[0].tag, 1);
    EXPECT_EQ(small[1].tag, 3);
    EXPECT_EQ(small[2].tag, 2);
    EXPECT_EQ(small[3].tag, 0);

    // Lists past 20 go to the merge sort, which orders exactly as insertion does.
    std::vector<Sample> a;
    // (i · 37) mod 11 only takes the values 0 to 10, so 57 samples hold many ties, and the tags
    // show whether both sorts keep ties in the same order.
    for (int i = 0; i < 57; ++i) a.push_back({static_cast<double>((i * 37) % 11), i});
    std::vector<Sample> b = a;
    sort_samples_small(std::span<Sample>(a), [](const Sample& s) { return s.x; });
    sort_samples_large(std::span<Sample>(b), [](const Sample& s) { return s.x; });
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].tag, b[i].tag) << i;
}

TEST(InputRange, DefaultRangesAndBounds) {
    struct Case {
        VariedInput input;
        double lo, hi;
    };
    VariedInput stepped = scalar(2.0);
    stepped.stepped = true;
    stepped.step = 0.5;
    VariedInput log = scalar(0.01);
    log.logarithmic = true;
    VariedInput two_sided = scalar(0.0);
    two_sided.two_sided = true;
    VariedInput bounded = scalar(1e-3);
    bounded.minimum = 5e-4;
    VariedInput pinned = scalar(5.0);
    pinned.minimum = 5.0;
    pinned.maximum = 5.0;
    VariedInput pinned_whole = whole(5.0);
    pinned_whole.minimum = 5.0;
    pinned_whole.maximum = 5.0;
    // As the cases show, scalar −2 spreads 75 % each way (−3.5 to −0.5) and whole 50 spreads 40 %
    // (30 to 70). The bounded input's low end 2.5e-4 is raised to its minimum, 5e-4, and a pinned
    // input still gets a range that runs up from its value.
    const std::vector<Case> cases = {
        {stepped, -2.0, 6.0},        {log, 0.001, 0.1},         {two_sided, -3.0, 3.0},
        {whole(50.0), 30.0, 70.0},   {whole(3.0), 0.0, 7.0},    {whole(-3.0), -7.0, 1.0},
        {scalar(-2.0), -3.5, -0.5},  {scalar(0.0), -1.0, 1.0},  {bounded, 5e-4, 1.75e-3},
        {pinned, 5.0, 6.0},          {pinned_whole, 5.0, 9.0},
    };
    for (const Case& c : cases) {
        // input_range returns a pair, which is unpacked into the low and high ends.
        const auto [lo, hi] = input_range(c.input);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.input.value;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.input.value;
    }
}

TEST(InputSamples, TheUserValueIsAlwaysAmongThem) {
    // Eleven evenly spaced samples from 0.25e-3 to 1.75e-3, with the user's 1e-3 exactly in the
    // middle.
    EXPECT_EQ(input_samples(scalar(1e-3), 10),
              (std::vector<double>{0.00025, 0.00041666666666666664, 0.0005833333333333333, 0.00075,
                                   0.0009166666666666666, 0.001, 0.0010833333333333333, 0.00125,
                                   0.0014166666666666668, 0.0015833333333333333, 0.00175}));
    // A whole input of 3 gives 0, 2, 3, 4 and 6, which keeps 3 itself.
    EXPECT_EQ(input_samples(whole(3.0), 5), (std::vector<double>{0, 2, 3, 4, 6}));
    VariedInput log = scalar(0.01);
    log.logarithmic = true;
    // The log samples go up by half a decade each, from 0.001 to 0.1, with 0.01 in the middle.
    EXPECT_EQ(input_samples(log, 5), (std::vector<double>{0.001, 0.0031622776601683794, 0.01, 0.03162277660168379, 0.1}));
    VariedInput stepped = scalar(2.0);
    stepped.stepped = true;
    stepped.step = 0.5;
    // The stepped samples are ten half steps centred on 2, from −0.5 to 4.5.
    EXPECT_EQ(input_samples(stepped, 10),
              (std::vector<double>{-0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5}));
    VariedInput own = scalar(2.0);
    own.samples = std::vector<double>{1.0, std::numeric_limits<double>::quiet_NaN(), 3.0};
    // The NaN is dropped, and the missing user value 2 is put in its sorted place.
    EXPECT_EQ(input_samples(own, 10), (std::vector<double>{1.0, 2.0, 3.0}));
    // An own list that holds the value keeps its order.
    own.samples = std::vector<double>{3.0, 2.0, 1.0};
    EXPECT_EQ(input_samples(own, 10), (std::vector<double>{3.0, 2.0, 1.0}));
    // Duplicates are not merged, but the list is capped at 64 samples.
    own.samples = std::vector<double>(80, 2.0);
    EXPECT_EQ(input_samples(own, 10).size(), 64u);
}

TEST(PickEvenly, FirstAndLastIncluded) {
    const std::vector<double> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The picks 0, 2, 5, 7, 10 match i·10/4 with the fraction dropped. Asking for as many values
    // as there are, or more, returns the list unchanged.
    EXPECT_EQ(pick_evenly(values, 5), (std::vector<double>{0, 2, 5, 7, 10}));
    EXPECT_EQ(pick_evenly(values, 11), values);
    EXPECT_EQ(pick_evenly(values, 20), values);
}

TEST(VariedInputTexts, NamesAndAxisTitles) {
    VariedInput v = scalar(1.0);
    v.name = "lr";
    v.label = "learning rate";
    v.unit = "1/s";
    EXPECT_EQ(varied_input_name(v), "lr");
    // The label is capitalised and the unit added in brackets. A unit of "1" adds nothing.
    EXPECT_EQ(input_axis_title(v), "Learning rate (1/s)");
    v.unit = "1";
    EXPECT_EQ(input_axis_title(v), "Learning rate");
    v.label = std::string(60, 'l');
    // A 60-letter label is cut to 49 letters plus "...".
    EXPECT_EQ(input_axis_title(v), "L" + std::string(48, 'l') + "...");
    v.place = VariedPlace::Entry;
    v.name = "w";
    // Entry names count from 1, so index 1 is shown as w[2].
    v.index = 1;
    EXPECT_EQ(varied_input_name(v), "w[2]");
    v.matrix_entry = true;
    v.row_length = 3;
    v.index = 5;
    // With rows of 3, index 5 is row 5/3 + 1 = 2, column 5 mod 3 + 1 = 3.
    EXPECT_EQ(varied_input_name(v), "w[2,3]");
    v.row_length = 0;
    // A row length of 0 puts every entry in column 1, so index 5 becomes w[6,1].
    EXPECT_EQ(varied_input_name(v), "w[6,1]");
    v.text = "abc 7";
    // An input taken from inside a text gets a descriptive name, not an index.
    EXPECT_EQ(varied_input_name(v), "the number in w");
}

RequestInputs one_input(std::string name, InputValue value) {
    RequestInputs inputs;
    inputs.emplace_back("other", int_input(1));
    inputs.emplace_back(std::move(name), std::move(value));
    return inputs;
}

std::string written(const RequestInputs& inputs, std::size_t at) {
    // A value that is not text yields a marker string, so the expectation fails visibly instead of
    // dereferencing null.
    const std::string* text = inputs[at].second.as_text();
    return text ? *text : std::string("<not a text>");
}

TEST(InputsWithValue, WritesTheSampleAsTyped) {
    VariedInput m = scalar(0.0);
    m.name = "M";
    m.place = VariedPlace::Entry;
    m.matrix_entry = true;
    m.row_length = 2;
    m.index = 3;
    m.list_values = {1, 2, 3, 4};
    // Index 3 is the last entry of the 2 by 2 matrix. It becomes 9.0, and the matrix is written
    // with rows separated by ';'.
    EXPECT_EQ(written(inputs_with_value(one_input("M", text_input("[[1, 2], [3, 4]]")), m, 9.0), 1), "1.0 2.0; 3.0 9.0");

    VariedInput list = scalar(1.0);
    list.name = "v";
    list.place = VariedPlace::Entry;
    list.index = 0;
    list.list_values = {1, 2, 3};
    // The list is rewritten as comma-separated values, each with one decimal place.
    EXPECT_EQ(written(inputs_with_value(one_input("v", text_input("[1, 2, 3]")), list, 0.5), 1), "0.5, 2.0, 3.0");

    VariedInput n = whole(2.0);
    n.name = "n";
    // Halves round away from zero, as the next case shows for −2.5.
    EXPECT_EQ(written(inputs_with_value(one_input("n", int_input(2)), n, 2.5), 1), "3");
    EXPECT_EQ(written(inputs_with_value(one_input("n", int_input(2)), n, -2.5), 1), "-3");
    // A value beyond the 64-bit range is clamped to the largest long long.
    EXPECT_EQ(written(inputs_with_value(one_input("n", int_input(2)), n, 1e300), 1), "9223372036854775807");

    VariedInput kg = scalar(0.5);
    kg.name = "mass";
    kg.unit = "kg";
    // The unit of the typed text is kept after the new number.
    EXPECT_EQ(written(inputs_with_value(one_input("mass", text_input("0.5 kg")), kg, 0.1), 1), "0.1 kg");

    VariedInput in_text = whole(12.0);
    in_text.name = "s";
    in_text.text = "take 12 steps";
    in_text.span = {5, 7};
    // Only the span from 5 to 7, the "12", is replaced, by 7.4 rounded to 7.
    EXPECT_EQ(written(inputs_with_value(one_input("s", text_input("take 12 steps")), in_text, 7.4), 1), "take 7 steps");

    // Other inputs are copied unchanged; an unknown name changes nothing.
    const RequestInputs copied = inputs_with_value(one_input("x", int_input(5)), kg, 0.1);
    // The kg input is named "mass", so nothing here matches it and both ints come back unchanged.
    EXPECT_EQ(copied[0].second.as_int(), 1);
    EXPECT_EQ(copied[1].second.as_int(), 5);
    // inputs_with_text replaces the named input's text directly.
    EXPECT_EQ(written(inputs_with_text(one_input("mode", text_input("fast")), "mode", "slow"), 1), "slow");
}

}  // namespace
}  // namespace zv::figure_sampling_test
