// solve on the built-in model for every procedure with the largest request of
// about 1 MB of text that its inputs allow (BM_LargeRequest/<key>, labelled
// with the request's size and shapes). Each request is the procedure's first
// documented answered form, enlarged: every list dimension grows towards a
// common size until the list texts together reach about 1 MB, a vector at most
// to its declared length limit, and a dimension with a size or work bound of
// its procedure to the bound written in the table below. Entries stay valid:
// whole-number entries whose meaning makes them discrete (labels, 0/1 flags,
// counts) are drawn from the example's own values, other entries from the
// example's range, and distributions are drawn to sum to 1. A procedure whose
// inputs are all scalars is timed on its documented form. Each solve includes
// the checked second run, and a request that is not SOLVED stops its
// benchmark with the engine's message.
//
// One more request is not meant to be solved: the dense-network parameter
// count with its vector input given as a JSON object of 200,000 members
// (about 2.5 MB; BM_LargeRequest/ml_dense_parameter_count/sizes_as_object).
// The member names are the vector's entries, so the engine answers that at
// most 500 entries are allowed; that refusal, and no other answer, is what
// this benchmark accepts, and it must come in time proportional to the size.
#include "solve_benchmarks.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/solve/outcome.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// "About 1 MB": the request's list texts together stay within this many bytes.
constexpr std::size_t kTargetBytes = 1000000;

// How the entries of a list input are drawn.
enum class Entries {
    Example,           // by the generic rule (discrete_entries, draw_entries)
    Distinct,          // from the example's range with 15 digits, so that no two tie
    Distribution,      // positive, all entries summing to 1
    RowDistributions,  // positive, every row summing to 1
    FirstRows,         // the first rows of the list input named in `source`
};

struct EntryRule {
    std::string_view input;
    Entries entries;
    std::string_view source = {};
};

// A bound on one dimension: "X:0" is the rows of X, "X:1" its columns, "y:0"
// the length of the vector y; the size is also kept a multiple of `multiple`.
struct Bound {
    std::string_view dimension;
    std::size_t most;
    std::size_t multiple = 1;
};

// What a procedure needs beyond the generic rule. `axes` names the axis of
// each dimension ("Q=q,d K=k,d"); without it dimensions of equal size in the
// example share one axis, so that lengths that must agree stay equal.
struct Override {
    std::string_view key;
    std::string_view axes;
    std::initializer_list<Bound> bounds;
    std::initializer_list<EntryRule> entries;
    std::initializer_list<std::pair<std::string_view, std::string_view>> scalars;  // input, JSON number text
};

// clang-format off
const Override kOverrides[] = {
    // The procedures' own size bounds.
    {"ml_hierarchical_clustering", {}, {{"X:0", 40}}, {}, {}},                         // at most 40 points
    {"ml_pca", {}, {{"X:1", 8}}, {}, {}},                                              // at most 8 features
    {"ml_ridge_regression", {}, {{"X:1", 40}}, {}, {}},                                // at most 40 columns
    {"ml_lasso_regression", {}, {{"X:1", 40}}, {}, {}},
    {"ml_loocv_linear_regression", {}, {{"X:1", 10}}, {}, {}},
    {"ml_kfold_cv_linear_regression", {}, {{"X:1", 8}}, {}, {}},
    {"ml_logistic_regression_fit", {}, {{"X:1", 8}}, {}, {}},
    {"ml_receptive_field", {}, {{"kernels:0", 20}}, {}, {}},                            // at most 20 layers
    // Work bounds: n^2 d differences, n^2 d column entries, n k d differences,
    // n_q n_k (d + d_v) products, out_h out_w kh kw products.
    {"ml_rbf_kernel_matrix", {}, {{"X:0", 8}, {"X:1", 15625}}, {}, {}},
    {"ml_silhouette_score", {}, {{"X:0", 130}}, {}, {}},
    {"ml_decision_stump_classification", {}, {{"X:0", 100}, {"X:1", 2500}}, {}, {}},
    {"ml_decision_stump_regression", {}, {{"X:0", 100}, {"X:1", 2500}}, {}, {}},
    {"ml_kmeans", "X=n,d C=k,d", {{"X:0", 250}, {"X:1", 200}, {"C:0", 2}}, {{"C", Entries::FirstRows, "X"}}, {}},
    {"ml_kmeans_step", "X=n,d C=k,d", {{"X:0", 250}, {"X:1", 200}, {"C:0", 2}}, {{"C", Entries::FirstRows, "X"}}, {}},
    {"ml_scaled_dot_product_attention", "Q=q,d K=k,d V=k,e", {{"Q:0", 30}, {"K:0", 30}, {"Q:1", 1100}, {"V:1", 1100}}, {}, {}},
    {"ml_multihead_attention", "Q=q,d K=k,d V=k,d", {{"Q:0", 30}, {"K:0", 30}, {"Q:1", 1100, 2}}, {}, {}},  // heads 2 divide d
    {"ml_conv2d_forward", {}, {{"kernel:0", 3}}, {}, {{"stride", "2"}}},                  // a 3 x 3 kernel every 2 pixels
    // Inputs that must agree with the whole list.
    {"ml_precision_recall_at_k", {}, {}, {}, {{"n_relevant", "500"}, {"k", "500"}}},
    {"ml_ndcg_at_k", {}, {}, {}, {{"k", "500"}}},
    {"ml_top_k_accuracy", {}, {}, {{"S", Entries::Distinct}}, {}},                     // no ties within a row
    // Distributions.
    {"ml_entropy", {}, {}, {{"p", Entries::Distribution}}, {}},
    {"ml_kl_divergence_discrete", {}, {}, {{"p", Entries::Distribution}, {"q", Entries::Distribution}}, {}},
    {"ml_joint_conditional_entropy", {}, {}, {{"P", Entries::Distribution}}, {}},
    {"ml_log_loss_multiclass", {}, {}, {{"P", Entries::RowDistributions}}, {}},
};
// clang-format on

const Override* override_of(std::string_view key) {
    for (const Override& o : kOverrides)
        if (o.key == key) return &o;
    return nullptr;
}

// splitmix64: the same entries on every run and every machine.
struct Draws {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
};

std::uint64_t seed_of(std::string_view key, std::string_view symbol) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : std::string(key) + "/" + std::string(symbol))
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

std::string number_text(double x, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
    return buffer;
}

// A list input of the example: its entry texts by rows (a vector is one row)
// and the axis of each dimension.
struct ListInput {
    std::string symbol;
    bool matrix = false;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> axes;  // rows then columns; one for a vector
    std::string meaning;
    Entries entries = Entries::Example;
    std::string source;
};

// Whole-number entries stay among the example's own values when the meaning
// makes them discrete (labels, 0/1 flags, counts, indices, sizes); other
// whole-number entries (points, weights, targets) are drawn as reals.
bool discrete_entries(const ListInput& list) {
    for (const auto& row : list.rows)
        for (const std::string& entry : row) {
            const double x = std::stod(entry);
            if (x != std::trunc(x)) return false;
        }
    for (const std::string_view word : {"whole", "0 or 1", "0 and 1", "-1 or +1", "label", "index", "count", "size"})
        if (list.meaning.find(word) != std::string::npos) return true;
    return false;
}

// Draws the entry texts of a list of the given shape.
std::vector<std::vector<std::string>> draw_entries(
    const ListInput& list, std::size_t rows, std::size_t columns, Draws& draws,
    const std::map<std::string, std::vector<std::vector<std::string>>>& drawn) {
    std::vector<std::vector<std::string>> out(rows, std::vector<std::string>(columns));
    std::vector<std::string> pool;
    double low = 0.0;
    double high = 0.0;
    bool first = true;
    for (const auto& row : list.rows)
        for (const std::string& entry : row) {
            pool.push_back(entry);
            const double x = std::stod(entry);
            low = first ? x : std::min(low, x);
            high = first ? x : std::max(high, x);
            first = false;
        }
    const bool discrete = list.entries == Entries::Example && discrete_entries(list);
    const auto distribution = [&](std::size_t begin_row, std::size_t end_row) {
        std::vector<double> weights;
        double total = 0.0;
        for (std::size_t i = begin_row; i < end_row; ++i)
            for (std::size_t j = 0; j < columns; ++j)
                total += weights.emplace_back(1.0 + static_cast<double>(draws.next() % 9));
        std::size_t w = 0;
        for (std::size_t i = begin_row; i < end_row; ++i)
            for (std::size_t j = 0; j < columns; ++j) out[i][j] = number_text(weights[w++] / total, 17);
    };
    switch (list.entries) {
        case Entries::Distribution:
            distribution(0, rows);
            return out;
        case Entries::RowDistributions:
            for (std::size_t i = 0; i < rows; ++i) distribution(i, i + 1);
            return out;
        case Entries::FirstRows: {
            const auto& source = drawn.at(list.source);
            for (std::size_t i = 0; i < rows; ++i) out[i].assign(source[i].begin(), source[i].begin() + columns);
            return out;
        }
        default:
            break;
    }
    // Reals with six digits as data is usually written; when the example's
    // entries differ, one in eight is its draw divided by 1024, so that exact
    // sums meet entries of different magnitudes as they do on real data.
    const int digits = list.entries == Entries::Distinct ? 15 : 6;
    for (auto& row : out)
        for (std::string& entry : row) {
            if (discrete) {
                entry = pool[draws.next() % pool.size()];
                continue;
            }
            const double x = low + (high - low) * draws.unit();
            const bool small = list.entries == Entries::Example && low < high && draws.next() % 8 == 0;
            entry = number_text(small ? x / 1024 : x, digits);
        }
    return out;
}

std::string list_text(const std::vector<std::vector<std::string>>& rows, bool matrix) {
    const auto row_text = [](const std::vector<std::string>& row) {
        return solve_benchmarks::list_text(static_cast<int>(row.size()), [&](int j) { return row[j]; });
    };
    if (!matrix) return row_text(rows.front());
    return solve_benchmarks::list_text(static_cast<int>(rows.size()), [&](int i) { return row_text(rows[i]); });
}

// A procedure's enlarged request, with the text of its size.
struct LargeRequest {
    zv::SolveRequest request;
    std::string label;
};

// The axes of the list inputs: from the override's names, else one axis per
// distinct size in the example.
void name_axes(std::vector<ListInput>& lists, const Override* o) {
    std::map<std::string, std::string> named;  // "X" -> "n,d"
    if (o != nullptr) {
        std::string_view rest = o->axes;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view item = rest.substr(0, space);
            const std::size_t equals = item.find('=');
            named[std::string(item.substr(0, equals))] = std::string(item.substr(equals + 1));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    for (ListInput& list : lists) {
        const std::vector<std::size_t> sizes =
            list.matrix ? std::vector<std::size_t>{list.rows.size(), list.rows.front().size()}
                        : std::vector<std::size_t>{list.rows.front().size()};
        if (const auto found = named.find(list.symbol); found != named.end()) {
            const std::string& names = found->second;
            const std::size_t comma = names.find(',');
            list.axes = {names.substr(0, comma)};
            if (comma != std::string::npos) list.axes.push_back(names.substr(comma + 1));
        } else {
            for (const std::size_t size : sizes) list.axes.push_back("#" + std::to_string(size));
        }
    }
}

// The example's size of every axis and the most it may grow to.
struct Axis {
    std::size_t least = 1;
    std::size_t most = SIZE_MAX;
    std::size_t multiple = 1;
};

std::size_t dimension_size(const ListInput& list, std::size_t d) {
    return list.matrix && d == 0 ? list.rows.size() : list.rows.front().size();
}

LargeRequest large_request(const zv::Procedure& procedure, const zv::JsonValue& inputs) {
    const Override* o = override_of(procedure.key);
    std::vector<ListInput> lists;
    zv::JsonValue out = zv::JsonValue::object();
    std::string scalar_label;
    for (const zv::InputSpec& spec : procedure.inputs) {
        const zv::JsonValue* given = inputs.find(spec.symbol);
        if (given == nullptr) continue;
        if ((spec.type == "vector" || spec.type == "matrix") && given->is_string()) {
            const zv::JsonValue parsed = zv::parse_json(given->as_string()).value();
            ListInput list;
            list.symbol = spec.symbol;
            list.matrix = spec.type == "matrix";
            list.meaning = spec.meaning;
            const auto texts = [](const zv::JsonValue& array) {
                std::vector<std::string> row;
                for (const zv::JsonValue& item : array.items()) row.push_back(item.number_text());
                return row;
            };
            if (list.matrix) {
                for (const zv::JsonValue& row : parsed.items()) list.rows.push_back(texts(row));
            } else {
                list.rows.push_back(texts(parsed));
            }
            if (o != nullptr)
                for (const EntryRule& rule : o->entries)
                    if (rule.input == spec.symbol) {
                        list.entries = rule.entries;
                        list.source = rule.source;
                    }
            lists.push_back(std::move(list));
            out.set(spec.symbol, zv::JsonValue());  // keeps the declared order
        } else if (spec.type == "text" && given->is_string() && spec.max_length) {
            // Words repeated up to the declared length in characters.
            const std::string words = given->as_string();
            std::string text = words;
            while (text.size() + 2 + words.size() <= *spec.max_length) text += ", " + words;
            out.set(spec.symbol, solve_benchmarks::text(text));
            scalar_label += " " + spec.symbol + " " + std::to_string(text.size()) + " chars";
        } else {
            out.set(spec.symbol, *given);
        }
    }
    if (o != nullptr)
        for (const auto& [symbol, number] : o->scalars) out.set(symbol, zv::JsonValue::number_literal(number).value());
    if (lists.empty()) {
        return {zv_test::stated_request(zv::JsonValue::string(procedure.key), out),
                scalar_label.empty() ? "documented form (scalars only)" : "text:" + scalar_label};
    }

    name_axes(lists, o);
    std::map<std::string, Axis> axes;
    for (const ListInput& list : lists)
        for (std::size_t d = 0; d < list.axes.size(); ++d) {
            Axis& axis = axes[list.axes[d]];
            axis.least = std::max(axis.least, dimension_size(list, d));
        }
    for (const zv::InputSpec& spec : procedure.inputs)
        for (const ListInput& list : lists)
            if (list.symbol == spec.symbol && !list.matrix && spec.max_length)
                axes[list.axes[0]].most = std::min<std::size_t>(axes[list.axes[0]].most, *spec.max_length);
    if (o != nullptr)
        for (const Bound& bound : o->bounds) {
            const std::string_view symbol = bound.dimension.substr(0, bound.dimension.find(':'));
            const std::size_t d = bound.dimension.back() == '1' ? 1 : 0;
            for (const ListInput& list : lists)
                if (list.symbol == symbol) {
                    Axis& axis = axes[list.axes[d]];
                    axis.most = std::min(axis.most, bound.most);
                    axis.multiple = bound.multiple;
                }
        }

    // Every axis grows towards the common size t within its bounds; the bytes
    // of a size are estimated from a sample of drawn entries.
    std::map<std::string, double> entry_bytes;  // with the ", " after each
    for (const ListInput& list : lists) {
        if (list.entries == Entries::FirstRows) {
            entry_bytes[list.symbol] = entry_bytes.at(list.source);
            continue;
        }
        Draws draws{seed_of(procedure.key, list.symbol)};
        const std::vector<std::string> sample = draw_entries(list, 1, 64, draws, {}).front();
        double bytes = 0.0;
        for (const std::string& entry : sample) bytes += static_cast<double>(entry.size()) + 2.0;
        entry_bytes[list.symbol] = bytes / static_cast<double>(sample.size());
    }
    const auto size_at = [&](const std::string& name, std::size_t t) {
        const Axis& axis = axes[name];
        const std::size_t size = std::clamp(t, axis.least, std::max(axis.least, axis.most));
        return std::max(axis.least, size - size % axis.multiple);
    };
    const auto bytes_at = [&](std::size_t t) {
        double total = 0.0;
        for (const ListInput& list : lists) {
            double count = 1.0;
            for (const std::string& axis : list.axes) count *= static_cast<double>(size_at(axis, t));
            total += count * entry_bytes[list.symbol];
        }
        return total;
    };
    std::size_t low = 1;
    std::size_t high = std::size_t{1} << 22;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (bytes_at(mid) <= static_cast<double>(kTargetBytes))
            low = mid;
        else
            high = mid - 1;
    }

    std::map<std::string, std::vector<std::vector<std::string>>> drawn;
    std::size_t total_bytes = 0;
    std::string label;
    for (const ListInput& list : lists) {
        Draws draws{seed_of(procedure.key, list.symbol)};
        const std::size_t rows = list.matrix ? size_at(list.axes[0], low) : 1;
        const std::size_t columns = size_at(list.axes.back(), low);
        auto entries = draw_entries(list, rows, columns, draws, drawn);
        std::string text = list_text(entries, list.matrix);
        total_bytes += text.size();
        label += " " + list.symbol + " " + (list.matrix ? std::to_string(rows) + "x" : std::string()) +
                 std::to_string(columns);
        out.set(list.symbol, solve_benchmarks::text(std::move(text)));
        drawn[list.symbol] = std::move(entries);
    }
    return {zv_test::stated_request(zv::JsonValue::string(procedure.key), out),
            number_text(static_cast<double>(total_bytes) / 1e6, 3) + " MB:" + label + scalar_label};
}

// The vector input of the refused request, and what the engine answers.
constexpr std::string_view kObjectKey = "ml_dense_parameter_count";
constexpr std::string_view kObjectInput = "sizes";
constexpr std::size_t kObjectMembers = 200000;
constexpr std::string_view kObjectOutcome = "INVALID_INPUT";
constexpr std::string_view kObjectMessage = "sizes: allows at most 500 entries, got 200000.";

// The documented form with its vector input replaced by an object whose
// member names are distinct whole numbers ("1000000": 1, "1000001": 1, ...).
LargeRequest vector_as_object(const zv::JsonValue& form_inputs) {
    const zv::JsonValue one = zv::JsonValue::number_literal("1").value();
    zv::JsonValue members = zv::JsonValue::object();
    members.reserve(kObjectMembers);
    for (std::size_t i = 0; i < kObjectMembers; ++i) members.append_member(std::to_string(1000000 + i), one);
    zv::JsonValue inputs = form_inputs;
    inputs.set(kObjectInput, std::move(members));
    zv::JsonValue request = zv::JsonValue::object();
    request.append_member("key", zv::JsonValue::string(std::string(kObjectKey)));
    request.append_member("inputs", std::move(inputs));
    const std::size_t bytes = zv::write_json(request).size();
    return {zv::read_solve_request(request), number_text(static_cast<double>(bytes) / 1e6, 3) + " MB: " +
                                                 std::string(kObjectInput) + " an object of " +
                                                 std::to_string(kObjectMembers) + " members; expects " +
                                                 std::string(kObjectOutcome) + " (at most 500 entries)"};
}

// Solves the request once per iteration; any answer but the expected refusal
// stops the benchmark, so that a request read wrongly never passes for a
// fast one.
void refuse_request(benchmark::State& state, const zv::SolveRequest& request) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, request);
        benchmark::DoNotOptimize(answer);
        if (answer.outcome != kObjectOutcome || answer.message != kObjectMessage) {
            state.SkipWithError(("not the expected refusal: " + std::string(zv::outcome_text(answer.outcome)) + ": " + answer.message).c_str());
            break;
        }
    }
}

bool register_large_requests() {
    const zv::ModelPack& pack = orbista::builtin_model();
    std::map<std::string, zv::JsonValue> first_forms;
    for (zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack))
        if (form.number == 1) first_forms.emplace(form.key, std::move(form.inputs));
    for (const zv::Procedure& procedure : pack.procedures) {
        const auto form = first_forms.find(procedure.key);
        if (form == first_forms.end()) {
            benchmark::RegisterBenchmark(("BM_LargeRequest/" + procedure.key).c_str(), [](benchmark::State& state) {
                state.SkipWithError("no documented answered form to enlarge");
            });
            continue;
        }
        LargeRequest large = large_request(procedure, form->second);
        benchmark::RegisterBenchmark(("BM_LargeRequest/" + procedure.key).c_str(), [large](benchmark::State& state) {
            state.SetLabel(large.label);
            solve_benchmarks::solve_request(state, large.request);
        })->Unit(benchmark::kMillisecond);
    }
    const auto form = first_forms.find(std::string(kObjectKey));
    const std::string name = "BM_LargeRequest/" + std::string(kObjectKey) + "/" + std::string(kObjectInput) + "_as_object";
    if (form == first_forms.end()) {
        benchmark::RegisterBenchmark(name.c_str(), [](benchmark::State& state) {
            state.SkipWithError("no documented answered form to enlarge");
        });
        return true;
    }
    benchmark::RegisterBenchmark(name.c_str(), [large = vector_as_object(form->second)](benchmark::State& state) {
        state.SetLabel(large.label);
        refuse_request(state, large.request);
    })->Unit(benchmark::kMillisecond);
    return true;
}

const bool large_requests_registered = register_large_requests();

}  // namespace
