// The shared kernels of the clustering and information procedures called
// directly: contingency tables, table information, labelling and distribution
// entropies, units of information, the divergence function, the Jacobi
// eigen-decomposition and the component order and sign rules. Expected values
// come from the stated worked examples and from plain Python over the same
// operations.
#include "support/number_lists.hpp"

#include <orbista/procedures/clustering_metrics/contingency.hpp>
#include <orbista/procedures/dimensionality_reduction/jacobi_eigen.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/sort.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/value_call.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace information_kernels_test {

namespace {

using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::rows;

std::string repr(const zv::Result<RuntimeValue>& value) {
    if (!value) return "error: " + zv::format_runtime_error(value.error());
    return zv::value_repr(*value);
}

double as_double(const zv::Result<RuntimeValue>& value) {
    EXPECT_TRUE(value.has_value());
    EXPECT_TRUE(value && value->is(zv::ValueKind::Float));
    return value && value->is(zv::ValueKind::Float) ? value->as_float() : std::nan("");
}

TEST(ContingencyKernels, TablesFollowTheAscendingLabelOrder) {
    struct Case {
        RuntimeValue a, b;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {ints({2, 0, 2, 1}), ints({7, 3, 3, 7}), "[[1, 0], [0, 1], [1, 1]]"},
        // Negative labels sort first; labels need not be contiguous.
        {ints({-5, 10, -5, 3}), ints({0, 0, 1, 1}), "[[1, 1], [0, 1], [1, 0]]"},
        // 1 and 1.0 are one class.
        {zv::list_value({zv::int_value(1), zv::float_value(1.0), zv::int_value(2)}), ints({4, 4, 4}), "[[2], [1]]"},
        // Pairs stop at the shorter labelling.
        {ints({0, 1, 1}), ints({5, 6}), "[[1, 0], [0, 1]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(repr(orbista::contingency_table(c.a, c.b)), c.expected);
}

TEST(ContingencyKernels, TableInformationSkipsZeroCells) {
    const double ln2 = std::log(2.0);
    EXPECT_DOUBLE_EQ(as_double(orbista::table_information(zv::list_value({ints({2, 0}), ints({0, 2})}), zv::int_value(4))), ln2);
    // Every ratio is exactly 1: the information is exactly zero.
    const auto independent = orbista::table_information(zv::list_value({ints({1, 1}), ints({1, 1})}), zv::int_value(4));
    EXPECT_EQ(repr(independent), "0.0");
    // No row: the first row cannot be read.
    const auto empty = orbista::table_information(zv::list_value({}), zv::int_value(0));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, zv::ErrorKind::Index);
}

TEST(ContingencyKernels, LabellingEntropyOfClassSizes) {
    EXPECT_EQ(as_double(orbista::labelling_entropy(ints({2, 2, 2}))), 1.0986122886681096);
    // The zero size is left out: the entropy of (0.75, 0.25).
    EXPECT_EQ(as_double(orbista::labelling_entropy(ints({3, 0, 1}))), 0.5623351446188083);
    // One class, or none, gives a negative zero.
    for (const RuntimeValue& sizes : {ints({5}), ints({}), ints({0, 0})}) {
        const double h = as_double(orbista::labelling_entropy(sizes));
        EXPECT_EQ(h, 0.0);
        EXPECT_TRUE(std::signbit(h));
    }
    EXPECT_EQ(repr(orbista::first_appearance_counts(ints({3, 1, 3, 3, 2, 1}))), "[3, 2, 1]");
}

TEST(InformationUnits, DivisorsOfTheThreeUnits) {
    EXPECT_EQ(as_double(orbista::log_in_unit(zv::str_value("nats"))), 1.0);
    EXPECT_EQ(as_double(orbista::log_in_unit(zv::str_value("bits"))), std::log(2.0));
    EXPECT_EQ(as_double(orbista::log_in_unit(zv::str_value("bans"))), 2.302585092994046);
    // Case matters; another text is the dict's Key error, not a rejection.
    const auto other = orbista::log_in_unit(zv::str_value("Bits"));
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(other.error().kind, zv::ErrorKind::Key);
    EXPECT_EQ(other.error().message, "'Bits'");
}

TEST(InformationUnits, DistributionEntropyTreatsZeroLogZeroAsZero) {
    const double ln2 = std::log(2.0);
    EXPECT_EQ(as_double(orbista::distribution_entropy(floats({0.5, 0.25, 0.25}))), 1.0397207708399179);
    EXPECT_EQ(as_double(orbista::distribution_entropy(floats({0.5, 0.25, 0.25}))) / ln2, 1.5);
    EXPECT_EQ(as_double(orbista::distribution_entropy(floats({0.5, 0.5}))) / ln2, 1.0);
    // Zero and negative entries give no term.
    EXPECT_EQ(as_double(orbista::distribution_entropy(floats({0.5, -0.25, 0.5, 0.0}))) / ln2, 1.0);
    for (const RuntimeValue& p : {floats({0.0, 1.0}), floats({1.0}), floats({})}) {
        const double h = as_double(orbista::distribution_entropy(p));
        EXPECT_EQ(h, 0.0);
        EXPECT_TRUE(std::signbit(h));
    }
    // An element that cannot be compared with 0 is the comparison's error.
    const auto text = orbista::distribution_entropy(zv::list_value({zv::str_value("a")}));
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().kind, zv::ErrorKind::Type);
}

TEST(InformationUnits, KlFunctionDividesByItsCapturedUnit) {
    const RuntimeValue bits = *orbista::log_in_unit(zv::str_value("bits"));
    const RuntimeValue kl = orbista::make_kl_in_unit(bits);
    const std::array<RuntimeValue, 2> pq{floats({0.5, 0.5}), floats({0.9, 0.1})};
    EXPECT_EQ(as_double(zv::value_call(kl, pq)), 0.7369655941662062);
    const std::array<RuntimeValue, 2> same{floats({0.2, 0.8}), floats({0.2, 0.8})};
    EXPECT_EQ(repr(zv::value_call(kl, same)), "0.0");
    // Only as many pairs as the shorter argument has.
    const std::array<RuntimeValue, 2> longer{floats({0.5, 0.5, 0.7}), floats({0.9, 0.1})};
    EXPECT_EQ(as_double(zv::value_call(kl, longer)), 0.7369655941662062);
    // Zero entries are the runtime's errors, passed on.
    const std::array<RuntimeValue, 2> zero_x{floats({0.0, 1.0}), floats({0.5, 0.5})};
    const auto domain = zv::value_call(kl, zero_x);
    ASSERT_FALSE(domain.has_value());
    EXPECT_EQ(domain.error().message, "math domain error");
    const std::array<RuntimeValue, 2> zero_y{floats({0.5, 0.5}), floats({1.0, 0.0})};
    const auto division = zv::value_call(kl, zero_y);
    ASSERT_FALSE(division.has_value());
    EXPECT_EQ(division.error().kind, zv::ErrorKind::ZeroDivision);
    // A missing argument is None, which zip cannot iterate.
    const std::array<RuntimeValue, 1> one{floats({0.5, 0.5})};
    const auto missing = zv::value_call(kl, one);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, zv::ErrorKind::Type);
}

TEST(JacobiEigen, DecomposesSymmetricMatrices) {
    struct Case {
        const char* label;
        RuntimeValue matrix;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Already diagonal: returned at once, eigenvalues unsorted.
        {"diagonal", rows({{4.0, 0.0}, {0.0, 9.0}}), "([4.0, 9.0], [[1.0, 0.0], [0.0, 1.0]])"},
        // Ints stay Ints until a rotation rewrites them.
        {"integer diagonal", zv::list_value({ints({4, 0}), ints({0, 9})}), "([4, 9], [[1.0, 0.0], [0.0, 1.0]])"},
        // The bound underflows to 0.0, and 0.0 <= 0.0.
        {"zero", rows({{0.0, 0.0}, {0.0, 0.0}}), "([0.0, 0.0], [[1.0, 0.0], [0.0, 1.0]])"},
        {"one by one", rows({{5.0}}), "([5.0], [[1.0]])"},
        {"empty", zv::list_value({}), "([], [])"},
        // theta = 0.0: t = 1, c = s = 1/sqrt(2); eigenvalues 1 - 2^-52 and 3 - 2^-51.
        {"theta zero", rows({{2.0, 1.0}, {1.0, 2.0}}),
         "([0.9999999999999998, 2.9999999999999996], [[0.7071067811865475, 0.7071067811865475], "
         "[-0.7071067811865475, 0.7071067811865475]])"},
        // theta = -0.0 takes its sign: t = -1.
        {"theta negative zero", rows({{2.0, -1.0}, {-1.0, 2.0}}),
         "([0.9999999999999998, 2.9999999999999996], [[0.7071067811865475, -0.7071067811865475], "
         "[0.7071067811865475, 0.7071067811865475]])"},
        // A covariance that runs all 100 sweeps.
        {"three by three", rows({{2.5, 3.0, 1.5}, {3.0, 4.3, 2.35}, {1.5, 2.35, 3.7}}),
         "([0.2500000000000002, 8.237976871099429, 2.012023128900569], "
         "[[0.774825941606795, 0.4982829776810479, -0.3890486272517259], "
         "[-0.6258209528362575, 0.6916159193370393, -0.3605766979585636], "
         "[0.08940299326232254, 0.5228589621235259, 0.8477178838050112]])"},
    };
    for (const Case& c : cases) EXPECT_EQ(repr(orbista::jacobi_eigen(c.matrix)), c.expected) << c.label;
}

// A matrix of small Ints takes the runtime's operations value by value (each
// Int is exact as a double, so every result is the same double), a matrix of
// Floats the same operations on plain doubles: the two must agree bit for
// bit, and count the same work steps.
TEST(JacobiEigen, FloatsTakeTheSameOperationsAndStepsAsRuntimeValues) {
    std::vector<std::vector<std::vector<double>>> matrices = {
        {{2, 1}, {1, 2}},
        {{4, -3}, {-3, 1}},
        {{50, 60, 30}, {60, 86, 47}, {30, 47, 74}},
        {{5, 0, 2}, {0, 3, 0}, {2, 0, 7}},
        {{9, 1, 0, -2}, {1, 4, 3, 0}, {0, 3, 6, 1}, {-2, 0, 1, 8}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1, 1, 1}, {1, 1, 3, 1, 1, 1, 1, 1}, {1, 1, 1, 4, 1, 1, 1, 1},
         {1, 1, 1, 1, 5, 1, 1, 1}, {1, 1, 1, 1, 1, 6, 1, 1}, {1, 1, 1, 1, 1, 1, 7, 1}, {1, 1, 1, 1, 1, 1, 1, 8}},
    };
    // And symmetric matrices of every order up to 8 from a fixed sequence.
    std::uint32_t seed = 12345;
    for (std::size_t order = 2; order <= 8; ++order) {
        for (int copy = 0; copy < 6; ++copy) {
            std::vector<std::vector<double>> m(order, std::vector<double>(order, 0.0));
            for (std::size_t i = 0; i < order; ++i) {
                for (std::size_t j = i; j < order; ++j) {
                    seed = seed * 1103515245u + 12345u;
                    m[i][j] = m[j][i] = static_cast<double>(static_cast<int>((seed >> 16) % 19) - 9);
                }
            }
            matrices.push_back(m);
        }
    }
    // Bit patterns, so that a zero's sign counts too.
    auto as_doubles = [](const RuntimeValue& list) {
        std::vector<std::uint64_t> out;
        for (const RuntimeValue& x : list.list_cell().items)
            out.push_back(std::bit_cast<std::uint64_t>(zv::value_to_float(x).value()));
        return out;
    };
    for (const auto& matrix : matrices) {
        SCOPED_TRACE(matrix.size());
        std::vector<RuntimeValue> float_rows;
        std::vector<RuntimeValue> int_rows;
        for (const auto& row : matrix) {
            float_rows.push_back(floats(row));
            std::vector<std::int64_t> whole(row.begin(), row.end());
            int_rows.push_back(ints(whole));
        }
        const std::uint64_t start = zv::work_counter();
        const auto plain = orbista::jacobi_eigen(zv::list_value(float_rows));
        const std::uint64_t plain_steps = zv::work_counter() - start;
        const auto general = orbista::jacobi_eigen(zv::list_value(int_rows));
        const std::uint64_t general_steps = zv::work_counter() - start - plain_steps;
        ASSERT_TRUE(plain.has_value() && general.has_value());
        EXPECT_EQ(plain_steps, general_steps);
        const auto& p = plain->tuple_cell().items;
        const auto& g = general->tuple_cell().items;
        EXPECT_EQ(as_doubles(p[0]), as_doubles(g[0]));
        for (std::size_t i = 0; i < matrix.size(); ++i)
            EXPECT_EQ(as_doubles(p[1].list_cell().items[i]), as_doubles(g[1].list_cell().items[i]));

        // The decomposition without runtime values: the same bits and steps.
        std::vector<double> entries;
        for (const auto& row : matrix) entries.insert(entries.end(), row.begin(), row.end());
        const std::uint64_t native_start = zv::work_counter();
        const auto native = orbista::jacobi_eigen_of_doubles(entries, matrix.size());
        EXPECT_EQ(zv::work_counter() - native_start, general_steps);
        ASSERT_TRUE(native.has_value() && native->has_value());
        for (std::size_t i = 0; i < matrix.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>((*native)->eigenvalues[i]), as_doubles(g[0])[i]);
            for (std::size_t j = 0; j < matrix.size(); ++j)
                EXPECT_EQ(std::bit_cast<std::uint64_t>((*native)->vectors[i * matrix.size() + j]),
                          as_doubles(g[1].list_cell().items[i])[j]);
        }
    }
}

// A work limit stops the decomposition with the runtime's error.
TEST(JacobiEigen, StopsAtTheWorkLimit) {
    for (const RuntimeValue& matrix : {rows({{50, 60, 30}, {60, 86, 47}, {30, 47, 74}}),
                                       zv::list_value({ints({50, 60, 30}), ints({60, 86, 47}), ints({30, 47, 74})})}) {
        zv::set_work_limit(zv::work_counter() + 500);
        const auto result = orbista::jacobi_eigen(matrix);
        zv::set_work_limit(std::numeric_limits<std::uint64_t>::max());
        (void)zv::take_work_limit_hit();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Unsupported);
    }
}

TEST(JacobiEigen, LeavesItsArgumentAndReportsRuntimeErrors) {
    const RuntimeValue input = rows({{2.0, 1.0}, {1.0, 2.0}});
    ASSERT_TRUE(orbista::jacobi_eigen(input).has_value());
    EXPECT_EQ(zv::value_repr(input), "[[2.0, 1.0], [1.0, 2.0]]");

    struct Case {
        const char* label;
        RuntimeValue matrix;
        zv::ErrorKind kind;
    };
    const std::vector<Case> cases = {
        {"no length", zv::float_value(1.0), zv::ErrorKind::Type},
        {"short row", zv::list_value({floats({1.0, 2.0}), floats({3.0})}), zv::ErrorKind::Index},
        // The stop test squares every entry.
        {"square beyond the double range", rows({{1e200, 1.0}, {1.0, 1.0}}), zv::ErrorKind::Overflow},
    };
    for (const Case& c : cases) {
        const auto result = orbista::jacobi_eigen(c.matrix);
        ASSERT_FALSE(result.has_value()) << c.label;
        EXPECT_EQ(result.error().kind, c.kind) << c.label;
    }
}

TEST(ComponentOrder, SortsByDescendingEigenvalueWithStableTies) {
    const RuntimeValue order = *zv::value_sorted_by_key(ints({0, 1, 2}), orbista::component_order_key(floats({1.0, 3.0, 3.0})), false);
    EXPECT_EQ(zv::value_repr(order), "[1, 2, 0]");
    // Called without an index the key gives None.
    EXPECT_EQ(repr(zv::value_call(orbista::component_order_key(floats({1.0})), {})), "None");
}

TEST(ComponentOrder, OrientsByTheLargestMagnitudeEntry) {
    struct Case {
        RuntimeValue v;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {floats({-0.6, 0.8}), "[-0.6, 0.8]"},
        {floats({0.6, -0.8}), "[-0.6, 0.8]"},
        // A tie in magnitude: the lowest index decides.
        {floats({-0.5, 0.5}), "[0.5, -0.5]"},
        {floats({0.0, 0.0}), "[0.0, 0.0]"},
        // A zero entry of a negated vector becomes -0.0.
        {floats({0.0, -1.0}), "[-0.0, 1.0]"},
    };
    for (const Case& c : cases) EXPECT_EQ(repr(orbista::orient_component(c.v)), c.expected);
    // The result is a new list.
    const RuntimeValue v = floats({0.6, 0.8});
    const RuntimeValue oriented = *orbista::orient_component(v);
    EXPECT_FALSE(zv::value_is(v, oriented));
    const auto empty = orbista::orient_component(zv::list_value({}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, zv::ErrorKind::Value);
}

}  // namespace

}  // namespace information_kernels_test
