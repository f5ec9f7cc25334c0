// The parameter counts of dense, convolution, recurrent and transformer
// layers, through solve on the built-in model, and called directly for the
// values the engine's typed reading never lets through. The counts are exact
// integers at any size. Expected numbers from the worked examples and from
// CPython 3.11 integers with the formulas of each count (PyTorch's layouts:
// two bias vectors per recurrent gate).
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace parameter_counts_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;
using zv::RuntimeValue;

// The procedure key of the dense count, passed both to solve_json and to the documented-answer
// helpers.
constexpr const char* kDense = "ml_dense_parameter_count";
constexpr const char* kConv = "ml_conv_parameter_count";
constexpr const char* kRnn = "ml_rnn_parameter_count";
constexpr const char* kTransformer = "ml_transformer_parameter_count";

// Request JSON and the exact answer text expected from solve, which is either the answer JSON or a
// full INVALID_INPUT message.
struct Case {
    std::string inputs;
    std::string expected;
};

// Direct calls must fail with a Value error whose message matches exactly. These messages lack the
// "INVALID_INPUT: <procedure>: " prefix and the final period that the solve path adds.
void expect_rejections(const std::vector<std::pair<zv::Result<RuntimeValue>, std::string>>& cases) {
    for (const auto& [result, message] : cases) {
        ASSERT_FALSE(result.has_value()) << message;
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, message);
    }
}

// Each layer counts in·out weights, plus out biases when bias is on. For 784, 128, 10 that gives
// 784·128 + 128 = 100480 and 128·10 + 10 = 1290, totalling 101770. Without bias, 3, 4, 4, 1 gives
// 12, 16 and 4.
TEST(DenseParameterCount, DocumentedAnswersAndTheirChecks) {
    const std::string first = "Dense network parameter count: sizes = [784, 128, 10], bias = yes";
    const std::string second = "Dense network parameter count: sizes = [3, 4, 4, 1], bias = no";
    // Both documented examples must give these answers through the dense procedure.
    documented_answers::expect_documented_answers({kDense}, {{first, R"({"per_layer":[100480,1290],"total":101770})"},
                                                             {second, R"({"per_layer":[12,16,4],"total":32})"}});
    // Lists, in order, the answers expected for the first example's checks.
    documented_answers::expect_documented_check_answers(
        first, {R"({"per_layer":[100608,1290],"total":101898})", R"({"per_layer":[101265,1300],"total":102565})",
                R"({"per_layer":[100480,1419],"total":101899})"});
    documented_answers::expect_documented_check_answers(
        second, {R"({"per_layer":[16,16,4],"total":36})", R"({"per_layer":[15,20,4],"total":39})",
                 R"({"per_layer":[12,20,5],"total":37})", R"({"per_layer":[12,16,8],"total":36})"});
}

// [5, 3] with bias gives 5·3 + 3 = 18. [10, 20, 30, 40, 50] gives 220, 630, 1240 and 2050. Bias is
// accepted as a JSON boolean or as "yes"/"no".
TEST(DenseParameterCount, LayersAndRejections) {
    // The prefix the solve path puts before every rejection of the dense count.
    const std::string name = "INVALID_INPUT: Parameter count of a dense (fully connected) network: ";
    const std::vector<Case> cases = {
        {R"({"sizes": "[5, 3]", "bias": true})", R"({"per_layer":[18],"total":18})"},
        {R"({"sizes": "[1, 1]", "bias": false})", R"({"per_layer":[1],"total":1})"},
        {R"({"sizes": "[10, 20, 30, 40, 50]", "bias": "yes"})", R"({"per_layer":[220,630,1240,2050],"total":4140})"},
        // Whole sizes written with a point count as integers.
        {R"({"sizes": "[10.0, 2]", "bias": "no"})", R"({"per_layer":[20],"total":20})"},
        // Products past 64 bits are exact.
        {R"({"sizes": "[1e20, 1e20]", "bias": true})",
         R"({"per_layer":[10000000000000000000100000000000000000000],"total":10000000000000000000100000000000000000000})"},
        {R"({"sizes": "[2.5, 3]", "bias": true})", name + "every label in sizes must be a whole number."},
        // Every size is read as a whole number before positivity is tested.
        {R"({"sizes": "[0, 2.5]", "bias": true})", name + "every label in sizes must be a whole number."},
        {R"({"sizes": "[4, 0, 2]", "bias": true})", name + "layer sizes must be positive."},
        {R"({"sizes": "[-3, 2]", "bias": false})", name + "layer sizes must be positive."},
    };
    // The message shows which request failed.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kDense, c.inputs)), c.expected) << c.inputs;

    // Sizes of 1e300 (this integer, as a double) give counts of 601 digits,
    // compared exactly by the checked run rather than through floats.
    const zv::BigInteger n("100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137"
                           "508044786404370444383288387817694252323536043057564479218478670698284838720092657580373783"
                           "023379478809005936895323497079994508111903896764088007465274278014249457925878882005684283"
                           "8115669472196386865459400540160");
    // n is the exact integer held by the double 1e300. Each layer with bias is n·n + n, and the
    // two layers total twice that: a number near 2·10^600, hence 601 digits.
    const std::string layer = zv::BigInteger(n * n + n).get_str();
    const std::string total = zv::BigInteger((n * n + n) * 2).get_str();
    EXPECT_EQ(answer_text(solve_json(kDense, R"({"sizes": "[1e300, 1e300, 1e300]", "bias": true})")),
              R"({"per_layer":[)" + layer + "," + layer + R"(],"total":)" + total + "}");
    EXPECT_EQ(total.size(), 601u);

    // Builds the sizes 1 followed by 499 entries of 1000: 500 sizes, so 499 layers. Without bias,
    // the total is 1·1000 + 498·1000·1000 = 498001000.
    std::string five_hundred = "[1";
    for (int i = 1; i < 500; ++i) five_hundred += ", 1000";
    // The outcome must be SOLVED before its values are read; otherwise the solve message is shown.
    const zv::SolveResult widest = solve_json(kDense, R"({"sizes": ")" + five_hundred + R"(]", "bias": false})");
    ASSERT_EQ(widest.outcome, "SOLVED") << widest.message;
    ASSERT_EQ(widest.values.size(), 2u);
    EXPECT_EQ(widest.values[0].value.items().size(), 499u);
    EXPECT_EQ(widest.values[1].value.number_text(), "498001000");
}

// Called directly, a one-label list and a str value both fail the "at least 2 labels" test; the
// string is not parsed as a list here. An infinite size fails as not finite.
TEST(DenseParameterCount, DirectCallsReadTheSizes) {
    auto call = [](RuntimeValue sizes) { return orbista::ml_dense_parameter_count({sizes, zv::bool_value(true)}); };
    expect_rejections({
        {call(zv::float_list_value(std::vector<double>{5})), "sizes needs at least 2 labels"},
        {call(zv::str_value("[5, 3]")), "sizes needs at least 2 labels"},
        {call(zv::float_list_value(std::vector<double>{5, std::numeric_limits<double>::infinity()})),
         "every label in sizes must be a finite number"},
    });
    // The bias is tested for its truth: 2 counts as yes.
    const auto answer = orbista::ml_dense_parameter_count({zv::float_list_value(std::vector<double>{2, 3}), zv::int_value(2)});
    ASSERT_TRUE(answer.has_value()) << answer.error().message;
    EXPECT_EQ(zv::value_repr(*answer), "{'per_layer': [9], 'total': 9}");
}

// Builds the answer JSON with weights, biases and total in that key order, as the solve path
// prints it.
std::string conv_answer(const char* weights, const char* biases, const char* total) {
    return std::string(R"({"weights":)") + weights + R"(,"biases":)" + biases + R"(,"total":)" + total + "}";
}

// Values are inserted as raw JSON text, so callers pass true/false or numbers exactly as they
// should appear.
std::string conv_inputs(const char* in, const char* out, const char* kh, const char* kw, const char* groups, const char* bias) {
    return std::string(R"({"in_channels": )") + in + R"(, "out_channels": )" + out + R"(, "kernel_h": )" + kh +
           R"(, "kernel_w": )" + kw + R"(, "groups": )" + groups + R"(, "bias": )" + bias + "}";
}

// Weights are out·(in/groups)·kh·kw. For 3→64 with a 3×3 kernel, that is 64·3·9 = 1728, plus 64
// biases, totalling 1792. Depthwise 32→32 with groups 32 gives 32·1·9 = 288.
TEST(ConvParameterCount, DocumentedAnswersAndTheirChecks) {
    const std::string first =
        "Convolution parameter count: in_channels = 3, out_channels = 64, kernel_h = 3, kernel_w = 3, groups = 1, bias = yes";
    const std::string second =
        "Convolution parameter count: in_channels = 32, out_channels = 32, kernel_h = 3, kernel_w = 3, groups = 32, bias = no";
    const std::string divisible =
        "INVALID_INPUT: Parameter count of a 2-D convolution layer: in_channels and out_channels must both be divisible by groups.";
    documented_answers::expect_documented_answers(
        {kConv}, {{first, conv_answer("1728", "64", "1792")}, {second, conv_answer("288", "0", "288")}});
    // Some check answers are rejections, because their inputs break divisibility by groups.
    documented_answers::expect_documented_check_answers(
        first, {conv_answer("2304", "64", "2368"), conv_answer("1755", "65", "1820"), conv_answer("2304", "64", "2368"),
                conv_answer("2304", "64", "2368"), divisible});
    documented_answers::expect_documented_check_answers(
        second, {divisible, divisible, conv_answer("384", "0", "384"), conv_answer("384", "0", "384"), divisible});
}

// 64→128 with a 1×1 kernel and groups 4 gives 128·16 = 2048, plus 128 biases, totalling 2176.
// 64→128 with a 7×5 kernel and groups 2 gives 128·32·35 = 143360. The int64-maximum row gives m^4,
// about 7.2·10^75, then adds m biases; the result stays exact.
TEST(ConvParameterCount, GroupsAndSizes) {
    const std::string divisible =
        "INVALID_INPUT: Parameter count of a 2-D convolution layer: in_channels and out_channels must both be divisible by groups.";
    // 3 is not divisible by 2, so the first case is rejected before any count.
    const std::vector<Case> cases = {
        {conv_inputs("3", "64", "3", "3", "2", "true"), divisible},
        // groups divides in_channels but not out_channels.
        {conv_inputs("4", "6", "3", "3", "4", "true"), divisible},
        {conv_inputs("3", "3", "1", "1", "4", "true"), divisible},
        // A 1 x 1 kernel: out_channels in_channels / groups.
        {conv_inputs("64", "128", "1", "1", "4", "true"), conv_answer("2048", "128", "2176")},
        {conv_inputs("64", "128", "7", "5", "2", "false"), conv_answer("143360", "0", "143360")},
        // Depthwise: out_channels kh kw.
        {conv_inputs("16", "16", "5", "5", "16", "true"), conv_answer("400", "16", "416")},
        {conv_inputs("9223372036854775807", "9223372036854775807", "9223372036854775807", "9223372036854775807", "1", "true"),
         conv_answer("7237005577332262210834635695349653859421902880380109739573089701262786560001", "9223372036854775807",
                     "7237005577332262210834635695349653859421902880380109739582313073299641335808")},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kConv, c.inputs)), c.expected) << c.inputs;
}

// Sizes are tested in the order in_channels, out_channels, kernel_h, kernel_w, groups, and the
// message names the first one that fails, even when later ones are also bad. A float 2.0 and a str
// "3" are both rejected on these direct calls. Divisibility is tested only once all five pass.
TEST(ConvParameterCount, DirectCallsNameTheFirstBadSize) {
    auto call = [](RuntimeValue in, RuntimeValue out, RuntimeValue kh, RuntimeValue kw, RuntimeValue groups) {
        return orbista::ml_conv_parameter_count({in, out, kh, kw, groups, zv::bool_value(true)});
    };
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue zero = zv::int_value(0);
    expect_rejections({
        {call(zero, zero, zero, zero, zero), "in_channels must be a whole number >= 1"},
        {call(one, zv::float_value(2.0), zero, zero, zero), "out_channels must be a whole number >= 1"},
        {call(one, one, zv::int_value(-3), zero, zero), "kernel_h must be a whole number >= 1"},
        {call(one, one, one, zv::str_value("3"), zero), "kernel_w must be a whole number >= 1"},
        {call(one, one, one, one, zero), "groups must be a whole number >= 1"},
        {call(one, one, one, one, zv::int_value(2)), "in_channels and out_channels must both be divisible by groups"},
    });
}

// The cell is quoted as a JSON string; the other fields are raw.
std::string rnn_inputs(const char* cell, const char* in, const char* hidden, const char* layers, const char* bidirectional) {
    return std::string(R"({"cell": ")") + cell + R"(", "input_size": )" + in + R"(, "hidden_size": )" + hidden +
           R"(, "num_layers": )" + layers + R"(, "bidirectional": )" + bidirectional + "}";
}

// Expected numbers fit gates·(hidden·input + hidden² + 2·hidden) per direction, with 4 gates for
// LSTM and 3 for GRU. LSTM 100, 128 gives 4·29440 = 117760. The second GRU layer reads 2·64 = 128
// inputs: 3·12416·2 = 74496.
TEST(RnnParameterCount, DocumentedAnswersAndTheirChecks) {
    const std::string first =
        "RNN parameter count: cell = lstm, input_size = 100, hidden_size = 128, num_layers = 1, bidirectional = no";
    const std::string second =
        "RNN parameter count: cell = gru, input_size = 32, hidden_size = 64, num_layers = 2, bidirectional = yes";
    documented_answers::expect_documented_answers({kRnn}, {{first, R"({"per_layer":[117760],"total":117760})"},
                                                           {second, R"({"per_layer":[37632,74496],"total":112128})"}});
    documented_answers::expect_documented_check_answers(
        first, {R"({"per_layer":[118272],"total":118272})", R"({"per_layer":[119196],"total":119196})",
                R"({"per_layer":[117760,132096],"total":249856})"});
    documented_answers::expect_documented_check_answers(
        second, {R"({"per_layer":[38016,74496],"total":112512})", R"({"per_layer":[38610,76830],"total":115440})",
                 R"({"per_layer":[37632,74496,74496],"total":186624})"});
}

// The upper LSTM layers take 2·20 = 40 inputs: 4·(800 + 400 + 40)·2 = 9920. The bounds are
// inclusive: 201, 1000001 and 65537 are each just past their limit.
TEST(RnnParameterCount, CellsDirectionsAndBounds) {
    const std::string bounds =
        "INVALID_INPUT: Parameter count of an LSTM, GRU or simple RNN: num_layers must be at most 200, input_size at most "
        "1000000 and hidden_size at most 65536.";
    const std::vector<Case> cases = {
        {rnn_inputs("rnn", "1", "1", "1", "false"), R"({"per_layer":[4],"total":4})"},
        {rnn_inputs("rnn", "1", "1", "1", "true"), R"({"per_layer":[8],"total":8})"},
        // Layers above the first read both directions of the one below.
        {rnn_inputs("lstm", "10", "20", "3", "true"), R"({"per_layer":[5120,9920,9920],"total":24960})"},
        {rnn_inputs("gru", "7", "5", "3", "false"), R"({"per_layer":[210,180,180],"total":570})"},
        {rnn_inputs("rnn", "1", "1", "201", "false"), bounds},
        {rnn_inputs("rnn", "1000001", "1", "1", "false"), bounds},
        {rnn_inputs("rnn", "1", "65537", "1", "false"), bounds},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kRnn, c.inputs)), c.expected) << c.inputs;

    // Every size sits exactly at its bound and is accepted. The first layer is 4·(65536·10^6 +
    // 65536² + 131072)·2 = 558648786944. Each of the other 199 layers reads 131072 inputs, giving
    // 103080263680, which sums to the total checked below.
    const zv::SolveResult largest = solve_json(kRnn, rnn_inputs("lstm", "1000000", "65536", "200", "true"));
    ASSERT_EQ(largest.outcome, "SOLVED") << largest.message;
    ASSERT_EQ(largest.values.size(), 2u);
    const auto& per_layer = largest.values[0].value.items();
    ASSERT_EQ(per_layer.size(), 200u);
    EXPECT_EQ(per_layer[0].number_text(), "558648786944");
    EXPECT_EQ(per_layer[199].number_text(), "103080263680");
    EXPECT_EQ(largest.values[1].value.number_text(), "21071621259264");
}

// All three sizes are checked for whole numbers ≥ 1 before any bound, so the float 1.0 layer count
// is reported ahead of the oversized input. A value of 10^20 passes that test but fails the
// bounds.
TEST(RnnParameterCount, DirectCallsTestEverySizeFirst) {
    auto call = [](RuntimeValue in, RuntimeValue hidden, RuntimeValue layers) {
        return orbista::ml_rnn_parameter_count({zv::str_value("lstm"), in, hidden, layers, zv::bool_value(false)});
    };
    const RuntimeValue one = zv::int_value(1);
    expect_rejections({
        // All three are tested before the bounds.
        {call(zv::int_value(2000000), one, zv::float_value(1.0)), "sizes must be whole numbers >= 1"},
        {call(zv::int_value(0), one, one), "sizes must be whole numbers >= 1"},
        {call(one, one, zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))),
         "num_layers must be at most 200, input_size at most 1000000 and hidden_size at most 65536"},
    });
    // True is accepted as input size 1, giving LSTM 1, 1: 4·(1 + 1 + 2) = 16.
    const auto answer = call(zv::bool_value(true), one, one);
    ASSERT_TRUE(answer.has_value()) << answer.error().message;
    EXPECT_EQ(zv::value_repr(*answer), "{'per_layer': [16], 'total': 16}");
}

// Builds the answer JSON with its five keys in the order the solve path prints them.
std::string transformer_answer(const char* attention, const char* feed_forward, const char* layer_norms,
                               const char* per_layer, const char* total) {
    return std::string(R"({"attention":)") + attention + R"(,"feed_forward":)" + feed_forward + R"(,"layer_norms":)" +
           layer_norms + R"(,"per_layer":)" + per_layer + R"(,"total":)" + total + "}";
}

std::string transformer_inputs(const char* d_model, const char* n_heads, const char* d_ff, const char* n_layers) {
    return std::string(R"({"d_model": )") + d_model + R"(, "n_heads": )" + n_heads + R"(, "d_ff": )" + d_ff +
           R"(, "n_layers": )" + n_layers + "}";
}

// Expected numbers fit attention 4·(d² + d), feed-forward 2·d·d_ff + d_ff + d, and layer norms
// 4·d, with n_heads never entering the count. For d = 512 and d_ff = 2048 this gives 1050624,
// 2099712 and 2048, so 3152384 per layer and 18914304 over 6 layers.
TEST(TransformerParameterCount, DocumentedAnswersAndTheirChecks) {
    const std::string first = "Transformer parameter count: d_model = 512, n_heads = 8, d_ff = 2048, n_layers = 6";
    const std::string second = "Transformer parameter count: d_model = 768, n_heads = 12, d_ff = 3072, n_layers = 12";
    const std::string divisible = "INVALID_INPUT: Parameter count of a transformer encoder: d_model must be divisible by n_heads.";
    documented_answers::expect_documented_answers(
        {kTransformer}, {{first, transformer_answer("1050624", "2099712", "2048", "3152384", "18914304")},
                         {second, transformer_answer("2362368", "4722432", "3072", "7087872", "85054464")}});
    // The first two checks break divisibility by n_heads and are rejected.
    documented_answers::expect_documented_check_answers(
        first, {divisible, divisible, transformer_answer("1050624", "2100737", "2048", "3153409", "18920454"),
                transformer_answer("1050624", "2099712", "2048", "3152384", "22066688")});
    documented_answers::expect_documented_check_answers(
        second, {divisible, divisible, transformer_answer("2362368", "4723969", "3072", "7089409", "85072908"),
                 transformer_answer("2362368", "4722432", "3072", "7087872", "92142336")});
}

// 1, 1, 1, 1 gives attention 8, feed-forward 4 and layer norms 4, so 16 in all. The upper limits
// are inclusive: d_model 8192, d_ff 32768 and 200 layers. 8194 with 3 heads is reported as not
// divisible, because divisibility is tested first.
TEST(TransformerParameterCount, HeadsChangeNothingAndBounds) {
    const std::string name = "INVALID_INPUT: Parameter count of a transformer encoder: ";
    const std::string base = transformer_answer("1050624", "2099712", "2048", "3152384", "18914304");
    const std::vector<Case> cases = {
        {transformer_inputs("512", "1", "2048", "6"), base},
        {transformer_inputs("512", "512", "2048", "6"), base},
        {transformer_inputs("1", "1", "1", "1"), transformer_answer("8", "4", "4", "16", "16")},
        {transformer_inputs("64", "64", "256", "3"), transformer_answer("16640", "33088", "256", "49984", "149952")},
        {transformer_inputs("8192", "1", "32768", "200"),
         transformer_answer("268468224", "536911872", "32768", "805412864", "161082572800")},
        {transformer_inputs("100", "8", "400", "2"), name + "d_model must be divisible by n_heads."},
        {transformer_inputs("8", "16", "4", "2"), name + "d_model must be divisible by n_heads."},
        {transformer_inputs("8193", "1", "1", "1"), name + "sizes too large."},
        {transformer_inputs("8192", "1", "32769", "1"), name + "sizes too large."},
        {transformer_inputs("8192", "1", "1", "201"), name + "sizes too large."},
        // Divisibility is tested before the bounds.
        {transformer_inputs("8194", "3", "1", "1"), name + "d_model must be divisible by n_heads."},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kTransformer, c.inputs)), c.expected) << c.inputs;
}

// The whole-number tests run before any division, so n_heads 0 gives the size message rather than
// a division by zero. A float 8.0 fails those tests as well. 9 by 2 fails divisibility. 10^20 with
// one head divides evenly and then fails as too large.
TEST(TransformerParameterCount, DirectCallsTestEverySizeFirst) {
    auto call = [](RuntimeValue d, RuntimeValue heads) {
        return orbista::ml_transformer_parameter_count({d, heads, zv::int_value(4), zv::int_value(1)});
    };
    expect_rejections({
        // Every size is tested before anything is divided.
        {call(zv::int_value(3), zv::int_value(0)), "all sizes must be whole numbers >= 1"},
        {call(zv::float_value(8.0), zv::int_value(2)), "all sizes must be whole numbers >= 1"},
        {call(zv::int_value(9), zv::int_value(2)), "d_model must be divisible by n_heads"},
        {call(zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")), zv::int_value(1)), "sizes too large"},
    });
}

}  // namespace

}  // namespace parameter_counts_test
