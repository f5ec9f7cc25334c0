// The answer figures of real procedures: the Adam step's worked example, the
// entropy's choice of unit, a confusion matrix, a layer's bias switch, the
// lines of linear models and a ROC curve.
#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/answer_outputs.hpp>
#include <zv/figures/figure_builder.hpp>
#include <zv/figures/figure_context.hpp>
#include <zv/figures/sweep_plans.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace answer_figures_test {
namespace {

// Holds a solved answer together with the figures drawn from it.
struct Answered {
    zv::SolveResult answer;
    std::vector<zv::Figure> figures;
};

Answered figures_of(std::string_view key, const zv::RequestInputs& inputs) {
    const zv::ModelPack& pack = orbista::builtin_model();
    // The steps taken by the solve are the difference between two reads of the work counter, taken
    // before and after it.
    const std::uint64_t c0 = zv::work_counter();
    zv::SolveResult answer = zv::solve(pack, key, inputs, std::nullopt);
    const std::uint64_t steps = zv::work_counter() - c0;
    // This is an EXPECT, not an ASSERT, so the figures are still drawn and the test goes on even
    // when solving fails.
    EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
    // A clock that never moves: the figures must not depend on how fast this
    // machine (or a sanitizer build) runs; the time cap has tests of its own.
    std::vector<zv::Figure> figures = zv::draw_figures(pack, key, inputs, std::nullopt, std::nullopt, std::nullopt,
                                                       zv::HandedAnswer{answer, steps},
                                                       [] { return std::chrono::nanoseconds(0); });
    return {std::move(answer), std::move(figures)};
}

// The worked example, in the order the question states it.
zv::RequestInputs adam_inputs() {
    // Vectors and t are passed as text inputs; lr, the two betas and eps are passed as float
    // inputs.
    return {{"w", zv::text_input("[1, -2]")}, {"grad", zv::text_input("[0.5, -1]")}, {"m", zv::text_input("[0, 0]")},
            {"v", zv::text_input("[0, 0]")},  {"t", zv::text_input("1")},          {"lr", zv::float_input(0.001)},
            {"beta1", zv::float_input(0.9)},  {"beta2", zv::float_input(0.999)},    {"eps", zv::float_input(1e-08)}};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search restarts one character past each match, so overlapping matches count: count_of("aaa",
// "aa") is 2.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(AnswerFigures, AdamStepFiguresAndTheirIds) {
    const Answered adam = figures_of("ml_adam_step", adam_inputs());
    ASSERT_GE(adam.figures.size(), 2u);
    const zv::Figure& first = adam.figures[0];
    // The slug carries "live-1", while the ids inside the svg drop "live". They end in -t, -d and
    // -k, for the title, the description and the clip path.
    EXPECT_EQ(first.slug, "ml-adam-step-live-1");
    EXPECT_TRUE(first.svg.starts_with("<svg class=\"zvp\" viewBox=\"0 0 520 340\" role=\"img\" "
                                      "aria-labelledby=\"zvr-ml-adam-step-1-t\" aria-describedby=\"zvr-ml-adam-step-1-d\""));
    EXPECT_TRUE(contains(first.svg, "<title id=\"zvr-ml-adam-step-1-t\">"));
    EXPECT_TRUE(contains(first.svg, "<desc id=\"zvr-ml-adam-step-1-d\">"));
    EXPECT_TRUE(contains(first.svg, "<clipPath id=\"zvr-ml-adam-step-1-k\">"));
    EXPECT_TRUE(contains(first.svg, "clip-path=\"url(#zvr-ml-adam-step-1-k)\""));
    // The literal CLIPID must not appear anywhere in the finished svg.
    EXPECT_FALSE(contains(first.svg, "CLIPID"));
    EXPECT_TRUE(first.title.ends_with(" varies")) << first.title;
    EXPECT_EQ(adam.figures[1].slug, "ml-adam-step-live-2");
    // Nine inputs: the note lists the first eight.
    for (const zv::Figure& figure : adam.figures)
        EXPECT_TRUE(figure.caption.ends_with(" Your inputs: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], "
                                             "t = 1, lr = 0.001, beta1 = 0.9, beta2 = 0.999."))
            << figure.caption;
}

TEST(AnswerFigures, AdamStepPlotsTheNewParametersAndVariesTenCandidates) {
    const zv::ModelPack& pack = orbista::builtin_model();
    const zv::SolveResult answer = zv::solve(pack, "ml_adam_step", adam_inputs(), std::nullopt);
    // Builds the figure context by hand, step by step, instead of going through figures_of.
    zv::FigureContext context;
    context.outputs = zv::answer_outputs(pack, "ml_adam_step", answer);
    context.plotted_outputs = zv::choose_plotted_outputs(context.outputs, "w_new");
    // The target w_new is a two-entry vector, so both of its entries are plotted, at indices 0 and
    // 1. The headline rounds 0.99900000002 to 0.999.
    EXPECT_EQ(context.plotted_outputs, (std::vector<zv::OutputSelector>{{"w_new", 0}, {"w_new", 1}}));
    EXPECT_EQ(zv::compose_headline(context.outputs, "w_new", context.plotted_outputs),
              "w_new = [0.999, -1.999]");
    context.figure_inputs = zv::figure_inputs_for(pack, "ml_adam_step");
    context.named_inputs = adam_inputs();
    std::vector<std::pair<std::string, std::string>> named;
    // With 400 as the second argument there are ten candidates: the five scalars first, then
    // vector entries in input order, ending after m's first entry. So v and m's second entry are
    // never offered.
    for (const zv::VariedInput& candidate : zv::collect_sweep_candidates(context, 400, nullptr))
        named.emplace_back(candidate.name, candidate.label);
    EXPECT_EQ(named, (std::vector<std::pair<std::string, std::string>>{
                         {"t", "step number after this update (1 for the first step)"},
                         {"lr", "learning rate"},
                         {"beta1", "first-moment decay (e.g. 0.9)"},
                         {"beta2", "second-moment decay (e.g. 0.999)"},
                         {"eps", "denominator constant (e.g. 1e-8)"},
                         {"w", "parameters, entry 1"},
                         {"w", "parameters, entry 2"},
                         {"grad", "gradient, entry 1"},
                         {"grad", "gradient, entry 2"},
                         {"m", "first-moment estimate before the step (zeros at the start), entry 1"},
                     }));
    // Passing 25 instead of 400 cuts the same candidate list down to two.
    EXPECT_EQ(zv::collect_sweep_candidates(context, 25, nullptr).size(), 2u);
}

TEST(AnswerFigures, EntropyForEachUnitOfInformation) {
    const Answered entropy =
        figures_of("ml_entropy", {{"p", zv::text_input("[0.5, 0.25, 0.25]")}, {"unit", zv::text_input("bits")}});
    const zv::ModelPack& pack = orbista::builtin_model();
    const std::vector<zv::AnswerOutput> outputs = zv::answer_outputs(pack, "ml_entropy", entropy.answer);
    // The entropy is a single number, so its one selector has no entry index.
    EXPECT_EQ(zv::choose_plotted_outputs(outputs, "entropy"), (std::vector<zv::OutputSelector>{{"entropy", std::nullopt}}));
    const std::vector<zv::OutputSelector> plotted = zv::choose_plotted_outputs(outputs, "entropy");
    EXPECT_EQ(zv::compose_headline(outputs, "entropy", plotted), "entropy = 1.5;  perplexity = 2.828");
    ASSERT_FALSE(entropy.figures.empty());
    bool found = false;
    for (const zv::Figure& figure : entropy.figures) {
        if (!contains(figure.caption, "for every choice of unit")) continue;
        found = true;
        // For p = [0.5, 0.25, 0.25], H = 0.5*1 + 2*0.25*2 = 1.5 bits. That is 1.5 ln 2 = 1.04 nats
        // and 1.5 log10 2 = 0.4515 bans, and the perplexity is 2^1.5 = 2.828.
        EXPECT_TRUE(contains(figure.caption, "nats: 1.04; bits: 1.5; bans: 0.4515.")) << figure.caption;
        // The meaning "H(p) in the stated unit" is a formula: the symbol names it.
        EXPECT_EQ(figure.title, "entropy for each choice of unit of information: nats (natural log), bits (...");
    }
    EXPECT_TRUE(found);
}

TEST(AnswerFigures, ConfusionMatrixAsAHeatMap) {
    const Answered confusion = figures_of("ml_multiclass_confusion_matrix",
                                          {{"y_true", zv::text_input("[0, 1, 2, 2, 1, 0, 2, 1]")},
                                           {"y_pred", zv::text_input("[0, 2, 2, 2, 1, 0, 1, 1]")}});
    bool found = false;
    for (const zv::Figure& figure : confusion.figures) {
        // The figure is picked by its exact title. With classes 0 to 2, the rows come out as [2,
        // 0, 0], [0, 2, 1] and [0, 1, 2].
        if (figure.title != "The computed confusion matrix: row = true class, column = predicted class (3 x 3)") continue;
        found = true;
        EXPECT_TRUE(figure.caption.starts_with(
            "Each cell is one entry of matrix for your inputs (row by row; shade by size and sign)."));
        EXPECT_TRUE(contains(figure.svg, "class=\"zvp-ht\""));
    }
    EXPECT_TRUE(found);
}

TEST(AnswerFigures, ConvolutionParametersWithAndWithoutBias) {
    const Answered conv = figures_of("ml_conv_parameter_count",
                                     {{"in_channels", zv::text_input("3")}, {"out_channels", zv::text_input("64")},
                                      {"kernel_h", zv::text_input("3")}, {"kernel_w", zv::text_input("3")},
                                      {"groups", zv::text_input("1")}, {"bias", zv::text_input("yes")}});
    bool found = false;
    for (const zv::Figure& figure : conv.figures) {
        if (!contains(figure.caption, "for every choice of bias")) continue;
        found = true;
        // The weights are 3*64*3*3 = 1728; adding 64 biases gives 1792.
        EXPECT_TRUE(contains(figure.caption, "true: 1792; false: 1728.")) << figure.caption;
        // "yes" is the choice "true": its bar is the highlighted one.
        const std::size_t marked = figure.svg.find("<rect class=\"zvp-b\"");
        const std::size_t greyed = figure.svg.find("<rect class=\"zvp-b4\"");
        EXPECT_NE(greyed, std::string::npos);
        // If no zvp-b bar exists, marked is npos, the largest value, so this check fails. The
        // highlighted bar must come before the greyed one.
        EXPECT_LT(marked, greyed);
    }
    EXPECT_TRUE(found);
}

// Returns the first figure with exactly this title, or nullptr if there is none. The pointer is
// valid only while the vector lives.
const zv::Figure* titled(const std::vector<zv::Figure>& figures, const std::string& title) {
    for (const zv::Figure& figure : figures)
        if (figure.title == title) return &figure;
    return nullptr;
}

TEST(AnswerFigures, KMeansPointsColouredByTheirClusters) {
    const Answered kmeans = figures_of("ml_kmeans", {{"X", zv::text_input("[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]]")},
                                                     {"C", zv::text_input("[[1, 1], [5, 6]]")}});
    const zv::Figure* points = titled(kmeans.figures, "The points of X in the plane");
    ASSERT_NE(points, nullptr);
    // The caption must count all 7 rows of X and list both the computed centroids and the given C,
    // 2 points each.
    EXPECT_TRUE(points->caption.starts_with("The 7 rows of X as points (first column across, second up), coloured by "
                                            "labels. Squares: centroids (2 points). Squares: C (2 points)."))
        << points->caption;
    // Each cluster label gets its own legend text.
    EXPECT_TRUE(contains(points->svg, ">labels 0</text>"));
    EXPECT_TRUE(contains(points->svg, ">labels 1</text>"));
}

TEST(AnswerFigures, LinearModelsDrawTheirSeparatingLine) {
    const Answered logistic = figures_of("ml_logistic_regression_predict", {{"w", zv::text_input("[0.8, -0.4]")},
                                                                           {"b", zv::float_input(-0.2)},
                                                                           {"X", zv::text_input("[[1, 2], [3, 1], [0, 0]]")}});
    const zv::Figure* points = titled(logistic.figures, "The points of X in the plane");
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(contains(points->caption, " Line: where w.x + b = 0."));
    // The separating line is the dashed zvp-c4 line, with a dash pattern of "6 4".
    EXPECT_TRUE(contains(points->svg, "<line class=\"zvp-c4\" stroke-dasharray=\"6 4\""));

    // The perceptron starts from w = [0, 0] and b = 0; its line is that of
    // the weights the epoch answers.
    struct Epoch {
        const char* X;
        const char* y;
        const char* line;  // nullptr: neither drawn nor named
    };
    const Epoch epochs[] = {
        // w_new = [2, 1], b_new = 1: the line 2 x + y + 1 = 0.
        {"[[2, 1], [-1, -2], [1, -1], [-2, 1]]", "[1, -1, 1, -1]", ", coloured by y. Line: where w_new.x + b_new = 0."},
        // Updates that cancel out: w_new = [0, 0], b_new = -1.
        {"[[-2, -2], [-2, -1], [0, -1]]", "[1, -1, -1]", nullptr},
    };
    for (const Epoch& epoch : epochs) {
        const Answered perceptron = figures_of("ml_perceptron_epoch", {{"X", zv::text_input(epoch.X)},
                                                                       {"y", zv::text_input(epoch.y)},
                                                                       {"w", zv::text_input("[0, 0]")},
                                                                       {"b", zv::float_input(0.0)},
                                                                       {"lr", zv::float_input(1.0)}});
        const zv::Figure* points = titled(perceptron.figures, "The points of X in the plane");
        ASSERT_NE(points, nullptr) << epoch.X;
        // The dashed line must be drawn exactly when the epoch names one. With w_new = [0, 0] and
        // b_new = -1, the equation w.x + b = 0 has no solutions, so there is no line to draw.
        EXPECT_EQ(contains(points->svg, "stroke-dasharray=\"6 4\""), epoch.line != nullptr) << epoch.X;
        if (epoch.line != nullptr) {
            EXPECT_TRUE(contains(points->caption, epoch.line)) << points->caption;
        } else {
            EXPECT_FALSE(contains(points->caption, "Line")) << points->caption;
        }
    }
}

TEST(AnswerFigures, RocCurveDrawnThroughItsTiedRates) {
    const Answered roc = figures_of("ml_roc_curve", {{"y_true", zv::text_input("[1, 0, 1, 0, 0, 1]")},
                                                     {"scores", zv::text_input("[3, 1, 2, 2, 0, 4]")}});
    const zv::Figure* curve =
        titled(roc.figures, "True positive rates, starting at 0 against false positive rates, starting at 0");
    ASSERT_NE(curve, nullptr);
    // Sorted by descending score, the labels run 1, 1, then a tied pair at score 2, then 0, 0. So
    // the tpr goes 0, 1/3, 2/3, then reaches 1 together with an fpr of 1/3 at the tie.
    EXPECT_TRUE(curve->caption.starts_with("The computed tpr plotted against fpr (6 points, from your inputs).")) << curve->caption;
    // fpr 0, 0, 0, 1/3, 2/3, 1: up the left edge first, then across.
    EXPECT_TRUE(contains(curve->svg, "d=\"M117.9,265.5 L117.9,195.8 L117.9,126.2 L239.3,56.5 L360.7,56.5 L482.1,56.5\""))
        << curve->svg;
    // No figure with this cut-off title may be drawn for the ROC answer.
    EXPECT_EQ(titled(roc.figures, "The computed distinct scores, descending (one per curve po..."), nullptr);
}

TEST(AnswerFigures, AdamStepVectorsAndEntries) {
    const Answered adam = figures_of("ml_adam_step", adam_inputs());
    const zv::Figure* vectors = titled(adam.figures, "The vectors in the plane");
    ASSERT_NE(vectors, nullptr);
    // Inputs and answers of the kind "number" share the empty unit; the
    // moments start at zero and are named, not drawn.
    EXPECT_TRUE(vectors->caption.starts_with("Each vector drawn from the origin: w = (1, -2), grad = (0.5, -1), m_new = "
                                             "(0.05, -0.1), v_new = (0.00025, 0.001), w_new = (0.999, -1.999) (answers "
                                             "drawn bold). Zero (not drawn): m, v."))
        << vectors->caption;
    // Exactly two zvp-c4 lines must appear in the vectors figure.
    EXPECT_EQ(count_of(vectors->svg, "<line class=\"zvp-c4\""), 2u);
}

TEST(AnswerFigures, SoftmaxEntriesAsBars) {
    const Answered softmax = figures_of("ml_softmax", {{"z", zv::text_input("[1, 2, 3]")}});
    bool found = false;
    for (const zv::Figure& figure : softmax.figures) {
        if (!figure.caption.starts_with("Every entry of probabilities")) continue;
        found = true;
        // exp(1), exp(2) and exp(3) are 2.718, 7.389 and 20.09, which sum to 30.19. Dividing by
        // the sum gives 0.09003, 0.2447 and 0.6652.
        EXPECT_TRUE(figure.caption.starts_with("Every entry of probabilities as computed for your inputs (3 entries: "
                                               "0.09003, 0.2447, 0.6652)."))
            << figure.caption;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace answer_figures_test
