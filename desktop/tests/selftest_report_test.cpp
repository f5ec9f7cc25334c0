// The self-test's report lines and its two calling-thread checks: the exact
// column and number formats (expected texts from Python's str.format), the
// limits of the printed lists, the verdict, the worker count, the question
// check's counting and the formula check's error texts.
#include "core/selftest_checks.hpp"
#include "core/selftest_report.hpp"

#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace selftest_report_test {
namespace {

// Splits the text at line feeds and keeps the whole lines that start with the prefix, without
// their line feed. A final line with no line feed is still checked, and a trailing line feed adds
// no empty line.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
        at = end + 1;
    }
    return found;
}

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(stem + std::to_string(i));
    return texts;
}

TEST(SelftestThreads, AtMostEightAndTwoWhenUnknown) {
    const struct {
        unsigned processors;
        unsigned threads;
    } cases[] = {{0, 2}, {1, 1}, {3, 3}, {8, 8}, {16, 8}, {std::numeric_limits<unsigned>::max(), 8}};
    // Zero processors, read as unknown, gives two threads; any other count is used as it is, up to
    // a cap of eight.
    for (const auto& c : cases) EXPECT_EQ(desktop::selftest_thread_count(c.processors), c.threads) << c.processors;
}

TEST(SelftestReport, HeaderTableRowsAndSums) {
    EXPECT_EQ(desktop::selftest_header("ZEVRIK Orbista", 1), "ZEVRIK Orbista 1.2.0 self-test: 1 models\n");

    desktop::SelftestResult first;
    first.capabilities = 107;
    first.solved = 105;
    first.figures = 212;
    first.capabilities_with_figures = 90;
    first.explained = 98;
    first.total_ms = 4321.5;
    first.slowest_ms = 50.0;
    first.slowest_name = "orbista/a";
    desktop::SelftestResult second;
    second.capabilities = 3;
    second.solved = 2;
    second.figures = 1;
    second.capabilities_with_figures = 1;
    second.total_ms = 2.5;  // ties round to even, as the format does
    second.slowest_ms = 50.0;  // not strictly slower: the first stays
    second.slowest_name = "other/b";
    // Each record pairs a model index with its result, and the index picks the row's name from
    // ids.
    const desktop::SelftestRecords records{{0, first}, {1, second}};
    const std::string_view ids[] = {"orbista", "other"};
    desktop::SelftestTotals totals;
    const std::string table = desktop::selftest_table(records, ids, totals);
    // Numbers are right-aligned in fixed columns. The ms column is rounded to whole milliseconds,
    // so 4321.5 becomes 4322 and 2.5 becomes 2, and the second model's unset explained count shows
    // as 0.
    EXPECT_EQ(table,
              "model                       caps  solved  figures  explain        ms\n"
              "orbista                      107     105      212       98      4322\n"
              "other                          3       2        1        0         2\n");
    // Totals add up the rows: 107 + 3 = 110 capabilities, 105 + 2 = 107 solved, 212 + 1 = 213
    // figures and 90 + 1 = 91 with figures. The slowest keeps the first name because 50.0 is not
    // above 50.0.
    EXPECT_EQ(totals.capabilities, 110u);
    EXPECT_EQ(totals.solved, 107u);
    EXPECT_EQ(totals.figures, 213u);
    EXPECT_EQ(totals.capabilities_with_figures, 91u);
    EXPECT_EQ(totals.explained, 98u);
    EXPECT_EQ(totals.slowest_name, "orbista/a");
}

TEST(SelftestReport, ListsAreCutAtTheirLimitsButCountedInFull) {
    desktop::SelftestResult record;
    record.not_answered = numbered("orbista/n", 45);
    record.crashed = numbered("orbista/c", 45);
    record.figures_not_drawn = numbered("orbista/f#sweep", 41);
    record.capabilities = 135;
    const std::string_view ids[] = {"orbista"};
    desktop::SelftestTotals totals;
    const std::string table = desktop::selftest_table({{0, record}}, ids, totals);

    const auto not_answered = lines_starting(table, "  not answered: ");
    // The not-answered and figure-not-drawn lists stop after 40 lines, n0 to n39, while crashed
    // entries are all printed, 45 of them.
    ASSERT_EQ(not_answered.size(), 40u);
    EXPECT_EQ(not_answered.front(), "  not answered: orbista/n0");
    EXPECT_EQ(not_answered.back(), "  not answered: orbista/n39");
    EXPECT_EQ(lines_starting(table, "  crashed: ").size(), 45u);
    EXPECT_EQ(lines_starting(table, "  figure not drawn: ").size(), 40u);
    // The lists follow the table in this order.
    EXPECT_LT(table.find("  not answered: "), table.find("  crashed: "));
    EXPECT_LT(table.find("  crashed: "), table.find("  figure not drawn: "));

    // The summary counts the full lists, 45 and 41, not the printed lines.
    const std::string summary = desktop::summary_line(1, totals, 1.0, 8, false);
    EXPECT_NE(summary.find(" not_answered=45 crashed=45 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" figures_not_drawn=41 "), std::string::npos) << summary;
}

TEST(SelftestReport, AskAndMathLines) {
    // The percentages are one-decimal shares of the example questions: 2/3 = 66.7% and 1/3 =
    // 33.3%. With no questions they show 0.0% rather than dividing by zero.
    EXPECT_EQ(desktop::ask_line({}), "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)\n");
    EXPECT_EQ(desktop::ask_line({.example_questions = 3, .read_as_own = 2, .own_in_top6 = 1}),
              "ASK example_questions=3 read_as_own_capability=2 (66.7%) own_in_top6=1 (33.3%)\n");

    EXPECT_EQ(desktop::math_lines({}),
              "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 conditions_with_typeset_math=0 "
              "failed=0\n");
    desktop::MathCheck math{.formulas = 7, .typeset = 5, .conditions = 9, .conditions_typeset = 4,
                            .failures = numbered("orbista/k: m: rows ", 21)};
    // The typeset share has two decimals, 5/7 = 71.43%. shown_as_text is formulas minus typeset, 7
    // − 5 = 2, and failed counts all 21 failures while only 20 are listed.
    const std::string text = desktop::math_lines(math);
    const auto failures = lines_starting(text, "  formula not typeset: ");
    ASSERT_EQ(failures.size(), 20u);
    EXPECT_EQ(failures.front(), "  formula not typeset: orbista/k: m: rows 0");
    EXPECT_EQ(lines_starting(text, "MATH ").at(0),
              "MATH formulas=7 typeset=5 (71.43%) shown_as_text=2 conditions=9 conditions_with_typeset_math=4 "
              "failed=21");
}

TEST(SelftestReport, SummaryAndVerdict) {
    desktop::SelftestTotals totals;
    totals.capabilities = 107;
    totals.solved = 105;
    totals.not_answered = {"orbista/a: NEEDS_INPUT x"};
    totals.crashed = {"orbista/b"};
    totals.figures = 212;
    totals.capabilities_with_figures = 90;
    totals.explained = 98;
    totals.slowest_ms = 1234.5;
    totals.slowest_name = "orbista/x";
    // The slowest time is printed in whole milliseconds, 1234.5 as 1234, and the total in seconds
    // with one decimal, 12.349 as 12.3s. With solved below capabilities and entries in the failure
    // lists, the verdict is FAIL.
    EXPECT_EQ(desktop::summary_line(1, totals, 12.349, 8, false),
              "SUMMARY models=1 capabilities=107 solved=105 not_answered=1 crashed=1 figures=212 (capabilities with "
              "figures 90) figures_not_drawn=0 explained=98 slowest=1234ms (orbista/x) total=12.3s threads=8 => "
              "FAIL\n");

    // Each failure alone fails the run.
    desktop::SelftestTotals clean;
    // A run passes here with every capability solved, empty failure lists and a formula check
    // without failures; each copy below breaks just one of these.
    clean.capabilities = clean.solved = 2;
    const desktop::MathCheck typeset;
    EXPECT_TRUE(desktop::selftest_passed(clean, typeset));
    desktop::SelftestTotals unsolved = clean;
    unsolved.solved = 1;
    EXPECT_FALSE(desktop::selftest_passed(unsolved, typeset));
    desktop::SelftestTotals crashed = clean;
    crashed.crashed = {"orbista/c"};
    EXPECT_FALSE(desktop::selftest_passed(crashed, typeset));
    desktop::SelftestTotals undrawn = clean;
    undrawn.figures_not_drawn = {"orbista/c#sweep"};
    EXPECT_FALSE(desktop::selftest_passed(undrawn, typeset));
    desktop::MathCheck failed;
    failed.failures = {"orbista/c: g: row"};
    EXPECT_FALSE(desktop::selftest_passed(clean, failed));
}

// Every character half the size wide.
class FixedLayout final : public zv::TextLayout {
public:
    // Width is half the size per byte of text, and only non-empty text gets a first baseline, at
    // 0.8 of the size, so widths in the checks below are easy to work out.
    zv::LaidOutText layout_text(std::string_view text, std::string_view family, float size,
                                zv::Rgba colour) const override {
        zv::LaidOutText laid{std::string(text), std::string(family), size, colour, 0.5f * size * text.size(), {}};
        if (!text.empty()) laid.first_baseline = 0.8f * size;
        return laid;
    }
};

zv::MathNode tree(const char* json) { return zv::parse_json(json).value(); }

// typeset_check gives either the laid-out box or an error text. An unknown node is reported with
// its argument count, and a box that is empty, negative or infinite in width is refused with its
// measures printed.
TEST(TypesetCheck, CheckerErrorsAndBoxesThatAreEmptyOrNotFinite) {
    const FixedLayout fonts;
    const struct {
        const char* formula;
        const char* error;
    } failing[] = {
        {R"(["zz", 1])", "unknown node zz with 1 arguments"},
        {R"(["g", 1])", "g: row"},
        {R"(["g", []])", "empty or not finite: 0 x 0+0"},
        {R"(["s", -1])", "empty or not finite: -21 x 0+0"},
        {R"(["s", 1e300])", "empty or not finite: inf x 0+0"},
    };
    for (const auto& c : failing) {
        const auto laid = desktop::typeset_check(fonts, tree(c.formula), 21.0f);
        ASSERT_FALSE(laid.has_value()) << c.formula;
        EXPECT_EQ(laid.error(), c.error) << c.formula;
    }
    // One character at size 21 is 0.5 × 21 = 10.5 wide.
    const auto laid = desktop::typeset_check(fonts, tree(R"(["i", "x"])"), 21.0f);
    ASSERT_TRUE(laid.has_value()) << laid.error();
    EXPECT_FLOAT_EQ(laid->width, 10.5f);
    EXPECT_GT(laid->ascent, 0.0f);
}

// Text layout of a toolkit that fails.
class FailingLayout final : public zv::TextLayout {
public:
    // Throws on every call, so the formula cannot be laid out at all.
    zv::LaidOutText layout_text(std::string_view, std::string_view, float, zv::Rgba) const override {
        throw std::runtime_error("no font");
    }
};

TEST(TypesetCheck, ALayoutThatFailsIsAFormulaThatDoesNotTypeset) {
    const auto laid = desktop::typeset_check(FailingLayout{}, tree(R"(["i", "x"])"), 21.0f);
    ASSERT_FALSE(laid.has_value());
    EXPECT_EQ(laid.error(), "layout failed: no font");
}

// Prints the shortest digits that read back as the same float, never with an exponent: 1e10f
// spells out all eleven digits and 1e-7f shows six zeros after the point. Negative zero keeps its
// sign, and infinities and NaN are spelled out.
TEST(TypesetCheck, FloatTextIsShortestWithoutExponent) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},          {-0.0f, "-0"},       {1.5f, "1.5"},
                 {0.1f, "0.1"},        {11.34f, "11.34"},   {1e10f, "10000000000"},
                 {1e-7f, "0.0000001"}, {-3.25f, "-3.25"},   {std::numeric_limits<float>::infinity(), "inf"},
                 {-std::numeric_limits<float>::infinity(), "-inf"}, {std::nanf(""), "NaN"}};
    for (const auto& c : cases) EXPECT_EQ(desktop::shortest_float_text(c.value), c.text) << c.text;
}

desktop::SearchHit hit(std::string_view model, std::string key) {
    desktop::SearchHit found;
    found.key = std::move(key);
    found.model_id = model;
    return found;
}

TEST(AskCheck, CountsOwnReadingsAndOwnAlternatives) {
    zv::ModelDescriptor descriptor;
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) descriptor.caps[key].question = std::string("q ") + key;
    descriptor.caps["c"].question.clear();  // no worked-example question: not asked
    std::vector<std::string> asked;
    const auto read = [](desktop::SearchHit hit, std::vector<desktop::SearchHit> alternatives) {
        desktop::AskRead record;
        record.hit = std::move(hit);
        record.alternatives = std::move(alternatives);
        return record;
    };
    const auto not_read = [](std::vector<desktop::SearchHit> hits) {
        desktop::AskNotRead record;
        record.message = "m";
        record.hits = std::move(hits);
        return record;
    };
    // The fake reader answers by question; any question not listed, f and h here, is read as
    // nothing.
    const auto ask = [&](std::string_view question) -> desktop::AskRecord {
        asked.emplace_back(question);
        if (question == "q a") return read(hit("orbista", "a"), {});
        // b is read as x but lists itself among the alternatives, so it is not read as its own
        // capability but is counted in the top six.
        if (question == "q b") return read(hit("orbista", "x"), {hit("orbista", "b")});
        // d is not read, but it appears among the hits offered instead, which also counts.
        if (question == "q d") return not_read({hit("orbista", "z"), hit("orbista", "d")});
        // Another model's capability of the same key is not this one.
        if (question == "q e") return read(hit("other", "e"), {hit("other", "e")});
        // A reader that fails gives no record; the check goes on.
        if (question == "q g") throw std::runtime_error("reader fault");
        return not_read({});
    };
    const desktop::AskCheck check = desktop::ask_check(descriptor, "orbista", ask);
    // Questions are asked in key order, with c skipped for its empty question. g still counts
    // among the 7 example questions even though its reader threw.
    EXPECT_EQ(asked, (std::vector<std::string>{"q a", "q b", "q d", "q e", "q f", "q g", "q h"}));
    EXPECT_EQ(check.example_questions, 7u);
    EXPECT_EQ(check.read_as_own, 1u);
    // Three capabilities count as own in the top six: a by its reading, b by an alternative and d
    // by a hit. e does not count because its hits belong to another model.
    EXPECT_EQ(check.own_in_top6, 3u);
}

TEST(MathCheck, CountsFormulasAndConditionsAndSortsFailures) {
    zv::ModelDescriptor descriptor;
    // b_text has an equation text but no formula tree. It counts as a formula shown as text rather
    // than a failure, and its condition without math counts but is neither typeset nor failed.
    zv::CapData& text_only = descriptor.caps["b_text"];
    text_only.eq = {{"y = x", 0}};
    text_only.conditions = {zv::JsonValue::string("x > 0")};
    text_only.cond_math = {std::nullopt};
    zv::CapData& good = descriptor.caps["c_good"];
    good.math = tree(R"(["i", "x"])");
    good.conditions = {zv::JsonValue::string("x > 0"), zv::JsonValue::string("x < 1")};
    good.cond_math = {tree(R"(["i", "x"])"), tree(R"(["g", []])")};
    zv::CapData& bad = descriptor.caps["a_bad"];
    // The raw string needs its own delimiter because the JSON contains a closing parenthesis
    // followed by a quote, which would end a plain raw literal.
    bad.math = tree(R"j(["m", 1, "(", ")"])j");
    bad.conditions = {zv::JsonValue::string("n > 0")};
    bad.cond_math = {tree(R"(["i"])")};
    descriptor.caps["d_none"];  // neither equation nor formula

    const desktop::MathCheck check = desktop::math_check(descriptor, "orbista", FixedLayout{});
    // Formulas are b_text, c_good and a_bad, 3 in all, and only c_good's typesets. Conditions
    // number 1 + 2 + 1 = 4, and only c_good's first one typesets.
    EXPECT_EQ(check.formulas, 3u);
    EXPECT_EQ(check.typeset, 1u);
    EXPECT_EQ(check.conditions, 4u);
    EXPECT_EQ(check.conditions_typeset, 1u);
    // Byte order: the condition line of a key comes before its formula line,
    // the reverse of the order they are found in.
    EXPECT_EQ(check.failures, (std::vector<std::string>{"orbista/a_bad (condition): i: text",
                                                        "orbista/a_bad: m: rows",
                                                        "orbista/c_good (condition): empty or not finite: 0 x 0+0"}));
}

}  // namespace
}  // namespace selftest_report_test
