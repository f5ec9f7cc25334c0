// The series figure: the lists an answer computes, paired against a list
// that never decreases or by entry with the lists that go with the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zv/figures/series_figure.hpp"

namespace zv::figure_series_test {
namespace {

// Tests draw_series_figure and next_companion_series: which list outputs of an answer are drawn,
// and whether they are drawn as bars or dots by entry or as curves against a list that never
// decreases. Each test builds outputs with out, wraps them with answer into a FigureContext, and
// checks the returned title, caption and body SVG, or that no figure is returned. The companion
// test builds SeriesCandidate values by hand and calls next_companion_series repeatedly until it
// returns null.
JsonValue json(std::string_view text) { return *parse_json(text); }

std::size_t count(const std::string& text, const std::string& part) {
    // The search restarts one character past each hit, so overlapping hits are counted.
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The unit defaults to "1", so out("a", "[1]") is a unitless output. The value text must parse,
// since json dereferences the result.
AnswerOutput out(std::string symbol, std::string_view value, std::string meaning = "", std::string unit = "1") {
    return AnswerOutput{std::move(symbol), std::move(unit), std::move(meaning), json(value)};
}

FigureContext answer(std::vector<AnswerOutput> outputs) {
    FigureContext c;
    c.outputs = std::move(outputs);
    c.headline = "headline";
    return c;
}

// std::to_string writes six decimals, so numbers(2, 0.5) is "[0.500000, 1.000000]".
std::string numbers(int n, double scale) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += (i ? ", " : "") + std::to_string(scale * (i + 1));
    return text + "]";
}

// ---------------------------------------------------------------------------
// Companion series

TEST(CompanionSeries, RelatedNamesOfOneUnitAndKind) {
    const std::vector<AnswerOutput> outputs = {
        out("loss_train", "[0.5, 0.4]"), out("alpha", "[0.1, 0.2]"),      out("loss_test", "[0.6, 0.5]"),
        out("loss_kg", "[0.6, 0.5]", "", "kg"), out("loss_count", "[1, 2]"), out("loss_val", "[0.7, 0.1, 0.3]"),
        out("loss_other", "[0.2, 0.1]"),
    };
    std::vector<SeriesCandidate> candidates;
    for (const AnswerOutput& o : outputs) {
        std::vector<double> values;
        for (const JsonValue& v : o.value.items()) values.push_back(v.number_as_double());
        // Each candidate points into outputs, which is never changed afterwards, so the pointers
        // stay valid.
        candidates.push_back(SeriesCandidate{&o, values});
    }
    // The state keeps a pointer into candidates, so candidates must not grow after this point,
    // because a reallocation would leave the pointer dangling.
    CompanionSeries state{candidates, &candidates.front(), 0, 3};
    std::vector<std::string> found;
    while (const SeriesCandidate* next = next_companion_series(state)) found.push_back(next->output->symbol);
    // The reference itself first, then at most two: another unit, whole numbers
    // only, another length and an unrelated name are passed over.
    EXPECT_EQ(found, (std::vector<std::string>{"loss_train", "loss_test", "loss_other"}));

    // Returns whether b is offered as a companion to a when both are unitless lists of the same
    // two numbers.
    const auto related = [](std::string a, std::string b) {
        const AnswerOutput x{a, "1", "", json("[0.5, 1]")};
        const AnswerOutput y{b, "1", "", json("[0.5, 1]")};
        const std::vector<SeriesCandidate> pair = {{&x, {0.5, 1.0}}, {&y, {0.5, 1.0}}};
        CompanionSeries s{pair, &pair.front(), 1, 3};
        return next_companion_series(s) != nullptr;
    };
    // Judging by these cases, a shared suffix or names of two letters count as related, while
    // different five-letter names or a name that is only a prefix of the other do not.
    EXPECT_TRUE(related("acc", "x_acc"));
    EXPECT_TRUE(related("ab", "cd"));
    EXPECT_FALSE(related("alpha", "beta"));
    EXPECT_FALSE(related("ab", "abc"));
    EXPECT_TRUE(related("\xCE\xB1\xCE\xB2\xCE\xB3_1", "\xCE\xB1\xCE\xB2\xCE\xB3_2"));  // three Greek letters in common
}

// ---------------------------------------------------------------------------
// By entry

TEST(SeriesFigure, OneListAsBars) {
    // The scalar loss is not a list, so only p is drawn, and its meaning supplies the title.
    const std::optional<FigureParts> parts =
        draw_series_figure(answer({out("loss", "0.3"), out("p", "[0.2, 0.7, 0.1]", "predicted probabilities")}));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed predicted probabilities");
    EXPECT_EQ(parts->caption, "Every entry of p as computed for your inputs (3 entries: 0.2, 0.7, 0.1).");
    for (const char* label : {">1</text>", ">2</text>", ">3</text>", ">Entry</text>"})
        EXPECT_TRUE(contains(parts->body, label)) << label;
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\""), 3u);
}

TEST(SeriesFigure, LongListsAreListedInPartAndDrawnAsLines) {
    const std::optional<FigureParts> ten = draw_series_figure(answer({out("v", numbers(10, 0.5))}));
    ASSERT_TRUE(ten);
    // The caption lists the first eight entries, then "...".
    EXPECT_EQ(ten->caption, "Every entry of v as computed for your inputs (10 entries: 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, ...).");
    const std::optional<FigureParts> many = draw_series_figure(answer({out("v", numbers(41, 0.5))}));
    ASSERT_TRUE(many);
    // At 41 entries the bars become one line through a dot per entry.
    EXPECT_EQ(count(many->body, "<rect class=\"zvp-b"), 0u);
    EXPECT_EQ(count(many->body, "<path class=\"zvp-c\""), 1u);
    EXPECT_EQ(count(many->body, "<circle class=\"zvp-d\""), 41u);  // entries are separate cases: dotted
    // A list of one entry, a list holding text, or one of 401 numbers is no series.
    EXPECT_FALSE(draw_series_figure(answer({out("v", "[1.5]"), out("t", "[1, \"a\"]"), out("w", numbers(401, 1))})));
}

TEST(SeriesFigure, ListsThatGoWithTheFirst) {
    const std::optional<FigureParts> grads =
        draw_series_figure(answer({out("grad_w", "[0.1, 0.2]"), out("grad_b", "[0.3, 0.4]")}));
    ASSERT_TRUE(grads);
    EXPECT_EQ(grads->title, "The computed grad_w, grad_b");
    EXPECT_EQ(grads->caption, "Every entry of grad_w, grad_b as computed for your inputs (2 entries, grad_w first: 0.1, 0.2).");
    EXPECT_TRUE(contains(grads->body, "rotate(-90)\" text-anchor=\"middle\">Value</text>"));
    // The second series draws in class zvp-b2: one bar per entry plus its legend swatch.
    EXPECT_EQ(count(grads->body, "<rect class=\"zvp-b2\""), 3u);  // two bars and the legend swatch

    const std::optional<FigureParts> kilograms = draw_series_figure(
        answer({out("grad_w", "[0.1, 0.2]", "", "kg"), out("grad_b", "[0.3, 0.4]", "", "kg")}));
    // With a shared unit, the y title shows it in brackets.
    EXPECT_TRUE(contains(kilograms->body, ">Value (kg)</text>"));

    // b_new is whole numbers only where w_new is not.
    const std::optional<FigureParts> steps = draw_series_figure(answer({out("w_new", "[0.5, 1.5]"), out("b_new", "[1, 2]")}));
    // b_new is left out, so only w_new is named.
    EXPECT_EQ(steps->caption, "Every entry of w_new as computed for your inputs (2 entries: 0.5, 1.5).");

    // Too short to pair: x alone, since y is not whole as x is.
    const std::optional<FigureParts> short_x =
        draw_series_figure(answer({out("x", "[1, 2, 3]"), out("y", "[0.5, 0.25, 0.2]")}));
    // x alone is drawn by entry, not as an axis for y.
    EXPECT_EQ(short_x->caption, "Every entry of x as computed for your inputs (3 entries: 1, 2, 3).");
    // Whole numbers cannot be plotted against x: by entry, together.
    const std::optional<FigureParts> whole = draw_series_figure(answer({out("x", "[1, 2, 3, 4]"), out("z", "[3, 1, 4, 1]")}));
    // The caption names both lists and says that x is the first one listed.
    EXPECT_EQ(whole->caption, "Every entry of x, z as computed for your inputs (4 entries, x first: 1, 2, 3, 4).");
}

TEST(SeriesFigure, TextListsLabelTheBars) {
    const std::optional<FigureParts> parts = draw_series_figure(
        answer({out("classes", R"(["alpha", "a very long class name"])"), out("score", "[0.25, 0.75]", "Class score")}));
    ASSERT_TRUE(parts);
    // Each text entry labels a bar, and a long one is cut at a word with "...".
    EXPECT_TRUE(contains(parts->body, ">alpha</text>"));
    EXPECT_TRUE(contains(parts->body, ">a very...</text>"));
    // The meaning becomes part of the title in lower case.
    EXPECT_EQ(parts->title, "The computed class score");
}

// ---------------------------------------------------------------------------
// Paired

TEST(SeriesFigure, CurveAgainstAnIncreasingList) {
    // x rises strictly and becomes the axis, so y is drawn against it, and both meanings go into
    // the title.
    const std::optional<FigureParts> parts = draw_series_figure(
        answer({out("x", "[1, 2, 3, 4]", "Recall"), out("y", "[0.5, 0.25, 0.2, 0.1]", "Precision (share)")}));
    ASSERT_TRUE(parts);
    // The leading capital of "Precision (share)" is kept, and its bracket is dropped.
    EXPECT_EQ(parts->title, "Precision against recall");
    EXPECT_EQ(parts->caption, "The computed y plotted against x (4 points, from your inputs).");
    // y from 0 (included) to 0.5, widened by 6 % at both ends: 0 lies at 265.5.
    const std::size_t stems = count(parts->body, "y1=\"265.5\" x2=\"") - count(parts->body, "x1=\"96\" y1=\"265.5\"");
    // Each point has a stem up from 0: lines starting at y 265.5, minus the grid line at 0, which
    // starts at x 96.
    EXPECT_EQ(stems, 4u);
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\""), 4u);
    // The x range 1 to 4, widened by 6 %, runs from 0.82 to 4.18, so 1 sits at 96 + 0.18/3.36·408
    // = 117.9. The stem ends at y 56.5, where the dot is drawn.
    EXPECT_TRUE(contains(parts->body, "<line class=\"zvp-g\" x1=\"117.9\" y1=\"265.5\" x2=\"117.9\" y2=\"56.5\"/>"
                                      "<circle class=\"zvp-d\" cx=\"117.9\" cy=\"56.5\" r=\"3.5\"/>"));
    EXPECT_TRUE(contains(parts->body, "<path class=\"zvp-c\" d=\"M117.9,56.5 L"));
    EXPECT_EQ(count(parts->body, "zvp-lt"), 0u);  // one curve, no legend
}

TEST(SeriesFigure, ARocCurveWithTiedRatesClimbsInVerticalSteps) {
    // y_true [1, 0, 1, 0, 0, 1], scores [3, 1, 2, 2, 0, 4]: the thresholds
    // fall, the rates rise with ties.
    const std::optional<FigureParts> parts = draw_series_figure(answer({
        out("thresholds", "[4.0, 3.0, 2.0, 1.0, 0.0]"),
        out("fpr", "[0.0, 0.0, 0.0, 0.333333333333, 0.666666666667, 1.0]", "false positive rates, starting at 0"),
        out("tpr", "[0.0, 0.333333333333, 0.666666666667, 1.0, 1.0, 1.0]", "true positive rates, starting at 0"),
        out("auc", "0.944444444444"),
    }));
    ASSERT_TRUE(parts);
    // The five thresholds fall, so they are not the axis. fpr never decreases and becomes the
    // axis.
    EXPECT_EQ(parts->caption, "The computed tpr plotted against fpr (6 points, from your inputs).");
    // Up the left edge at fpr 0, then across the top.
    EXPECT_TRUE(contains(parts->body, "<path class=\"zvp-c\" d=\"M117.9,265.5 L117.9,195.8 L117.9,126.2 L239.3,56.5 "
                                      "L360.7,56.5 L482.1,56.5\"/>"))
        << parts->body;
    // Every ROC point gets a dot, including the repeated rates.
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\""), 6u);
}

TEST(SeriesFigure, WhichListsServeAsTheAxisOfACurve) {
    struct Case {
        const char* x;
        bool paired;
    };
    // A list that holds a single value, or that falls at any point, is not used as the axis.
    const Case cases[] = {
        {"[1, 2, 3, 4, 5, 6]", true},   // strictly increasing
        {"[0, 0, 0, 0.5, 0.5, 1]", true},  // ties: vertical steps
        {"[0, 0.2, 0.2, 0.2, 0.2, 0.2]", true},
        {"[1, 1, 1, 1, 1, 1]", false},  // one value is no axis
        {"[0, 1, 0.5, 2, 3, 4]", false},  // falls once
        {"[6, 5, 4, 3, 2, 1]", false},
    };
    // Each case gives some figure; only the caption shows whether it was paired.
    for (const Case& k : cases) {
        const std::optional<FigureParts> parts =
            draw_series_figure(answer({out("x", k.x), out("y", "[0.1, 0.2, 0.3, 0.4, 0.5, 0.6]")}));
        ASSERT_TRUE(parts) << k.x;
        // A case that is not paired falls back to some other caption, which the test does not
        // check.
        EXPECT_EQ(parts->caption.starts_with("The computed y plotted against x"), k.paired) << k.x << ": " << parts->caption;
    }
}

TEST(SeriesFigure, AtMostThreeCurvesWithALegend) {
    const std::optional<FigureParts> parts = draw_series_figure(answer({
        out("t", "[1, 2, 3, 4]"),
        out("a", "[0.5, 0.1, 0.2, 0.3]"),
        out("b", "[1.5, 0.1, 0.2, 0.3]"),
        out("c", "[2.5, 0.1, 0.2, 0.3]"),
        out("d", "[3.5, 0.1, 0.2, 0.3]"),
    }));
    ASSERT_TRUE(parts);
    // Only the first three lists after t are drawn, so d is left out.
    EXPECT_EQ(parts->caption, "The computed a and b and c plotted against t (4 points, from your inputs).");
    // Several curves get a legend entry each and share the y title "Value".
    EXPECT_EQ(count(parts->body, "<text class=\"zvp-lt\""), 3u);
    EXPECT_TRUE(contains(parts->body, "<path class=\"zvp-c3\""));
    EXPECT_TRUE(contains(parts->body, ">Value</text>"));
    EXPECT_FALSE(contains(parts->body, ">d</text>"));
}

TEST(SeriesFigure, ManyPointsHaveNoStemsAndAtMost200Markers) {
    std::string xs = "[";
    std::string ys = "[";
    // 250 points with increasing x make a long paired curve.
    for (int i = 0; i < 250; ++i) {
        xs += (i ? ", " : "") + std::to_string(i);
        ys += (i ? ", " : "") + std::to_string(i) + ".5";
    }
    const std::optional<FigureParts> parts = draw_series_figure(answer({out("x", xs + "]"), out("y", ys + "]")}));
    ASSERT_TRUE(parts);
    // At 250 points the dots are capped at 200.
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\""), 200u);
    // Grid lines only, one per tick label: no stems.
    EXPECT_EQ(count(parts->body, "<line class=\"zvp-g\""), count(parts->body, "<text class=\"zvp-t\""));
}

}  // namespace
}  // namespace zv::figure_series_test
