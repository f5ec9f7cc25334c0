// The window's one line-breaking rule: lines break at spaces only, and a
// word (a number above all) is split only when it alone is wider than the
// line. Measured here with every character one unit wide, so that widths
// read as character counts.
#include "core/line_breaking.hpp"

#include <zv/unicode/unicode.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace line_breaking_test {
namespace {

float characters(std::string_view text) { return static_cast<float>(zv::unicode::count_code_points(text)); }

std::vector<std::string> lines_of(std::string_view text, float width) {
    std::vector<std::string> lines;
    for (const std::string_view line : desktop::break_text(text, width, characters)) lines.emplace_back(line);
    return lines;
}

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(LineBreaking, BreaksOnlyAtSpaces) {
    const Case cases[] = {
        // Numbers stay whole: no break after a point or a comma.
        {"expressed as 0.520216, represents", 16, {"expressed as", "0.520216,", "represents"}},
        {"log loss = 0.5202; perplexity = 1.682", 14, {"log loss =", "0.5202;", "perplexity =", "1.682"}},
        {"x 1.5 y", 4, {"x", "1.5", "y"}},
        {"Your inputs: y_true = 0, 2, 1", 14, {"Your inputs:", "y_true = 0, 2,", "1"}},
        {"P[i, y_i] > 0", 9, {"P[i, y_i]", "> 0"}},
        // What fits exactly stays on the line; the spaces at a break are
        // dropped, those between words on a line kept.
        {"ab cd", 5, {"ab cd"}},
        {"aaa   bbb", 4, {"aaa", "bbb"}},
        {"a  b", 10, {"a  b"}},
        {"ab ", 5, {"ab"}},
        // Indentation at the start of the text and after a line feed.
        {"  ab cd", 5, {"  ab", "cd"}},
        {"ab\n  cd", 10, {"ab", "  cd"}},
        // Line feeds always break, empty lines included.
        {"ab\ncd ef", 10, {"ab", "cd ef"}},
        {"ab\n\ncd", 10, {"ab", "", "cd"}},
        {"", 5, {""}},
        // Characters, not bytes.
        {"σ = 0.25 μm", 8, {"σ = 0.25", "μm"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST(LineBreaking, SplitsAWordOnlyWhenItAloneIsWiderThanTheLine) {
    const Case cases[] = {
        // A long word starts a line of its own and fills each line.
        {"[0.1,0.2,0.3,0.4]", 8, {"[0.1,0.2", ",0.3,0.4", "]"}},
        {"a [0.1,0.2,0.3] b", 6, {"a", "[0.1,0", ".2,0.3", "] b"}},
        {"0.123456789", 4, {"0.12", "3456", "789"}},
        {"αβγδε", 2, {"αβ", "γδ", "ε"}},
        // At least one character per line, however narrow.
        {"abc", 0.5f, {"a", "b", "c"}},
        // A word exactly as wide as the line is not split.
        {"abcd efgh", 4, {"abcd", "efgh"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

// Runs drawn in different styles: run i is (i + 1) units per character.
std::vector<std::string> run_lines(const std::vector<std::string_view>& runs, float width, std::vector<float>* widths) {
    const desktop::MeasureRunText measure = [](std::size_t run, std::string_view text) {
        return static_cast<float>(run + 1) * characters(text);
    };
    std::vector<std::string> lines;
    for (const desktop::BrokenLine& line : desktop::break_lines(runs, width, measure)) {
        std::string text;
        for (const desktop::LineSpan& span : line.spans) {
            if (!text.empty()) text += "|";
            text += runs[span.run].substr(span.begin, span.end - span.begin);
        }
        lines.push_back(text);
        if (widths != nullptr) widths->push_back(line.width);
    }
    return lines;
}

TEST(LineBreaking, FormattedTextWrapsAsOneText) {
    struct RunCase {
        std::vector<std::string_view> runs;
        float width;
        std::vector<std::string> lines;  // a line's pieces of different runs joined by "|"
    };
    const RunCase cases[] = {
        // The answer card's value line: name, " = ", value, unit.
        {{"loss", " = ", "0.52", " nats"}, 42, {"loss| = |0.52| nats"}},
        {{"loss", " = ", "0.52", " nats"}, 24, {"loss| = |0.52", "nats"}},
        // Split by the widths of their own runs.
        {{"loss", " = ", "0.52", " nats"}, 8, {"loss| =", "0.", "52", "na", "ts"}},
        // A word goes on across runs and is not broken where they meet.
        {{"ab", "cd", " e"}, 6, {"ab|cd", "e"}},
        {{"ab", "", "cd", " e"}, 8, {"ab|cd", "e"}},
        // Spaces across runs are one break.
        {{"ab ", " cd"}, 4, {"ab", "cd"}},
    };
    for (const RunCase& c : cases) {
        std::vector<float> widths;
        EXPECT_EQ(run_lines(c.runs, c.width, &widths), c.lines) << c.runs.front() << " in " << c.width;
        for (const float w : widths) EXPECT_LE(w, c.width);
    }
    std::vector<float> widths;
    run_lines({"loss", " = ", "0.52", " nats"}, 24, &widths);
    EXPECT_EQ(widths, (std::vector<float>{4 + 2 * 3 + 3 * 4, 4 * 4}));
}

}  // namespace
}  // namespace line_breaking_test
