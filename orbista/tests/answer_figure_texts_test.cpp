// The figures of every documented answer, drawn as the desktop's figure job
// draws them, checked for what a reader needs: every text inside the figure,
// no text printed over another, no legend text running into the next swatch.
// Each check looks at one figure and names what it finds; more checks join
// the list below.
#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/text_boxes.hpp>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "support/documented_figures.hpp"

namespace answer_figure_texts_test {
namespace {

// The 520 x 340 box that every text box must sit inside. It is the same size as the viewBox "0 0
// 520 340" that the Adam figure test expects at the start of each figure's svg.
constexpr zv::TextBox whole_figure{0.0, 0.0, 520.0, 340.0};

// Quotes the text and adds its style class and its four box edges, so a failure says which text
// failed and where. std::to_string prints six decimals, so an edge of 12.5 shows as 12.500000.
std::string described(const zv::SvgTextElement& text) {
    const zv::TextBox& b = text.box;
    return "\"" + text.text + "\" (" + text.style_class + ") at [" + std::to_string(b.left) + ", " +
           std::to_string(b.top) + ", " + std::to_string(b.right) + ", " + std::to_string(b.bottom) + "]";
}

// The legend swatches: the 12 x 10 rectangles before legend texts.
std::vector<zv::TextBox> swatches_of(std::string_view svg) {
    std::vector<zv::TextBox> out;
    // Each search restarts one character past the last match, so every "<rect " tag is visited
    // once. The tag view ends just before the next '>'.
    for (std::size_t at = svg.find("<rect "); at != std::string_view::npos; at = svg.find("<rect ", at + 1)) {
        const std::string_view tag = svg.substr(at, svg.find('>', at) - at);
        // The lambda looks for the attribute with a space before it and `="` after it. It then
        // skips the name plus those three characters and parses the number with from_chars. A
        // missing or unparsable attribute gives 0.0.
        const auto number = [&](std::string_view name) {
            const std::size_t found = tag.find(" " + std::string(name) + "=\"");
            double v = 0.0;
            if (found != std::string_view::npos) {
                const char* from = tag.data() + found + name.size() + 3;
                std::from_chars(from, tag.data() + tag.size(), v);
            }
            return v;
        };
        // Only rectangles exactly 12 wide and 10 tall count as swatches. Any other rect in the svg
        // is skipped.
        if (number("width") != 12.0 || number("height") != 10.0) continue;
        // The swatch box is built from x and y. For example, x="300" y="40" gives [300, 40, 312,
        // 50].
        out.push_back({number("x"), number("y"), number("x") + 12.0, number("y") + 10.0});
    }
    return out;
}

using FigureCheck = std::function<std::vector<std::string>(const zv::Figure&)>;

// Adds one problem for each text whose box is not inside whole_figure.
std::vector<std::string> texts_inside_the_figure(const zv::Figure& figure) {
    std::vector<std::string> problems;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        if (!zv::box_inside(text.box, whole_figure)) problems.push_back("leaves the figure: " + described(text));
    return problems;
}

std::vector<std::string> texts_apart(const zv::Figure& figure) {
    std::vector<std::string> problems;
    const std::vector<zv::SvgTextElement> texts = zv::svg_text_elements(figure.svg);
    // Each unordered pair is compared once because j starts after i. So n texts take n(n-1)/2
    // comparisons, and one overlap is reported once, not twice.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (zv::boxes_overlap(texts[i].box, texts[j].box))
                problems.push_back("overlap: " + described(texts[i]) + " and " + described(texts[j]));
    return problems;
}

std::vector<std::string> texts_clear_of_swatches(const zv::Figure& figure) {
    std::vector<std::string> problems;
    // Every text is tested against every swatch. A text touching two swatches gives two problems,
    // each naming that swatch's left edge.
    const std::vector<zv::TextBox> swatches = swatches_of(figure.svg);
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        for (const zv::TextBox& swatch : swatches)
            if (zv::boxes_overlap(text.box, swatch))
                problems.push_back("reaches the swatch at x " + std::to_string(swatch.left) + ": " + described(text));
    return problems;
}

const std::vector<std::pair<std::string, FigureCheck>>& figure_checks() {
    // Built once, on the first call. Each entry pairs the name printed in a failure with its
    // check, and the checks run in this order on every figure.
    static const std::vector<std::pair<std::string, FigureCheck>> checks = {
        {"every text inside the figure", texts_inside_the_figure},
        {"no text over another", texts_apart},
        {"no text over a legend swatch", texts_clear_of_swatches},
    };
    return checks;
}

TEST(AnswerFigureTexts, EveryFigureOfEveryDocumentedAnswerReadsClearly) {
    const zv::ModelPack& pack = orbista::builtin_model();
    std::size_t figures = 0;
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
        const zv_test::DocumentedFigures drawn = zv_test::documented_figures(pack, form.request);
        // ASSERT ends the whole test at the first documented form whose answer is not SOLVED, so
        // later forms are not checked.
        ASSERT_EQ(drawn.answer.outcome, "SOLVED") << form.key;
        for (const zv::Figure& figure : drawn.figures) {
            ++figures;
            for (const auto& [name, check] : figure_checks())
                for (const std::string& problem : check(figure))
                    ADD_FAILURE() << form.key << " #" << form.number << " " << figure.slug << " (" << figure.title
                                  << "): " << name << ": " << problem;
        }
    }
    // Guards against a loop that checks nothing: more than 200 figures must have been drawn across
    // all forms.
    EXPECT_GT(figures, 200u);
}

}  // namespace
}  // namespace answer_figure_texts_test
