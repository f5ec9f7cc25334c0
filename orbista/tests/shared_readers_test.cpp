// The shared input readers: what each accepts and returns, and every
// rejection message in the order the checks run.
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <orbista/framework/shared_readers.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace shared_readers_test {

namespace {

using zv::RuntimeValue;
using zv_test::B;
using zv_test::F;
using zv_test::I;
using zv_test::S;
using zv_test::big;
using zv_test::kInf;
using zv_test::kMaxInt;
using zv_test::kNaN;
using zv_test::list;
using zv_test::tuple;

// Builds a dict value for require_common_length, with each C-string name turned into a str key.
// The expected reprs and rejections below, such as "{'w': ..., 'grad': ...}" and "(w, grad, buf)",
// list the entries in the order given here.
RuntimeValue D(std::initializer_list<std::pair<const char*, RuntimeValue>> entries) {
    std::vector<std::pair<RuntimeValue, RuntimeValue>> pairs;
    for (const auto& [name, value] : entries) pairs.emplace_back(zv::str_value(name), value);
    return zv::dict_value(std::move(pairs));
}

// A reader call whose Status is turned into None, so that every case has the
// same shape.
zv::Result<RuntimeValue> status_call(zv::Status status) {
    // The error passes through unchanged, so run_cases can still check both its kind and its
    // message.
    if (!status) return std::unexpected(status.error());
    return zv::none_value();
}

// One row of a reader table. The label names the row in failure output, and `result` defaults to
// "None", which matches every accepted call wrapped by status_call.
struct ReaderCase {
    const char* label;
    // Held as a std::function so that the reader runs only when run_cases reaches this row, after
    // SCOPED_TRACE has attached the label.
    std::function<zv::Result<RuntimeValue>()> call;
    // The expected rejection (a Value error), or nullptr when the input is accepted.
    const char* rejection;
    // The repr of the accepted result.
    const char* result = "None";
};

// Runs each row in order. A row with a rejection must fail with ErrorKind::Value and exactly that
// message. Any other row must succeed, and the repr of its value must equal `result`. An ASSERT
// failure returns from this function, so the rows after it in the same table are not run.
void run_cases(const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        const zv::Result<RuntimeValue> outcome = c.call();
        if (c.rejection != nullptr) {
            // Checked first so that error() is never read from a successful outcome; on failure
            // the streamed repr shows what was accepted instead.
            ASSERT_FALSE(outcome.has_value()) << "accepted as " << zv::value_repr(*outcome);
            // Only Value errors count as rejections; other kinds are runtime failures, which
            // RuntimeFailuresPassUpUnchanged covers.
            EXPECT_EQ(outcome.error().kind, zv::ErrorKind::Value);
            EXPECT_EQ(outcome.error().message, c.rejection);
        } else {
            // On failure the formatted runtime error shows why the input was refused.
            ASSERT_TRUE(outcome.has_value()) << zv::format_runtime_error(outcome.error());
            EXPECT_EQ(zv::value_repr(*outcome), c.result);
        }
    }
}

using orbista::read_binary_labels;
using orbista::read_cluster_labels;
using orbista::read_confusion_counts;
using orbista::read_distribution;
using orbista::read_label_vector;
using orbista::read_matrix;
using orbista::read_number_vector;
using orbista::read_regression_pair;
using orbista::read_relevance_vector;
using orbista::require_common_length;
using orbista::require_finite;
using orbista::require_same_length;
using orbista::require_two_clusters;
using orbista::require_whole_number;
using orbista::to_fraction;

// Covers require_finite, require_whole_number and to_fraction. A bool is refused as a number, and
// so is an exact Fraction. Finiteness is checked before wholeness, so NaN and bool given to
// require_whole_number get the "finite number" message, not the "whole number" one. A NaN given to
// to_fraction is a Value rejection with its own message, while an infinity there is an Overflow
// failure (see the runtime-failure test).
TEST(ScalarReaders, AcceptOrRejectWithTheirMessages) {
    run_cases({
        {"finite float", [] { return status_call(require_finite("lr", F(0.1))); }, nullptr},
        {"integer", [] { return status_call(require_finite("lr", I(3))); }, nullptr},
        {"big integer within doubles", [] { return status_call(require_finite("lr", big("100000000000000000000"))); },
         nullptr},
        {"NaN", [] { return status_call(require_finite("lr", F(kNaN))); }, "lr must be a finite number"},
        {"infinity", [] { return status_call(require_finite("lr", F(kInf))); }, "lr must be a finite number"},
        {"-infinity", [] { return status_call(require_finite("lr", F(-kInf))); }, "lr must be a finite number"},
        {"bool", [] { return status_call(require_finite("lr", B(true))); }, "lr must be a finite number"},
        {"text", [] { return status_call(require_finite("lr", S("3"))); }, "lr must be a finite number"},
        {"None", [] { return status_call(require_finite("lr", zv::none_value())); }, "lr must be a finite number"},
        {"fraction", [] { return status_call(require_finite("lr", zv::fraction_value(zv::ExactRational(1, 2)))); },
         "lr must be a finite number"},
        {"first bad value of several",
         [] {
             // Two bad values are present: NaN third and the text fourth. The message names only
             // the parameter, so this row shows that the vector form rejects with the same text as
             // the scalar form.
             const std::vector<RuntimeValue> values = {F(1.0), I(2), F(kNaN), S("x")};
             return status_call(require_finite("beta", values));
         },
         "beta must be a finite number"},

        {"whole float", [] { return require_whole_number("k", F(3.0)); }, nullptr, "3"},
        {"negative whole float", [] { return require_whole_number("k", F(-2.0)); }, nullptr, "-2"},
        {"int", [] { return require_whole_number("k", I(7)); }, nullptr, "7"},
        // The result goes through a double: 2**53 + 1 comes back as 2**53.
        {"int beyond 2**53", [] { return require_whole_number("k", I(9007199254740993)); }, nullptr,
         "9007199254740992"},
        {"huge whole float", [] { return require_whole_number("k", F(1e20)); }, nullptr, "100000000000000000000"},
        {"negative zero", [] { return require_whole_number("k", F(-0.0)); }, nullptr, "0"},
        {"float 2**53", [] { return require_whole_number("k", F(9007199254740992.0)); }, nullptr, "9007199254740992"},
        {"float 2**53 + 2", [] { return require_whole_number("k", F(9007199254740994.0)); }, nullptr,
         "9007199254740994"},
        {"int -(2**53 + 1)", [] { return require_whole_number("k", I(-9007199254740993)); }, nullptr,
         "-9007199254740992"},
        {"int 2**53", [] { return require_whole_number("k", I(9007199254740992)); }, nullptr, "9007199254740992"},
        {"fractional", [] { return require_whole_number("k", F(2.5)); }, "k must be a whole number"},
        {"NaN first", [] { return require_whole_number("k", F(kNaN)); }, "k must be a finite number"},
        {"bool", [] { return require_whole_number("k", B(true)); }, "k must be a finite number"},

        {"exact half", [] { return to_fraction(F(0.5)); }, nullptr, "Fraction(1, 2)"},
        {"integer", [] { return to_fraction(I(3)); }, nullptr, "Fraction(3, 1)"},
        {"the double nearest 0.1 exactly", [] { return to_fraction(F(0.1)); }, nullptr,
         "Fraction(3602879701896397, 36028797018963968)"},
        {"NaN", [] { return to_fraction(F(kNaN)); }, "cannot convert NaN to integer ratio"},
    });
}

// The number reader returns a list of floats ("[1.0, 2.5]"), while the label and binary readers
// return ints. The third argument is the minimum count, and it is checked before any element, so a
// text or a bare number gets the length message and not a type error. The count is pasted into the
// message as is, which gives "1 values".
TEST(VectorReaders, AcceptOrRejectWithTheirMessages) {
    // The binary reader checks wholeness across the labels before it tests 0 or 1. In "label
    // checks first", the 2 comes before the 0.5, yet the message is about a whole number. In
    // require_two_clusters, int 1 and float 1.0 are equal and so make only one cluster.
    run_cases({
        {"numbers", [] { return read_number_vector("y_true", list({I(1), F(2.5)}), 2); }, nullptr, "[1.0, 2.5]"},
        {"tuple", [] { return read_number_vector("y_true", tuple({I(1), I(2)}), 1); }, nullptr, "[1.0, 2.0]"},
        {"too short", [] { return read_number_vector("y_true", list({F(1.0)}), 2); }, "y_true needs at least 2 values"},
        {"a text", [] { return read_number_vector("y_true", S("1 2"), 2); }, "y_true needs at least 2 values"},
        {"a number", [] { return read_number_vector("y_true", F(1.0), 1); }, "y_true needs at least 1 values"},
        {"empty, literal plural", [] { return read_number_vector("w", list({}), 1); }, "w needs at least 1 values"},
        {"NaN element", [] { return read_number_vector("y_true", list({F(1.0), F(kNaN)}), 2); },
         "every value in y_true must be a finite number"},
        {"bool element", [] { return read_number_vector("y_true", list({B(false)}), 1); },
         "every value in y_true must be a finite number"},
        {"length before elements", [] { return read_number_vector("y_true", list({F(kNaN)}), 2); },
         "y_true needs at least 2 values"},

        {"labels", [] { return read_label_vector("labels", list({I(0), F(1.0), I(2)}), 1); }, nullptr, "[0, 1, 2]"},
        {"labels beyond 2**53 and negative zero",
         [] { return read_label_vector("labels", list({I(9007199254740993), F(-0.0), F(1e20)}), 1); }, nullptr,
         "[9007199254740992, 0, 100000000000000000000]"},
        {"fractional label", [] { return read_label_vector("labels", list({I(0), F(1.5)}), 1); },
         "every label in labels must be a whole number"},
        {"infinite label", [] { return read_label_vector("labels", list({I(0), F(kInf)}), 1); },
         "every label in labels must be a finite number"},
        {"no labels", [] { return read_label_vector("labels", list({}), 1); }, "labels needs at least 1 labels"},
        {"text instead of labels", [] { return read_label_vector("labels", S("0 1"), 1); },
         "labels needs at least 1 labels"},

        {"binary", [] { return read_binary_labels("y_true", list({I(0), I(1), I(1)}), 1); }, nullptr, "[0, 1, 1]"},
        {"binary floats", [] { return read_binary_labels("y_true", list({F(0.0), F(1.0)}), 1); }, nullptr, "[0, 1]"},
        {"a 2", [] { return read_binary_labels("y_true", list({I(0), I(2)}), 1); },
         "every label in y_true must be 0 or 1"},
        {"a -1", [] { return read_binary_labels("y_true", list({I(0), I(-1)}), 1); },
         "every label in y_true must be 0 or 1"},
        {"label checks first", [] { return read_binary_labels("y_true", list({I(2), F(0.5)}), 1); },
         "every label in y_true must be a whole number"},

        {"same length", [] { return status_call(require_same_length(list({I(1)}), tuple({I(2)}), "p", "q")); }, nullptr},
        {"different lengths",
         [] { return status_call(require_same_length(list({I(1), I(2), I(3)}), list({I(1), I(2), I(3), I(4)}), "p", "q")); },
         "p and q must have the same length"},

        {"one labelling with one cluster",
         [] { return status_call(require_two_clusters(list({I(1), I(1), I(1)}), list({I(0), I(1)}))); },
         "each labelling must have at least two clusters"},
        {"second labelling with one cluster",
         [] { return status_call(require_two_clusters(list({I(0), I(1)}), list({I(2), I(2)}))); },
         "each labelling must have at least two clusters"},
        {"equal values of two kinds count once",
         [] { return status_call(require_two_clusters(list({I(1), F(1.0)}), list({I(0), I(1)}))); },
         "each labelling must have at least two clusters"},
        {"two clusters each", [] { return status_call(require_two_clusters(list({I(0), I(1)}), list({I(0), I(1)}))); },
         nullptr},
    });
}

// require_common_length reads each named vector in dict order as a number vector of at least one
// value, and only then compares lengths; it returns a dict of float lists. read_regression_pair
// reads y_true, then y_pred, each with the given minimum, and then compares their lengths under
// those fixed names.
TEST(VectorReaders, CommonLengthAndRegressionPairs) {
    run_cases({
        {"common length",
         [] { return require_common_length(D({{"w", list({I(1), I(-2)})}, {"grad", list({F(0.5), I(1)})}})); }, nullptr,
         "{'w': [1.0, -2.0], 'grad': [0.5, 1.0]}"},
        {"lengths differ",
         [] {
             // The lengths here are 2, 1 and 2. The message lists every name in dict order, not
             // only the one that differs.
             return require_common_length(
                 D({{"w", list({I(1), I(-2)})}, {"grad", list({F(0.5)})}, {"buf", list({I(0), I(0)})}}));
         },
         "the vectors (w, grad, buf) must have the same length"},
        {"an empty vector, literal plural", [] { return require_common_length(D({{"w", list({})}})); },
         "w needs at least 1 values"},
        {"a bad element before the length comparison",
         [] { return require_common_length(D({{"w", list({I(1), I(2)})}, {"grad", list({F(kNaN)})}})); },
         "every value in grad must be a finite number"},

        {"pair", [] { return read_regression_pair(list({I(1), I(2)}), list({F(3.0), F(4.5)}), 2); }, nullptr,
         "([1.0, 2.0], [3.0, 4.5])"},
        {"lengths differ", [] { return read_regression_pair(list({I(1), I(2), I(3)}), list({I(1), I(2)}), 2); },
         "y_true and y_pred must have the same length"},
        {"short y_pred before the length comparison",
         [] { return read_regression_pair(list({I(1), I(2), I(3)}), list({I(1)}), 2); }, "y_pred needs at least 2 values"},
        {"y_true first", [] { return read_regression_pair(list({F(kNaN), I(2)}), list({I(1)}), 2); },
         "every value in y_true must be a finite number"},
    });
}

// read_matrix(name, rows, min rows, min columns) runs its checks in this order: row count; every
// row a list or tuple with enough columns (a flat list or a non-list row fails here); rectangular
// shape; finite entries. read_confusion_counts takes TP, FP, FN, TN in that order and accepts int,
// bool and big int, but not a float of 3.0. read_distribution needs at least 2 values, each
// positive, with a sum near 1.
TEST(MatrixReaders, AcceptOrRejectWithTheirMessages) {
    // Worked sums for read_distribution: 0.5 + 0.5000000001 = 1.0000000001, which is within 1e-9
    // of 1 and is accepted. 0.5 + 0.6 = 1.1 is rejected. 1e308 + 1e308 leaves the double range and
    // is rejected with the same sum message.
    run_cases({
        {"matrix", [] { return read_matrix("X", list({list({I(1), I(2)}), list({I(3), I(4)})}), 1, 1); }, nullptr,
         "[[1.0, 2.0], [3.0, 4.0]]"},
        {"tuple rows", [] { return read_matrix("X", tuple({tuple({I(1)}), list({F(2.5)})}), 2, 1); }, nullptr, "[[1.0], [2.5]]"},
        {"no rows, literal plural", [] { return read_matrix("X", list({}), 1, 1); }, "X needs at least 1 rows"},
        {"too few rows", [] { return read_matrix("X", list({list({I(1)})}), 2, 1); }, "X needs at least 2 rows"},
        {"empty rows", [] { return read_matrix("X", list({list({}), list({})}), 1, 1); }, "X needs at least 1 columns"},
        {"flat list", [] { return read_matrix("X", list({I(1), I(2)}), 1, 1); }, "X needs at least 1 columns"},
        {"a later row that is not a list", [] { return read_matrix("X", list({list({I(1)}), I(2)}), 1, 1); },
         "X needs at least 1 columns"},
        {"too few columns", [] { return read_matrix("X", list({list({I(1)}), list({I(2)})}), 1, 2); },
         "X needs at least 2 columns"},
        {"ragged", [] { return read_matrix("X", list({list({I(1), I(2)}), list({I(3)})}), 1, 1); }, "X must be rectangular"},
        {"NaN entry", [] { return read_matrix("X", list({list({I(1), I(2)}), list({I(3), F(kNaN)})}), 1, 1); },
         "every entry of X must be a finite number"},
        {"bool entry", [] { return read_matrix("X", list({list({B(true), I(1)})}), 1, 1); },
         "every entry of X must be a finite number"},
        {"rectangle before entries", [] { return read_matrix("X", list({list({F(kNaN), I(2)}), list({I(3)})}), 1, 1); },
         "X must be rectangular"},

        {"cluster labels",
         [] { return read_cluster_labels(list({list({I(1)}), list({I(2)}), list({I(3)})}), list({I(0), I(1), F(0.0)})); }, nullptr,
         "([[1.0], [2.0], [3.0]], [0, 1, 0])"},
        {"one label short",
         [] { return read_cluster_labels(list({list({I(1)}), list({I(2)}), list({I(3)})}), list({I(0), I(1)})); },
         "labels needs one label per row of X"},
        {"X first", [] { return read_cluster_labels(list({}), list({})); }, "X needs at least 1 rows"},
        {"no labels", [] { return read_cluster_labels(list({list({I(1)})}), list({})); }, "labels needs at least 1 labels"},

        {"counts", [] { return status_call(read_confusion_counts(I(5), I(0), B(true), big("100000000000000000000"))); },
         nullptr},
        {"negative FN", [] { return status_call(read_confusion_counts(I(5), I(0), I(-1), I(3))); },
         "FN must be a whole number >= 0"},
        {"FP before FN", [] { return status_call(read_confusion_counts(I(5), I(-2), I(-1), I(3))); },
         "FP must be a whole number >= 0"},
        {"a float count", [] { return status_call(read_confusion_counts(F(3.0), I(0), I(0), I(0))); },
         "TP must be a whole number >= 0"},
        {"a text count", [] { return status_call(read_confusion_counts(I(1), I(1), I(1), S("2"))); },
         "TN must be a whole number >= 0"},

        {"distribution", [] { return read_distribution("p", list({F(0.5), F(0.5)})); }, nullptr, "[0.5, 0.5]"},
        {"within 1e-9 of 1", [] { return read_distribution("p", list({F(0.5), F(0.5 + 1e-10)})); }, nullptr,
         "[0.5, 0.5000000001]"},
        {"sums to 1.1", [] { return read_distribution("p", list({F(0.5), F(0.6)})); }, "p must sum to 1"},
        {"a zero probability", [] { return read_distribution("p", list({F(1.0), F(0.0)})); },
         "every probability in p must be positive"},
        {"a negative probability", [] { return read_distribution("p", list({F(-0.5), F(1.5)})); },
         "every probability in p must be positive"},
        {"one probability", [] { return read_distribution("p", list({F(1.0)})); }, "p needs at least 2 values"},
        // The exact sum leaves the double range: no defect, just not a distribution.
        {"a sum that overflows", [] { return read_distribution("p", list({F(1e308), F(1e308)})); }, "p must sum to 1"},

        {"relevance", [] { return read_relevance_vector("rel", list({I(1), I(0), I(1)})); }, nullptr, "[1, 0, 1]"},
        {"a 2", [] { return read_relevance_vector("rel", list({I(1), I(0), I(2)})); },
         "every relevance in rel must be 0 or 1"},
        {"empty, literal plural", [] { return read_relevance_vector("rel", list({})); }, "rel needs at least 1 labels"},
        {"a half", [] { return read_relevance_vector("rel", list({I(1), F(0.5)})); },
         "every label in rel must be a whole number"},
    });
}

// The positivity test compares every probability before it decides, so a
// zero at the front costs as many counted comparisons as one at the end; the
// length test and the sum's subtraction and bound test count one step each.
TEST(MatrixReaders, DistributionComparesEveryProbabilityBeforeRejecting) {
    // steps is the expected rise of zv::work_counter() across one read_distribution call.
    struct Case {
        const char* label;
        RuntimeValue values;
        std::uint64_t steps;
        const char* rejection;
    };
    // Worked counts: a rejected row of n values costs 1 for the length test plus n comparisons,
    // wherever the bad value stands. The accepted [0.25, 0.75] costs 1 + 2 comparisons + 2 for the
    // sum's subtraction and bound test, 5 in all.
    const Case cases[] = {
        {"zero first of three", list({F(0.0), F(0.5), F(0.5)}), 1 + 3, "every probability in p must be positive"},
        {"zero last of three", list({F(0.5), F(0.5), F(0.0)}), 1 + 3, "every probability in p must be positive"},
        {"negative second of four", list({F(0.5), F(-0.5), F(0.5), F(0.5)}), 1 + 4, "every probability in p must be positive"},
        {"a distribution", list({F(0.25), F(0.75)}), 1 + 2 + 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Only read_distribution runs between the two counter reads, so the difference is that
        // call's own work.
        const std::uint64_t before = zv::work_counter();
        const zv::Result<RuntimeValue> outcome = read_distribution("p", c.values);
        // Checked for accepted and rejected rows alike: stopping early at a leading zero would
        // show up here as fewer steps.
        EXPECT_EQ(zv::work_counter() - before, c.steps);
        if (c.rejection == nullptr) {
            EXPECT_TRUE(outcome.has_value());
        } else {
            // Asserted first so that error() is only read from a failed outcome.
            ASSERT_FALSE(outcome.has_value());
            EXPECT_EQ(outcome.error().message, c.rejection);
        }
    }
}

// Failures of the runtime operations a reader calls are passed up as they
// are: they are defects of the caller, never rejections.
TEST(SharedReaders, RuntimeFailuresPassUpUnchanged) {
    // A 1 followed by 400 zeros, far past the largest double, so converting it to a double fails
    // instead of producing a value.
    const RuntimeValue beyond_doubles = big(("1" + std::string(400, '0')).c_str());
    // Each outcome is computed while the array is built, before the loop, so the label only names
    // the row at check time.
    struct Case {
        const char* label;
        zv::Result<RuntimeValue> outcome;
        zv::ErrorKind kind;
    };
    // A length of an int fails as Type, an infinite double to fraction as Overflow, and a list
    // where require_common_length expects a dict as Unsupported; none of these is a Value
    // rejection.
    const Case cases[] = {
        {"a big integer beyond doubles", status_call(require_finite("n", beyond_doubles)), zv::ErrorKind::Overflow},
        {"a length of a number", status_call(require_same_length(I(5), list({I(1)}), "a", "b")), zv::ErrorKind::Type},
        {"an infinite double as a fraction", to_fraction(F(kInf)), zv::ErrorKind::Overflow},
        {"common length of a list", require_common_length(list({I(1)})), zv::ErrorKind::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the kind is compared; the messages come from the runtime operations and are not
        // pinned here.
        ASSERT_FALSE(c.outcome.has_value());
        EXPECT_EQ(c.outcome.error().kind, c.kind);
    }
}

// Checks that read_matrix and read_number_vector build new lists instead of converting their input
// in place.
TEST(SharedReaders, LeaveTheirArgumentsUnchanged) {
    const RuntimeValue rows = list({list({I(1), I(2)}), list({I(3), I(4)})});
    // The Result is dereferenced directly because these rows must be accepted; the input holds
    // ints, while the result holds floats.
    const RuntimeValue matrix = *read_matrix("X", rows, 1, 1);
    EXPECT_EQ(zv::value_repr(rows), "[[1, 2], [3, 4]]");
    // New lists at every level: changing the result does not reach the input.
    matrix.list_cell().items[0].list_cell().items[0] = F(9.0);
    EXPECT_EQ(zv::value_repr(rows), "[[1, 2], [3, 4]]");

    const RuntimeValue vector = list({I(1), I(2)});
    const RuntimeValue floats = *read_number_vector("v", vector, 1);
    // value_is compares identity, so the float list must be a new object even though it has the
    // same length.
    EXPECT_FALSE(zv::value_is(vector, floats));
    EXPECT_EQ(zv::value_repr(vector), "[1, 2]");
}

// range_list(step, start, stop) yields Int values from start, moving by step and stopping before
// stop is reached or passed. A step of 0 and a start already past stop both give an empty list.
TEST(RangeList, CountsFromStartTowardStop) {
    struct Case {
        std::int64_t step, start, stop;
        std::vector<std::int64_t> expected;
    };
    // Worked rows: step 2 from 1 toward 6 gives 1, 3, 5, because the next value, 7, would pass 6.
    // Step -2 from 5 toward 0 gives 5, 3, 1.
    const Case cases[] = {
        {1, 0, 0, {}},
        {1, 0, 3, {0, 1, 2}},
        {2, 1, 6, {1, 3, 5}},
        {-2, 5, 0, {5, 3, 1}},
        {0, 0, 5, {}},
        {1, 3, 0, {}},
        // The next value would leave the 64-bit range: the list ends instead.
        {2, kMaxInt - 1, kMaxInt, {kMaxInt - 1}},
        {-3, std::numeric_limits<std::int64_t>::min() + 1, std::numeric_limits<std::int64_t>::min(),
         {std::numeric_limits<std::int64_t>::min() + 1}},
    };
    for (const Case& c : cases) {
        // These rows have no label, so the trace prints the step, start and stop.
        SCOPED_TRACE(testing::Message() << c.step << " " << c.start << " " << c.stop);
        std::vector<std::int64_t> got;
        for (const RuntimeValue& value : orbista::range_list(c.step, c.start, c.stop)) {
            // The kind is asserted before as_int is read; a value of another kind ends the case
            // there.
            ASSERT_TRUE(value.is(zv::ValueKind::Int));
            got.push_back(value.as_int());
        }
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace

}  // namespace shared_readers_test
