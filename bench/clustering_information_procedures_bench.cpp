// solve on the built-in model with the largest inputs the clustering-metric,
// information-theory and dimensionality-reduction procedures take: 500
// labelled points for the silhouette and the Davies-Bouldin and
// Calinski-Harabasz indices (and as many features as their work bounds
// allow), 500 labels for the procedures that compare labellings, 500
// outcomes or counts for the distribution measures, a 200 x 200 joint table
// and 200 samples of 8 features for principal component analysis. Each
// solve includes the checked second run.
#include "solve_benchmarks.hpp"

#include <zv/json/json.hpp>
#include <zv/num/number_text.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace {

using solve_benchmarks::cyclic_labels_text;
using solve_benchmarks::inputs_of;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// n points in the plane in k loose groups, with coordinates whose exact
// binary values are long fractions, and their group labels.
std::string grouped_points_text(int n, int k) {
    return solve_benchmarks::list_text(n, [&](int i) {
        const int group = i % k;
        const double x = 10.0 * group + 0.37 * ((i * 7) % 13);
        const double y = -5.0 * group + 0.29 * ((i * 11) % 17);
        return "[" + zv::float_repr(x) + ", " + zv::float_repr(y) + "]";
    });
}

void solve_points(benchmark::State& state, std::string_view key) {
    solve_request(state, request_of(key, inputs_of({{"X", text(grouped_points_text(500, 5))},
                                                    {"labels", text(cyclic_labels_text(500, 5, 1))}})));
}

void BM_SilhouetteOf500Points(benchmark::State& state) { solve_points(state, "ml_silhouette_score"); }
BENCHMARK(BM_SilhouetteOf500Points)->Unit(benchmark::kMillisecond);

void BM_DaviesBouldinOf500Points(benchmark::State& state) { solve_points(state, "ml_davies_bouldin_index"); }
BENCHMARK(BM_DaviesBouldinOf500Points)->Unit(benchmark::kMillisecond);

void BM_CalinskiHarabaszOf500Points(benchmark::State& state) { solve_points(state, "ml_calinski_harabasz_index"); }
BENCHMARK(BM_CalinskiHarabaszOf500Points)->Unit(benchmark::kMillisecond);

// 500 labels in 10 classes against 12 clusters: the expected information
// sums about N x (number of classes) hypergeometric terms.
void BM_AdjustedMutualInformationOf500Labels(benchmark::State& state) {
    solve_request(state, request_of("ml_adjusted_mutual_information",
                                    inputs_of({{"labels_true", text(cyclic_labels_text(500, 10, 1))},
                                               {"labels_pred", text(cyclic_labels_text(500, 12, 7))},
                                               {"method", text("arithmetic")}})));
}
BENCHMARK(BM_AdjustedMutualInformationOf500Labels)->Unit(benchmark::kMillisecond);

// The work bounds of the distance tables: 500 points of 67 features
// (500 x 500 x 67 coordinate differences, just below 2^24), and 499 clusters
// of those points for the Davies-Bouldin centroid distances.
std::string wide_points_text(int n, int features) {
    return solve_benchmarks::matrix_text(n, features, [](int i, int j) {
        return zv::float_repr(0.01 * ((i * 37 + j * 11) % 997) + 0.001 * i - 0.3 * (j % 5));
    });
}

void BM_SilhouetteAtItsWorkBound(benchmark::State& state) {
    solve_request(state, request_of("ml_silhouette_score", inputs_of({{"X", text(wide_points_text(500, 67))},
                                                                      {"labels", text(cyclic_labels_text(500, 5, 1))}})));
}
BENCHMARK(BM_SilhouetteAtItsWorkBound)->Unit(benchmark::kMillisecond);

void BM_DaviesBouldinAtItsWorkBound(benchmark::State& state) {
    solve_request(state, request_of("ml_davies_bouldin_index",
                                    inputs_of({{"X", text(wide_points_text(500, 67))},
                                               {"labels", text(cyclic_labels_text(500, 499, 1))}})));
}
BENCHMARK(BM_DaviesBouldinAtItsWorkBound)->Unit(benchmark::kMillisecond);

// 500 labels each in 500 and 499 clusters: the largest contingency tables.
void BM_AdjustedMutualInformationOf500LabelsInManyClusters(benchmark::State& state) {
    solve_request(state, request_of("ml_adjusted_mutual_information",
                                    inputs_of({{"labels_true", text(cyclic_labels_text(500, 500, 1))},
                                               {"labels_pred", text(cyclic_labels_text(500, 499, 1))},
                                               {"method", text("max")}})));
}
BENCHMARK(BM_AdjustedMutualInformationOf500LabelsInManyClusters)->Unit(benchmark::kMillisecond);

// Two labellings of 500 items in 250 and 200 clusters, for the procedures
// that compare labellings.
void solve_labellings(benchmark::State& state, std::string_view key, std::string_view first,
                      std::string_view second, zv::JsonValue extra_name_value, std::string_view extra) {
    zv::JsonValue inputs = inputs_of({{first, text(cyclic_labels_text(500, 250, 1))},
                                      {second, text(cyclic_labels_text(500, 200, 3))}});
    if (!extra.empty()) inputs.set(extra, std::move(extra_name_value));
    solve_request(state, request_of(key, std::move(inputs)));
}

void BM_RandIndexOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_rand_index", "labels_true", "labels_pred", zv::JsonValue(), "");
}
BENCHMARK(BM_RandIndexOf500Labels)->Unit(benchmark::kMillisecond);

void BM_NormalizedMutualInformationOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_normalized_mutual_information", "labels_true", "labels_pred", text("geometric"),
                     "method");
}
BENCHMARK(BM_NormalizedMutualInformationOf500Labels)->Unit(benchmark::kMillisecond);

void BM_VMeasureOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_homogeneity_completeness_v_measure", "labels_true", "labels_pred", text("1.5"),
                     "beta");
}
BENCHMARK(BM_VMeasureOf500Labels)->Unit(benchmark::kMillisecond);

void BM_MutualInformationOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_mutual_information_labels", "x", "y", text("bits"), "unit");
}
BENCHMARK(BM_MutualInformationOf500Labels)->Unit(benchmark::kMillisecond);

void BM_InformationGainOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_information_gain", "y", "x", zv::JsonValue(), "");
}
BENCHMARK(BM_InformationGainOf500Labels)->Unit(benchmark::kMillisecond);

void BM_GiniSplitOf500Labels(benchmark::State& state) {
    solve_labellings(state, "ml_gini_split", "y", "g", zv::JsonValue(), "");
}
BENCHMARK(BM_GiniSplitOf500Labels)->Unit(benchmark::kMillisecond);

// 500 outcomes: uniform p, q alternating around it.
void BM_EntropyOf500Outcomes(benchmark::State& state) {
    solve_request(state, request_of("ml_entropy", inputs_of({{"p", text(solve_benchmarks::list_text(500, [](int) {
                                                                 return std::string("0.002");
                                                             }))},
                                                             {"unit", text("bits")}})));
}
BENCHMARK(BM_EntropyOf500Outcomes)->Unit(benchmark::kMillisecond);

void BM_KlDivergenceOf500Outcomes(benchmark::State& state) {
    const std::string p = solve_benchmarks::list_text(500, [](int) { return std::string("0.002"); });
    const std::string q =
        solve_benchmarks::list_text(500, [](int i) { return std::string(i % 2 == 0 ? "0.001" : "0.003"); });
    solve_request(state, request_of("ml_kl_divergence_discrete",
                                    inputs_of({{"p", text(p)}, {"q", text(q)}, {"unit", text("nats")}})));
}
BENCHMARK(BM_KlDivergenceOf500Outcomes)->Unit(benchmark::kMillisecond);

void BM_ImpurityOf500Counts(benchmark::State& state) {
    solve_request(state, request_of("ml_impurity_from_counts",
                                    inputs_of({{"counts", text(solve_benchmarks::list_text(500, [](int i) {
                                                    return std::to_string((i * 37) % 101);
                                                }))}})));
}
BENCHMARK(BM_ImpurityOf500Counts)->Unit(benchmark::kMillisecond);

// The joint table has no declared size; 200 x 200 cells of 1/40000.
void BM_JointEntropyOf200By200Table(benchmark::State& state) {
    const std::string table = solve_benchmarks::matrix_text(200, 200, [](int, int) { return std::string("2.5e-05"); });
    solve_request(state, request_of("ml_joint_conditional_entropy", inputs_of({{"P", text(table)}, {"unit", text("bits")}})));
}
BENCHMARK(BM_JointEntropyOf200By200Table)->Unit(benchmark::kMillisecond);

// 200 samples of 8 features: exact covariance, then 100 Jacobi sweeps.
void BM_PcaOf200SamplesAnd8Features(benchmark::State& state) {
    const std::string samples = solve_benchmarks::matrix_text(200, 8, [](int i, int j) {
        return zv::float_repr(0.1 * ((i * (j + 3) + j * j) % 29) + 0.013 * i * (j % 3));
    });
    solve_request(state, request_of("ml_pca", inputs_of({{"X", text(samples)}})));
}
BENCHMARK(BM_PcaOf200SamplesAnd8Features)->Unit(benchmark::kMillisecond);

}  // namespace
