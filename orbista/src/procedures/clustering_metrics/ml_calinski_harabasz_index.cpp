// The Calinski-Harabasz index (B / W)·(n − K)/(K − 1) with the between-cluster
// dispersion B = Σ n_k ‖c_k − μ‖² and the within-cluster dispersion
// W = Σ ‖x − c_k‖², in exact rational arithmetic on the input doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_calinski_harabasz_index_impl {

// Σ_j (a_j − b_j)², exact.
Result<RuntimeValue> calinski_harabasz_squared_gap(const std::vector<RuntimeValue>& a,
                                                   const std::vector<RuntimeValue>& b) {
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> squares;
    squares.reserve(a.size());
    for (std::size_t j = 0; j < a.size() && j < b.size(); ++j)
        squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(a[j], b[j])), two)));
    return zv::value_sum(zv::list_value(std::move(squares)));
}

// The column means of the rows, exact: Σ rows[j] / count.
Result<std::vector<RuntimeValue>> calinski_harabasz_means(const std::vector<const std::vector<RuntimeValue>*>& rows,
                                                          std::size_t d) {
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(rows.size()));
    std::vector<RuntimeValue> means;
    means.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(rows.size());
        for (const auto* row : rows) column.push_back((*row)[j]);
        means.push_back(TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(column)))), count)));
    }
    return means;
}

}  // namespace ml_calinski_harabasz_index_impl

// Inputs in declared order: X, labels. Gives {"calinski_harabasz", "between", "within"} finished, or a
// rejection.
Result<RuntimeValue> ml_calinski_harabasz_index(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(read.tuple_cell().items[0]);
    const RuntimeValue& labels = read.tuple_cell().items[1];
    const std::vector<RuntimeValue> label_items = shortcuts::items_of(labels);
    const std::size_t n = rows.size();
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    const std::vector<RuntimeValue> clusters =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(labels)), false)));
    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(clusters.size()));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(n_value, zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the Calinski-Harabasz index needs between 2 and n - 1 clusters"));

    std::vector<std::vector<RuntimeValue>> exact;
    exact.reserve(n);
    for (const RuntimeValue& row : rows) exact.push_back(TRY(shortcuts::exact_items(row)));
    const std::size_t d = exact.front().size();
    std::vector<const std::vector<RuntimeValue>*> all_rows;
    all_rows.reserve(n);
    for (const auto& row : exact) all_rows.push_back(&row);
    const std::vector<RuntimeValue> overall =
        TRY(ml_calinski_harabasz_index_impl::calinski_harabasz_means(all_rows, d));

    RuntimeValue between = TRY(zv::value_fraction(zv::int_value(0)));
    RuntimeValue within = TRY(zv::value_fraction(zv::int_value(0)));
    for (const RuntimeValue& cluster : clusters) {
        std::vector<const std::vector<RuntimeValue>*> members;
        for (std::size_t i = 0; i < n; ++i)
            if (zv::values_equal(label_items[i], cluster)) members.push_back(&exact[i]);
        const RuntimeValue size = zv::int_value(static_cast<std::int64_t>(members.size()));
        const std::vector<RuntimeValue> centroid =
            TRY(ml_calinski_harabasz_index_impl::calinski_harabasz_means(members, d));
        between = TRY(zv::value_add(
            between, TRY(zv::value_mul(size, TRY(ml_calinski_harabasz_index_impl::calinski_harabasz_squared_gap(
                                                 centroid, overall))))));
        std::vector<RuntimeValue> spreads;
        spreads.reserve(members.size());
        for (const auto* member : members)
            spreads.push_back(TRY(ml_calinski_harabasz_index_impl::calinski_harabasz_squared_gap(*member, centroid)));
        within = TRY(zv::value_add(within, TRY(zv::value_sum(zv::list_value(std::move(spreads))))));
    }
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), within)), "the within-cluster dispersion is 0"));

    const RuntimeValue scale = TRY(zv::value_fraction(TRY(zv::value_sub(n_value, k)),
                                                      TRY(zv::value_sub(k, zv::int_value(1)))));
    const RuntimeValue index = TRY(zv::value_mul(TRY(zv::value_truediv(between, within)), scale));
    return finalise_outputs(
        shortcuts::named_dict({{"calinski_harabasz", index}, {"between", between}, {"within", within}}));
}

DispatchEntry ml_calinski_harabasz_index_entry() {
    return {.key = "ml_calinski_harabasz_index", .computation = &ml_calinski_harabasz_index, .inputs = {"X", "labels"}};
}

}  // namespace orbista
