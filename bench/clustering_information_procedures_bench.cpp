// solve on the built-in model with the largest inputs the clustering-metric,
// information-theory and dimensionality-reduction procedures take: 500
// labelled points for the silhouette and the Davies-Bouldin and
// Calinski-Harabasz indices, 500 labels for the adjusted mutual information,
// and 200 samples of 8 features for principal component analysis. Each solve
// includes the checked second run.
#include "solve_benchmarks.hpp"

#include <zv/num/number_text.hpp>

#include <string>
#include <string_view>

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

// 200 samples of 8 features: exact covariance, then 100 Jacobi sweeps.
void BM_PcaOf200SamplesAnd8Features(benchmark::State& state) {
    const std::string samples = solve_benchmarks::matrix_text(200, 8, [](int i, int j) {
        return zv::float_repr(0.1 * ((i * (j + 3) + j * j) % 29) + 0.013 * i * (j % 3));
    });
    solve_request(state, request_of("ml_pca", inputs_of({{"X", text(samples)}})));
}
BENCHMARK(BM_PcaOf200SamplesAnd8Features)->Unit(benchmark::kMillisecond);

}  // namespace
