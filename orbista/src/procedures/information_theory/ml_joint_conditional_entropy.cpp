// Entropies of a joint probability table P (X on the rows, Y on the columns):
// H(X, Y), H(X), H(Y), both conditional entropies as differences in nats, and
// the mutual information summed directly over the non-zero cells.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_joint_conditional_entropy_impl {

// -fsum(x log x) over the entries above 0, as distribution_entropy takes it
// on Floats; nothing on an fsum error. Counts the entries above 0.
std::optional<double> joint_entropy_nats(std::span<const double> xs, std::vector<double>& terms,
                                         std::uint64_t& positives) {
    terms.clear();
    for (const double x : xs) {
        if (!(0.0 < x)) continue;
        ++positives;
        terms.push_back(x * std::log(x));
    }
    const zv::Result<double> sum = exact_sum(terms);
    if (!sum) return std::nullopt;
    return -*sum;
}

// The six values on the doubles of the table, each step the runtime's float
// operation in its order and each sum fsum's; nothing where the runtime's
// road would reject the table or fail (a negative entry, a total away from 1,
// marginals that multiply to 0, an fsum error), so that it reports that
// itself. `steps` receives the runtime's count: a test per entry, the total's
// difference and comparison, a test per entry and a product per positive
// entry for each of the three entropies, four steps per positive cell and a
// test per cell for the mutual information, and eight conversions at the end.
std::optional<RuntimeValue> joint_entropies_on_doubles(const std::vector<std::vector<double>>& rows,
                                                       std::span<const double> cells, double divisor,
                                                       std::uint64_t& steps) {
    for (const double cell : cells) {
        if (!(0.0 <= cell)) return std::nullopt;
    }
    const zv::Result<double> total = exact_sum(cells);
    if (!total || !(std::fabs(*total - 1.0) <= 1e-9)) return std::nullopt;

    const std::size_t columns = rows.front().size();
    std::vector<double> p_x;
    p_x.reserve(rows.size());
    for (const std::vector<double>& row : rows) {
        const zv::Result<double> sum = exact_sum(row);
        if (!sum) return std::nullopt;
        p_x.push_back(*sum);
    }
    std::vector<double> p_y;
    p_y.reserve(columns);
    std::vector<double> terms;
    terms.reserve(cells.size() > rows.size() ? cells.size() : rows.size());
    for (std::size_t j = 0; j < columns; ++j) {
        terms.clear();
        for (const std::vector<double>& row : rows) terms.push_back(row[j]);
        const zv::Result<double> sum = exact_sum(terms);
        if (!sum) return std::nullopt;
        p_y.push_back(*sum);
    }

    std::uint64_t positives = 0;
    const std::optional<double> h_xy = joint_entropy_nats(cells, terms, positives);
    const std::uint64_t positive_cells = positives;
    const std::optional<double> h_x = h_xy ? joint_entropy_nats(p_x, terms, positives) : std::nullopt;
    const std::optional<double> h_y = h_x ? joint_entropy_nats(p_y, terms, positives) : std::nullopt;
    if (!h_y) return std::nullopt;

    terms.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const double cell = rows[i][j];
            if (!(0.0 < cell)) continue;
            const double marginals = p_x[i] * p_y[j];
            if (!(0.0 < marginals)) return std::nullopt;
            const double ratio = cell / marginals;
            if (!(ratio > 0.0)) return std::nullopt;
            terms.push_back(cell * std::log(ratio));
        }
    }
    const zv::Result<double> information = exact_sum(terms);
    if (!information) return std::nullopt;

    const std::uint64_t n = cells.size();
    steps = 3 * n + 2 + positives + rows.size() + columns + 4 * positive_cells + 8;
    return shortcuts::named_dict({
        {"H_XY", zv::float_value(*h_xy / divisor)},
        {"H_X", zv::float_value(*h_x / divisor)},
        {"H_Y", zv::float_value(*h_y / divisor)},
        {"H_Y_given_X", zv::float_value((*h_xy - *h_x) / divisor)},
        {"H_X_given_Y", zv::float_value((*h_xy - *h_y) / divisor)},
        {"mutual_information", zv::float_value(*information / divisor)},
    });
}

}  // namespace ml_joint_conditional_entropy_impl

// Inputs in declared order: P, unit. Gives {"H_XY", "H_X", "H_Y", "H_Y_given_X", "H_X_given_Y", "mutual_information"}
// finished, or a rejection.
Result<RuntimeValue> ml_joint_conditional_entropy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue table = TRY(read_matrix("P", args[0], 1, 1));
    // The reader gives Floats: the double road first, with the unit's divisor
    // looked up ahead (a unit that fails it leaves the error to the runtime's
    // road, which looks it up after the table's checks).
    if (const Result<RuntimeValue> unit_divisor = log_in_unit(args[1])) {
        std::vector<std::vector<double>> float_rows;
        std::vector<double> float_cells;
        for (const RuntimeValue& row : table.list_cell().items) {
            float_rows.push_back(shortcuts::floats_of(row));
            float_cells.insert(float_cells.end(), float_rows.back().begin(), float_rows.back().end());
        }
        std::uint64_t steps = 0;
        if (std::optional<RuntimeValue> values = ml_joint_conditional_entropy_impl::joint_entropies_on_doubles(
                float_rows, float_cells, unit_divisor->as_float(), steps)) {
            TRY_STATUS(zv::work_steps(steps));
            return finalise_outputs(*values);
        }
    }
    std::vector<std::vector<RuntimeValue>> rows;
    std::vector<RuntimeValue> cells;
    for (const RuntimeValue& row : shortcuts::items_of(table)) {
        rows.push_back(shortcuts::items_of(row));
        for (const RuntimeValue& cell : rows.back()) cells.push_back(cell);
    }

    const RuntimeValue zero = zv::int_value(0);
    bool non_negative = true;
    for (const RuntimeValue& cell : cells) {
        if (!TRY(zv::value_le(zero, cell))) {
            non_negative = false;
            break;
        }
    }
    TRY_STATUS(ensure(non_negative, "joint probabilities must be >= 0"));
    const char* const bad_total = "the joint probabilities must sum to 1";
    auto total = zv::value_fsum(zv::list_value(cells));
    // Entries whose partial sums leave the double range cannot sum to 1: the
    // same rejection, not a defect.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, bad_total));
    const RuntimeValue miss = TRY(zv::value_abs(TRY(zv::value_sub(TRY(std::move(total)), zv::int_value(1)))));
    TRY_STATUS(ensure(TRY(zv::value_le(miss, zv::float_value(1e-9))), bad_total));

    const std::size_t columns = rows.front().size();
    std::vector<RuntimeValue> p_x;
    p_x.reserve(rows.size());
    for (const auto& row : rows) p_x.push_back(TRY(zv::value_fsum(zv::list_value(row))));
    std::vector<RuntimeValue> p_y;
    p_y.reserve(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        p_y.push_back(TRY(zv::value_fsum(zv::list_value(shortcuts::column_of(rows, j)))));
    }
    const RuntimeValue divisor = TRY(log_in_unit(args[1]));

    const RuntimeValue h_xy = TRY(distribution_entropy(zv::list_value(cells)));
    const RuntimeValue h_x = TRY(distribution_entropy(zv::list_value(p_x)));
    const RuntimeValue h_y = TRY(distribution_entropy(zv::list_value(p_y)));

    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const RuntimeValue& cell = rows[i][j];
            if (!TRY(zv::value_lt(zero, cell))) continue;
            // The product of the marginals first, then one quotient.
            const RuntimeValue marginals = TRY(zv::value_mul(p_x[i], p_y[j]));
            // Marginals near the smallest doubles can multiply to zero; that
            // table is refused rather than divided by zero.
            TRY_STATUS(ensure(TRY(zv::value_lt(zero, marginals)),
                              "the marginal probabilities of a cell are too small to multiply"));
            const RuntimeValue ratio_log = TRY(zv::math_call("log", TRY(zv::value_truediv(cell, marginals))));
            terms.push_back(TRY(zv::value_mul(cell, ratio_log)));
        }
    }
    const RuntimeValue information = TRY(zv::value_fsum(zv::list_value(std::move(terms))));

    auto in_unit = [&divisor](const RuntimeValue& nats) { return zv::value_truediv(nats, divisor); };
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue joint = TRY(in_unit(h_xy));
    RuntimeValue marginal_x = TRY(in_unit(h_x));
    RuntimeValue marginal_y = TRY(in_unit(h_y));
    RuntimeValue y_given_x = TRY(in_unit(TRY(zv::value_sub(h_xy, h_x))));
    RuntimeValue x_given_y = TRY(in_unit(TRY(zv::value_sub(h_xy, h_y))));
    RuntimeValue mutual = TRY(in_unit(information));
    return finalise_outputs(shortcuts::named_dict({
        {"H_XY", std::move(joint)},
        {"H_X", std::move(marginal_x)},
        {"H_Y", std::move(marginal_y)},
        {"H_Y_given_X", std::move(y_given_x)},
        {"H_X_given_Y", std::move(x_given_y)},
        {"mutual_information", std::move(mutual)},
    }));
}

DispatchEntry ml_joint_conditional_entropy_entry() {
    return {.key = "ml_joint_conditional_entropy", .computation = &ml_joint_conditional_entropy, .inputs = {"P", "unit"}};
}

}  // namespace orbista
