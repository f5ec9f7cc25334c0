// solve on the built-in model for the largest inputs the neural-network
// procedures take: 500-wide dense layers (the vectors' length limit),
// attention, convolution and pooling at their work bounds, a 500-feature
// batch, and the integer counts at the edges of their bounds or beyond 64
// bits. Each solve includes the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The built-in pack is fetched once, before timing. Every iteration solves the same request. The
// first outcome other than "SOLVED" marks the run skipped, carries the solver's message, and ends
// the loop.
void solve_request(benchmark::State& state, const zv::SolveRequest& request) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, request);
        benchmark::DoNotOptimize(answer);
        if (answer.outcome != "SOLVED") {
            state.SkipWithError(("not solved: " + answer.message).c_str());
            break;
        }
    }
}

// Wraps key and inputs into a request object and parses it with read_solve_request, so parsing the
// request happens before timing begins.
zv::SolveRequest request_of(std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    return zv::read_solve_request(request);
}

// Deterministic values in [-1, 1) with non-trivial binary fractions.
double entry_at(int i, int j) { return (((i + 1) * 37 + (j + 3) * 101 + i * j * 13) % 997) / 498.5 - 1.0; }

// Writes a rows × columns nested list in which each entry is scale · entry_at(i, j), formatted by
// std::to_string to six decimals. For example, entry (0, 0) is (37 + 303) % 997 = 340, and 340 /
// 498.5 − 1 gives "-0.317954".
std::string matrix_text(int rows, int columns, double scale = 1.0) {
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += i > 0 ? ", [" : "[";
        for (int j = 0; j < columns; ++j) {
            if (j > 0) text += ", ";
            text += std::to_string(scale * entry_at(i, j));
        }
        text += "]";
    }
    return text + "]";
}

// Uses column 5 of entry_at for element i, then scales and shifts it.
std::string vector_text(int n, double scale = 1.0, double shift = 0.0) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(shift + scale * entry_at(i, 5));
    }
    return text + "]";
}

// Builds n copies of one entry as a list text; n = 0 gives "[]".
std::string repeated_text(int n, std::string_view entry) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += entry;
    }
    return text + "]";
}

// Matrices and vectors are passed to solve as JSON strings holding list text, not as JSON arrays.
zv::JsonValue text(std::string value) { return zv::JsonValue::string(std::move(value)); }

// 500 inputs, 500 hidden units, 500 outputs: the vectors' length limit.
void BM_DenseForwardPassWidest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("x", text(vector_text(500)));
    inputs.set("W1", text(matrix_text(500, 500, 0.05)));
    inputs.set("b1", text(vector_text(500, 0.1)));
    inputs.set("activation", text("tanh"));
    inputs.set("W2", text(matrix_text(500, 500, 0.05)));
    inputs.set("b2", text(vector_text(500, 0.1)));
    inputs.set("output", text("softmax"));
    // The request is built and parsed once; only solve runs inside the timed loop.
    solve_request(state, request_of("ml_dense_forward_pass", std::move(inputs)));
}
BENCHMARK(BM_DenseForwardPassWidest)->Unit(benchmark::kMillisecond);

void BM_BackpropagationWidest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("x", text(vector_text(500)));
    // The 500 targets of 0.002 sum to 1.
    inputs.set("t", text(repeated_text(500, "0.002")));
    inputs.set("W1", text(matrix_text(500, 500, 0.05)));
    inputs.set("b1", text(vector_text(500, 0.1)));
    // Argument 0 pairs sigmoid with cross_entropy; argument 1 pairs relu with mse.
    inputs.set("activation", text(state.range(0) == 0 ? "sigmoid" : "relu"));
    inputs.set("W2", text(matrix_text(500, 500, 0.05)));
    inputs.set("b2", text(vector_text(500, 0.1)));
    inputs.set("loss", text(state.range(0) == 0 ? "cross_entropy" : "mse"));
    solve_request(state, request_of("ml_backpropagation", std::move(inputs)));
}
BENCHMARK(BM_BackpropagationWidest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 queries, 100 keys, width 100: the bound of 2000000 products.
void BM_ScaledDotProductAttentionAtBound(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("Q", text(matrix_text(100, 100)));
    inputs.set("K", text(matrix_text(100, 100, 0.5)));
    inputs.set("V", text(matrix_text(100, 100, 2.0)));
    // Argument 1 turns the causal option on and argument 0 turns it off.
    inputs.set("causal", zv::JsonValue::boolean(state.range(0) == 1));
    solve_request(state, request_of("ml_scaled_dot_product_attention", std::move(inputs)));
}
BENCHMARK(BM_ScaledDotProductAttentionAtBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MultiheadAttentionAtBound(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("Q", text(matrix_text(100, 100)));
    inputs.set("K", text(matrix_text(100, 100, 0.5)));
    inputs.set("V", text(matrix_text(100, 100, 2.0)));
    // Head counts of 4 and 100, both of which divide the width of 100.
    inputs.set("heads", zv::JsonValue::integer(state.range(0)));
    solve_request(state, request_of("ml_multihead_attention", std::move(inputs)));
}
BENCHMARK(BM_MultiheadAttentionAtBound)->Arg(4)->Arg(100)->Unit(benchmark::kMillisecond);

// 100 x 100 positions of a 10 x 10 kernel: the bound of 1000000 exact products.
void BM_Conv2dAtBound(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    // With a 10-wide kernel, stride 1 and no padding, a 109-wide image gives 109 − 10 + 1 = 100
    // positions per side, and 100 · 100 · 100 = 1000000 products.
    inputs.set("image", text(matrix_text(109, 109)));
    inputs.set("kernel", text(matrix_text(10, 10, 0.25)));
    inputs.set("stride", zv::JsonValue::integer(1));
    inputs.set("padding", zv::JsonValue::integer(0));
    solve_request(state, request_of("ml_conv2d_forward", std::move(inputs)));
}
BENCHMARK(BM_Conv2dAtBound)->Unit(benchmark::kMillisecond);

// The widest padding: a 10 x 10 image inside 100 zeros on every side.
void BM_Conv2dWidestPadding(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("image", text(matrix_text(10, 10)));
    inputs.set("kernel", text(matrix_text(3, 3, 0.25)));
    inputs.set("stride", zv::JsonValue::integer(1));
    // Padding of 100 on each side makes the image 210 wide, so a 3-wide kernel at stride 1 gives
    // 208 × 208 positions.
    inputs.set("padding", zv::JsonValue::integer(100));
    solve_request(state, request_of("ml_conv2d_forward", std::move(inputs)));
}
BENCHMARK(BM_Conv2dWidestPadding)->Unit(benchmark::kMillisecond);

// 100 x 100 windows of 10 x 10 entries: the bound of 1000000 window entries.
void BM_PoolingAtBound(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    // As with the convolution, a 109-wide input with windows of 10 at stride 1 gives 100 windows
    // per side.
    inputs.set("X", text(matrix_text(109, 109)));
    inputs.set("size", zv::JsonValue::integer(10));
    inputs.set("stride", zv::JsonValue::integer(1));
    solve_request(state, request_of("ml_pooling", std::move(inputs)));
}
BENCHMARK(BM_PoolingAtBound)->Unit(benchmark::kMillisecond);

// 500 features (the length limit of gamma and beta) and a batch of rows.
void BM_BatchNormWidest(benchmark::State& state) {
    // Batch rows come from the argument, 10 or 100.
    const int rows = static_cast<int>(state.range(0));
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", text(matrix_text(rows, 500)));
    inputs.set("gamma", text(vector_text(500, 0.5, 1.0)));
    inputs.set("beta", text(vector_text(500)));
    // eps is built from its literal text rather than from a double.
    inputs.set("eps", zv::JsonValue::number_literal("1e-05").value());
    solve_request(state, request_of("ml_batch_norm_forward", std::move(inputs)));
}
BENCHMARK(BM_BatchNormWidest)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Twenty layers, the jump a product of twenty strides of 1e15.
void BM_ReceptiveFieldDeepest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    // substr(1) drops the leading "[" of the 19 ones, giving "[3, 1, …, 1]" with 20 kernels.
    inputs.set("kernels", text("[3, " + repeated_text(19, "1").substr(1)));
    // Twenty strides of 1e15 multiply to 1e300.
    inputs.set("strides", text(repeated_text(20, "1e15")));
    inputs.set("dilations", text(repeated_text(20, "7")));
    solve_request(state, request_of("ml_receptive_field", std::move(inputs)));
}
BENCHMARK(BM_ReceptiveFieldDeepest);

// 500 sizes of 1e300: 499 counts of 601 digits.
void BM_DenseParameterCountHugest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    // Each product of two neighbouring sizes is 1e600, which has 601 digits.
    inputs.set("sizes", text(repeated_text(500, "1e300")));
    inputs.set("bias", zv::JsonValue::boolean(true));
    solve_request(state, request_of("ml_dense_parameter_count", std::move(inputs)));
}
BENCHMARK(BM_DenseParameterCountHugest)->Unit(benchmark::kMillisecond);

void BM_ConvParameterCountLargest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    for (const char* name : {"in_channels", "out_channels", "kernel_h", "kernel_w"}) {
        // All four sizes are INT64_MAX, so their product cannot fit in 64 bits.
        inputs.set(name, zv::JsonValue::integer(INT64_MAX));
    }
    inputs.set("groups", zv::JsonValue::integer(1));
    inputs.set("bias", zv::JsonValue::boolean(true));
    solve_request(state, request_of("ml_conv_parameter_count", std::move(inputs)));
}
BENCHMARK(BM_ConvParameterCountLargest);

void BM_ConvOutputSizeLargest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    // With n, kernel and padding all INT64_MAX, the sum n + 2 · padding already exceeds 64 bits.
    for (const char* name : {"n", "kernel", "padding"}) inputs.set(name, zv::JsonValue::integer(INT64_MAX));
    inputs.set("stride", zv::JsonValue::integer(1));
    inputs.set("dilation", zv::JsonValue::integer(1));
    solve_request(state, request_of("ml_conv_output_size", std::move(inputs)));
}
BENCHMARK(BM_ConvOutputSizeLargest);

// 200 bidirectional LSTM layers of the largest sizes.
void BM_RnnParameterCountLargest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("cell", text("lstm"));
    inputs.set("input_size", zv::JsonValue::integer(1000000));
    inputs.set("hidden_size", zv::JsonValue::integer(65536));
    inputs.set("num_layers", zv::JsonValue::integer(200));
    inputs.set("bidirectional", zv::JsonValue::boolean(true));
    solve_request(state, request_of("ml_rnn_parameter_count", std::move(inputs)));
}
BENCHMARK(BM_RnnParameterCountLargest);

void BM_TransformerParameterCountLargest(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("d_model", zv::JsonValue::integer(8192));
    inputs.set("n_heads", zv::JsonValue::integer(64));
    inputs.set("d_ff", zv::JsonValue::integer(32768));
    inputs.set("n_layers", zv::JsonValue::integer(200));
    solve_request(state, request_of("ml_transformer_parameter_count", std::move(inputs)));
}
BENCHMARK(BM_TransformerParameterCountLargest);

}  // namespace
