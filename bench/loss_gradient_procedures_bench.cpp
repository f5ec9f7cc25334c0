// solve on the built-in model for the largest inputs the loss, activation and
// gradient procedures take: 500 logits, targets, labels or coordinates (the
// vectors' length limit), decision matrices of 500 samples, and linear models
// of 500 rows and 500 weights, the exact ones in rational arithmetic on the
// binary values of six-decimal inputs. Each solve includes the checked second
// run.
#include "solve_benchmarks.hpp"

#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::matrix_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// Every vector input below has this many entries, and the linear-model inputs reach it at their
// largest argument.
constexpr int kLongest = 500;

// Deterministic values in [-1, 1) whose doubles have full 53-bit fractions.
double entry_at(int i, int j) { return (((i + 1) * 37 + (j + 3) * 101 + i * j * 13) % 997) / 498.5 - 1.0; }

// Takes column `column` of entry_at for rows 0..n-1 and maps each value e to shift + scale·e,
// giving the range [shift − scale, shift + scale). For example, scale 40 gives logits in [-40,
// 40), and scale 0.5 with shift 0.5 gives values in [0, 1). std::to_string writes six decimal
// places.
std::string values_text(int n, double scale = 1.0, int column = 5, double shift = 0.0) {
    return list_text(n, [&](int i) { return std::to_string(shift + scale * entry_at(i, column)); });
}

// Entry (i, j) of a rows × columns matrix is scale · entry_at(i, j), so the matrix has the range
// [-scale, scale).
std::string entries_text(int rows, int columns, double scale = 1.0) {
    return matrix_text(rows, columns, [&](int i, int j) { return std::to_string(scale * entry_at(i, j)); });
}

// n labels 0 and 1 in a mixed order, both present.
std::string binary_labels_text(int n) { return solve_benchmarks::cyclic_labels_text(n, 2, 1); }

void BM_SoftmaxLongest(benchmark::State& state) {
    // Logits spread over [-40, 40), so their exponentials differ by many orders of magnitude
    // instead of staying near 1.
    solve_request(state, request_of("ml_softmax", inputs_of({{"z", text(values_text(kLongest, 40.0))}})));
}
BENCHMARK(BM_SoftmaxLongest)->Unit(benchmark::kMicrosecond);

void BM_LogSoftmaxLongest(benchmark::State& state) {
    solve_request(state, request_of("ml_log_softmax", inputs_of({{"z", text(values_text(kLongest, 40.0))}})));
}
BENCHMARK(BM_LogSoftmaxLongest)->Unit(benchmark::kMicrosecond);

void BM_SoftmaxTemperatureLongest(benchmark::State& state) {
    // The temperature 0.3 divides the logits, widening their span from ±40 to about ±133.
    solve_request(state, request_of("ml_softmax_temperature",
                                    inputs_of({{"z", text(values_text(kLongest, 40.0))},
                                               {"T", zv::JsonValue::number_literal("0.3").value()}})));
}
BENCHMARK(BM_SoftmaxTemperatureLongest)->Unit(benchmark::kMicrosecond);

void BM_BceWithLogitsLongest(benchmark::State& state) {
    // The targets are shift 0.5 plus scale 0.5 on column 7, so they are soft labels in [0, 1) and
    // are drawn from a different column than the logits.
    solve_request(state, request_of("ml_bce_with_logits",
                                    inputs_of({{"y", text(values_text(kLongest, 0.5, 7, 0.5))},
                                               {"z", text(values_text(kLongest, 40.0))}})));
}
BENCHMARK(BM_BceWithLogitsLongest)->Unit(benchmark::kMicrosecond);

void BM_FocalLossLongest(benchmark::State& state) {
    // gamma is an integer and alpha is a decimal literal; the labels are the 0/1 sequence that has
    // both classes.
    solve_request(state, request_of("ml_focal_loss", inputs_of({{"y", text(binary_labels_text(kLongest))},
                                                                {"z", text(values_text(kLongest, 40.0))},
                                                                {"gamma", zv::JsonValue::integer(2)},
                                                                {"alpha", zv::JsonValue::number_literal("0.25").value()}})));
}
BENCHMARK(BM_FocalLossLongest)->Unit(benchmark::kMicrosecond);

void BM_CrossEntropyLogitsLongest(benchmark::State& state) {
    // Class 499 is the last index among 500 logits when counting from zero.
    solve_request(state, request_of("ml_cross_entropy_logits", inputs_of({{"z", text(values_text(kLongest, 40.0))},
                                                                          {"y", zv::JsonValue::integer(kLongest - 1)}})));
}
BENCHMARK(BM_CrossEntropyLogitsLongest)->Unit(benchmark::kMicrosecond);

void BM_LabelSmoothingLongest(benchmark::State& state) {
    // Class 7 is the true class, and epsilon 0.1 spreads smoothing mass over all 500 logits.
    solve_request(state, request_of("ml_label_smoothing_cross_entropy",
                                    inputs_of({{"z", text(values_text(kLongest, 40.0))},
                                               {"y", zv::JsonValue::integer(7)},
                                               {"epsilon", zv::JsonValue::number_literal("0.1").value()}})));
}
BENCHMARK(BM_LabelSmoothingLongest)->Unit(benchmark::kMicrosecond);

void BM_HingeLossLongest(benchmark::State& state) {
    // Indices divisible by 3 get -1, so 167 of the 500 labels are -1 and 333 are 1.
    const std::string labels = list_text(kLongest, [](int i) { return std::string(i % 3 == 0 ? "-1" : "1"); });
    solve_request(state, request_of("ml_hinge_loss", inputs_of({{"y_true", text(labels)},
                                                                {"scores", text(values_text(kLongest, 2.0))}})));
}
BENCHMARK(BM_HingeLossLongest)->Unit(benchmark::kMicrosecond);

// 500 samples of K classes: K = 3 (the fewest), 100 and 500.
void BM_MulticlassHingeLossWidest(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    // D has one row per sample and one column per class, with scores in [-2, 2); its width grows
    // with the argument.
    solve_request(state, request_of("ml_multiclass_hinge_loss",
                                    inputs_of({{"y_true", text(solve_benchmarks::cyclic_labels_text(kLongest, classes, 7))},
                                               {"D", text(entries_text(kLongest, classes, 2.0))}})));
}
// With 500 samples the score matrix holds 1500, 50000 and 250000 entries, so this benchmark is
// timed in milliseconds rather than microseconds.
BENCHMARK(BM_MulticlassHingeLossWidest)->Arg(3)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_TripletLossLongest(benchmark::State& state) {
    // Columns 1, 2 and 3 of entry_at give three different vectors of the same length, all in [-1,
    // 1).
    solve_request(state, request_of("ml_triplet_loss", inputs_of({{"anchor", text(values_text(kLongest, 1.0, 1))},
                                                                  {"positive", text(values_text(kLongest, 1.0, 2))},
                                                                  {"negative", text(values_text(kLongest, 1.0, 3))},
                                                                  {"margin", zv::JsonValue::number_literal("0.5").value()}})));
}
BENCHMARK(BM_TripletLossLongest)->Unit(benchmark::kMicrosecond);

void BM_HuberLossLongest(benchmark::State& state) {
    // True and predicted values come from different columns scaled to [-3, 3), so their
    // differences can be up to nearly 6 in size and fall on either side of delta 1.35.
    solve_request(state, request_of("ml_huber_loss", inputs_of({{"y_true", text(values_text(kLongest, 3.0, 1))},
                                                                {"y_pred", text(values_text(kLongest, 3.0, 2))},
                                                                {"delta", zv::JsonValue::number_literal("1.35").value()}})));
}
BENCHMARK(BM_HuberLossLongest)->Unit(benchmark::kMicrosecond);

void BM_QuantileLossLongest(benchmark::State& state) {
    solve_request(state, request_of("ml_quantile_loss", inputs_of({{"y_true", text(values_text(kLongest, 3.0, 1))},
                                                                   {"y_pred", text(values_text(kLongest, 3.0, 2))},
                                                                   {"alpha", zv::JsonValue::number_literal("0.9").value()}})));
}
BENCHMARK(BM_QuantileLossLongest)->Unit(benchmark::kMicrosecond);

// A linear model of n rows and n weights: n = 50, 200 and 500 (the length
// limit of y and w).
zv::JsonValue linear_model_inputs(int n) {
    // X is n × n in [-1, 1), y is in [-2, 2) from column 1, and w is kept small, in [-0.1, 0.1),
    // from column 2. The bias is given as a decimal literal rather than a double.
    return inputs_of({{"X", text(entries_text(n, n))},
                      {"y", text(values_text(n, 2.0, 1))},
                      {"w", text(values_text(n, 0.1, 2))},
                      {"b", zv::JsonValue::number_literal("0.1").value()}});
}

void BM_MseGradientLargest(benchmark::State& state) {
    solve_request(state, request_of("ml_mse_gradient", linear_model_inputs(static_cast<int>(state.range(0)))));
}
// For n = 50, 200 and 500, X has 2500, 40000 and 250000 entries.
BENCHMARK(BM_MseGradientLargest)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_GradientDescentStepLargest(benchmark::State& state) {
    // This reuses the shared linear-model inputs and only adds the learning rate that a step
    // needs.
    zv::JsonValue inputs = linear_model_inputs(static_cast<int>(state.range(0)));
    inputs.set("lr", zv::JsonValue::number_literal("0.01").value());
    // The inputs are moved into the request because they are not used again.
    solve_request(state, request_of("ml_gradient_descent_step_linear", std::move(inputs)));
}
BENCHMARK(BM_GradientDescentStepLargest)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LogisticLossGradientLargest(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zv::JsonValue inputs = linear_model_inputs(n);
    // The real-valued y of the shared inputs is swapped for 0/1 labels, since this gradient takes
    // binary classes.
    inputs.set("y", text(binary_labels_text(n)));
    // lam adds the penalty term to the gradient inputs.
    inputs.set("lam", zv::JsonValue::number_literal("0.5").value());
    solve_request(state, request_of("ml_logistic_loss_gradient", std::move(inputs)));
}
// The three sizes match the other linear-model gradients, so their timings can be compared.
BENCHMARK(BM_LogisticLossGradientLargest)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
