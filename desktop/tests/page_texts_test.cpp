// The texts, column counts and picture sizes of the capability page.
#include "core/page_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_texts_test {
namespace {

// Badges are matched on the exact outcome text: anything outside the listed outcomes, the empty
// text and even a lowercase spelling of a known one all get "Not computed", the same badge as
// NEEDS_INPUT and INTERNAL_ERROR.
TEST(OutcomeBadge, EveryOutcomeHasItsBadge) {
    const std::pair<const char*, const char*> cases[] = {
        {"SOLVED", "Answer"},
        {"AMBIGUOUS", "More than one reading"},
        {"NO_SOLUTION", "No admissible answer"},
        {"OUT_OF_SCOPE", "Outside this model"},
        {"MISSING_INPUT", "A value is missing"},
        {"INVALID_INPUT", "An input cannot be used"},
        {"UNRECOGNIZED_FORMAT", "Not understood"},
        {"NEEDS_INPUT", "Not computed"},
        {"INTERNAL_ERROR", "Not computed"},
        {"", "Not computed"},
        {"solved", "Not computed"},
    };
    for (const auto& [outcome, badge] : cases) EXPECT_EQ(desktop::outcome_badge(outcome), badge) << outcome;
}

// The number of decimals is chosen from the unrounded time, so rounding can carry into the next
// band. For example, 0.999 stays in the two-decimal band and prints 1.00 ms, and 99.96 stays in
// the one-decimal band and prints 100.0 ms. From 100 there are no decimals, and 1234.5 prints
// 1234, the tie going to the even digit.
TEST(ElapsedText, DecimalsShrinkAsTheTimeGrows) {
    const std::pair<double, const char*> cases[] = {
        {0.4, "0.40 ms"}, {0.0, "0.00 ms"}, {0.999, "1.00 ms"}, {1.0, "1.0 ms"},  {12.3, "12.3 ms"},
        {99.96, "100.0 ms"}, {100.0, "100 ms"}, {250.0, "250 ms"}, {1234.5, "1234 ms"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(desktop::elapsed_text(ms), text) << ms;
}

TEST(ShownValueText, CutAfter1500CodePoints) {
    const std::string exact(1500, '7');
    EXPECT_EQ(desktop::shown_value_text(exact), exact);
    EXPECT_EQ(desktop::shown_value_text(exact + "8"), exact + " \u2026");
    // Counted in code points, never cut inside one.
    std::string greek;
    // Each β takes two bytes in UTF-8, so 1501 of them take 3002 bytes, and the cut after 1500
    // code points falls at byte 3000.
    for (int i = 0; i < 1501; ++i) greek += "\u03b2";
    const std::string shown = desktop::shown_value_text(greek);
    EXPECT_EQ(shown, greek.substr(0, 3000) + " \u2026");
    EXPECT_EQ(desktop::shown_value_text(""), "");
}

TEST(CopiedValueText, EveryDigitAndTheUnit) {
    // The copy takes the full-digit text, not the rounded 0.3 shown beside it, and adds the unit
    // after one space only when the unit is not empty.
    desktop::ValueLine line{"x", "", "0.3", "0.30000000000000004", ""};
    EXPECT_EQ(desktop::copied_value_text(line), "0.30000000000000004");
    line.unit = "kg";
    EXPECT_EQ(desktop::copied_value_text(line), "0.30000000000000004 kg");
}

desktop::SearchHit hit(std::string_view model, std::string key, std::string title) {
    desktop::SearchHit h;
    h.model_id = model;
    h.key = std::move(key);
    h.title = std::move(title);
    h.model_display = "Other Model";
    return h;
}

TEST(ReadingTexts, ValuesLinksAndOtherReadings) {
    EXPECT_EQ(desktop::read_values_line({}), "");
    // Each value reads name = value, with its unit after a space when there is one; values are
    // joined by commas and the line ends with a full stop, while an empty list gives an empty
    // line.
    EXPECT_EQ(desktop::read_values_line({{"m", "3", "kg"}, {"n", "2", ""}}), "Read from the question: m = 3 kg, n = 2.");

    EXPECT_EQ(desktop::reading_link_text(hit("orbista", "a", "Alpha"), "orbista"), "Alpha");
    EXPECT_EQ(desktop::reading_link_text(hit("other", "a", "Alpha"), "orbista"), "Alpha (Other Model)");

    desktop::AskRead record;
    record.hit = hit("orbista", "a", "Alpha");
    record.alternatives = {hit("orbista", "b", "Beta"), hit("other", "a", "Alpha elsewhere")};
    const auto titles = [&](std::string_view key) {
        std::vector<std::string> out;
        for (const desktop::SearchHit* h : desktop::other_readings(record, "orbista", key)) out.push_back(h->title);
        return out;
    };
    // On the read capability's own page the alternatives follow; on an
    // alternative's page the capability first read comes first.
    EXPECT_EQ(titles("a"), (std::vector<std::string>{"Beta", "Alpha elsewhere"}));
    // For key b the first reading, Alpha, leads and Beta, the page's own capability, is left out.
    // Alpha elsewhere shares key a but belongs to another model, so it stays listed even on the
    // page of key a.
    EXPECT_EQ(titles("b"), (std::vector<std::string>{"Alpha", "Alpha elsewhere"}));
    record.alternatives.clear();
    EXPECT_TRUE(titles("a").empty());
}

TEST(CapabilityModelLine, UpperCaseWithTheIdForAnUnlistedModel) {
    // Upper-casing follows full case mapping, so ß becomes SS and é becomes É; an unlisted model
    // shows its own id, upper-cased, before the middle dot.
    EXPECT_EQ(desktop::capability_model_line("no-such-model", "Stra\u00dfe \u00e9t\u00e9"),
              "NO-SUCH-MODEL \u00b7 STRASSE \u00c9T\u00c9");
    EXPECT_EQ(desktop::capability_model_line("no-such-model", ""), "NO-SUCH-MODEL \u00b7 ");
    const std::string listed = desktop::capability_model_line("orbista", "Optimizers");
    EXPECT_TRUE(listed.ends_with(" \u00b7 OPTIMIZERS")) << listed;
}

TEST(CapabilityPageLayout, ColumnsAndFigureSizes) {
    // Form columns step up at 660 and 990 of width and figure columns at 900. Each bound belongs
    // to the wider layout, so 659 gives one form column and 899.99 one figure column.
    const std::pair<float, int> form[] = {{100.0f, 1}, {659.0f, 1}, {660.0f, 2}, {989.0f, 2}, {990.0f, 3}, {5000.0f, 3}};
    for (const auto& [width, columns] : form) EXPECT_EQ(desktop::form_columns(width), columns) << width;
    const std::pair<float, int> figures[] = {{899.0f, 1}, {899.99f, 1}, {900.0f, 2}, {3000.0f, 2}};
    for (const auto& [width, columns] : figures) EXPECT_EQ(desktop::figure_columns(width), columns) << width;

    struct Size {
        float available;
        float width, height;
    };
    // A 1040 by 680 picture is shown at most 832 by 544, here 0.8 of its pixel size, even with
    // 1000 available. Narrower space sets the width and the height keeps the ratio: 416 × 680 /
    // 1040 = 272.
    const Size sizes[] = {{1000.0f, 832.0f, 544.0f}, {832.0f, 832.0f, 544.0f}, {416.0f, 416.0f, 272.0f}};
    for (const Size& s : sizes) {
        const desktop::ShownSize shown = desktop::shown_figure_size(s.available, 1040, 680);
        EXPECT_FLOAT_EQ(shown.width, s.width) << s.available;
        EXPECT_FLOAT_EQ(shown.height, s.height) << s.available;
    }
}

}  // namespace
}  // namespace page_texts_test
