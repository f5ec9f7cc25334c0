// The figures of every documented answer, drawn as the desktop's figure job
// draws them and read as a reader sees them: every text inside the figure,
// clear of every other text, legend swatch and frame line (measured with the
// embedded faces' widths at the size the renderer draws it), drawn at the
// size it carries, cut at most once and always with "...", a marker
// label never cut after its " at ", every marked point labelled, the halo's
// colour written under labels only, every heat-map number standing out from
// its cell in both themes, every drawn sweep answering at least half of its
// samples, titles not cut inside a formula and keeping their symbols as
// written, and choice bars that mark the user's choice. Each check looks at
// one figure of one answer and names what it finds.
#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/sweep_plot.hpp>
#include <zv/figures/text_boxes.hpp>
#include <zv/figures/theme_colours.hpp>
#include <zv/pack/pack_lookups.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/documented_figures.hpp"
#include "support/documented_forms.hpp"
#include "support/heat_map_contrast.hpp"
#include "support/svg_tags.hpp"

namespace documented_figures_test {
namespace {

struct DrawnAnswer {
    std::string key;
    int number = 0;  // the form's number among the capability's documented ones
    const zv::Procedure* procedure = nullptr;
    std::vector<zv::Figure> figures;
};

// Drawn once for every check.
const std::vector<DrawnAnswer>& drawn_answers() {
    static const std::vector<DrawnAnswer> answers = [] {
        const zv::ModelPack& pack = orbista::builtin_model();
        std::vector<DrawnAnswer> drawn;
        for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
            zv_test::DocumentedFigures figures = zv_test::documented_figures(pack, form.request);
            EXPECT_EQ(figures.answer.outcome, "SOLVED") << form.key;
            drawn.push_back({form.key, form.number, zv::find_procedure(pack, form.key), std::move(figures.figures)});
        }
        return drawn;
    }();
    return answers;
}

constexpr zv::TextBox whole_figure{0.0, 0.0, 520.0, 340.0};

std::string described(const zv::SvgTextElement& text) {
    const zv::TextBox& b = text.box;
    return "\"" + text.text + "\" (" + text.style_class + ") at [" + std::to_string(b.left) + ", " +
           std::to_string(b.top) + ", " + std::to_string(b.right) + ", " + std::to_string(b.bottom) + "]";
}

// The start tags of the elements `name` ("rect", "text", ...) of a figure.
std::vector<std::string_view> start_tags(std::string_view svg, std::string_view name) {
    std::vector<std::string_view> out;
    const std::string open = "<" + std::string(name) + " ";
    for (std::size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1))
        out.push_back(svg.substr(at, svg.find('>', at) - at));
    return out;
}

// The rectangles of a figure: each start tag with its box.
struct SvgRect {
    std::string_view tag;
    zv::TextBox box;
};

std::vector<SvgRect> rects_of(std::string_view svg) {
    std::vector<SvgRect> out;
    for (const std::string_view tag : start_tags(svg, "rect")) {
        const auto number = [&](std::string_view name) { return zv_test::svg_number_attribute(tag, name).value_or(0.0); };
        out.push_back({tag, {number("x"), number("y"), number("x") + number("width"), number("y") + number("height")}});
    }
    return out;
}

// The legend swatches: the 12 x 10 rectangles before legend texts.
std::vector<zv::TextBox> swatches_of(std::string_view svg) {
    std::vector<zv::TextBox> out;
    for (const SvgRect& rect : rects_of(svg))
        if (zv_test::svg_number_attribute(rect.tag, "width") == 12.0 &&
            zv_test::svg_number_attribute(rect.tag, "height") == 10.0)
            out.push_back(rect.box);
    return out;
}

// What a title says about the plotted output: the words before " as ... varies"
// or " for each choice of ...", or after "The computed ".
std::string_view title_subject(std::string_view title) {
    if (title.ends_with(" varies")) return title.substr(0, title.find(" as "));
    if (const std::size_t at = title.find(" for each choice of "); at != std::string_view::npos)
        return title.substr(0, at);
    constexpr std::string_view computed = "The computed ";
    if (title.starts_with(computed)) {
        std::string_view rest = title.substr(computed.size());
        // Less the size " (r x c)" of a heat map.
        if (rest.ends_with(")") && rest.find(" x ", rest.rfind(" (")) != std::string_view::npos)
            rest = rest.substr(0, rest.rfind(" ("));
        return rest;
    }
    return {};
}

bool balanced(std::string_view text) {
    int depth = 0;
    for (const char c : text) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth < 0) return false;
    }
    return depth == 0;
}

using Problems = std::vector<std::string>;
using FigureCheck = std::function<Problems(const DrawnAnswer&, const zv::Figure&)>;

Problems texts_inside_the_figure(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        if (!zv::box_inside(text.box, whole_figure)) problems.push_back("leaves the figure: " + described(text));
    return problems;
}

// Two texts closer than this read as one ("0.049080.03682").
constexpr double least_gap = 4.0;

zv::TextBox widened(zv::TextBox box, double by) {
    box.left -= by;
    box.right += by;
    return box;
}

Problems texts_apart(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    const std::vector<zv::SvgTextElement> texts = zv::svg_text_elements(figure.svg);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (zv::boxes_overlap(widened(texts[i].box, least_gap / 2), widened(texts[j].box, least_gap / 2)))
                problems.push_back("overlap: " + described(texts[i]) + " and " + described(texts[j]));
    return problems;
}

// A text that the figures size of their own (fitted to its room, or sized
// by its grid) is drawn at that size: a size that loses to the style
// sheet's rule for its class is not the one the renderer draws.
Problems texts_at_their_own_size(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        if (text.own_size && *text.own_size != text.style.size)
            problems.push_back("sized " + std::to_string(*text.own_size) + " but drawn at " +
                               std::to_string(text.style.size) + ": " + described(text));
    return problems;
}

Problems texts_clear_of_swatches(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    const std::vector<zv::TextBox> swatches = swatches_of(figure.svg);
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        for (const zv::TextBox& swatch : swatches)
            if (zv::boxes_overlap(text.box, swatch))
                problems.push_back("reaches the swatch at x " + std::to_string(swatch.left) + ": " + described(text));
    return problems;
}

Problems heat_map_numbers_stand_out(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    for (const zv_test::HeatMapNumberContrast& number : zv_test::unreadable_heat_map_numbers(figure.svg))
        problems.push_back("the number " + number.text + " has a contrast of " + std::to_string(number.light) +
                           " (light) and " + std::to_string(number.dark) + " (dark)");
    return problems;
}

// A sweep carries the tally of its samples; fewer than half answered would
// draw gaps, not a curve.
Problems sweep_mostly_answered(const DrawnAnswer&, const zv::Figure& figure) {
    if (!figure.title.ends_with(" varies")) return {};
    if (!figure.sweep_samples) return {"a sweep without the tally of its samples"};
    const zv::SampleTally& tally = *figure.sweep_samples;
    if (zv::answers_enough(tally)) return {};
    return {"answers " + std::to_string(tally.answered) + " of " + std::to_string(tally.tried) + " samples"};
}

Problems title_whole_around_formulas(const DrawnAnswer&, const zv::Figure& figure) {
    const std::string_view subject = title_subject(figure.title);
    if (subject.empty()) return {};
    Problems problems;
    if (std::string_view("/*-+=^(").find(subject.back()) != std::string_view::npos)
        problems.push_back("the title's subject ends in an operator");
    // A subject cut to its room may end inside a remark; any other keeps its
    // parentheses paired.
    if (!subject.ends_with("\u2026") && !subject.ends_with("...") && !balanced(subject))
        problems.push_back("the title's subject leaves a parenthesis open");
    return problems;
}

// A title that begins with a symbol written with "_" or "(" ("eta_min",
// "sigma(z)", "z_i") keeps it as the capability writes it.
Problems title_symbol_as_written(const DrawnAnswer& answer, const zv::Figure& figure) {
    const std::string_view subject = title_subject(figure.title);
    const std::string_view word = subject.substr(0, subject.find(' '));
    if (word.empty() || word.find_first_of("_(") == std::string_view::npos || answer.procedure == nullptr) return {};
    std::vector<std::string> written;
    for (const zv::InputSpec& input : answer.procedure->inputs) written.insert(written.end(), {input.symbol, input.meaning});
    for (const zv::OutputSpec& output : answer.procedure->outputs)
        written.insert(written.end(), {output.symbol, output.meaning});
    const std::string lowered =
        static_cast<char>(std::tolower(static_cast<unsigned char>(word[0]))) + std::string(word.substr(1));
    bool as_written = false;
    bool lowered_written = false;
    for (const std::string& text : written) {
        as_written = as_written || text.starts_with(word);
        lowered_written = lowered_written || text.starts_with(lowered);
    }
    if (as_written || !lowered_written) return {};
    return {"the title changes the case of the symbol " + lowered};
}

// The plot frames: the rectangles of class zvp-f.
std::vector<zv::TextBox> frames_of(std::string_view svg) {
    std::vector<zv::TextBox> out;
    for (const SvgRect& rect : rects_of(svg))
        if (zv_test::svg_attribute(rect.tag, "class") == "zvp-f") out.push_back(rect.box);
    return out;
}

// Whether one side of the frame runs through the box: a vertical side at x
// from top to bottom, or a horizontal side at y from left to right.
bool crosses_vertical(const zv::TextBox& box, double x, double top, double bottom) {
    return box.left < x && x < box.right && box.top < bottom && top < box.bottom;
}
bool crosses_horizontal(const zv::TextBox& box, double y, double left, double right) {
    return box.top < y && y < box.bottom && box.left < right && left < box.right;
}

Problems texts_clear_of_frame_lines(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    const std::vector<zv::TextBox> frames = frames_of(figure.svg);
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg)) {
        for (const zv::TextBox& f : frames) {
            const zv::TextBox& b = text.box;
            if (crosses_vertical(b, f.left, f.top, f.bottom) || crosses_vertical(b, f.right, f.top, f.bottom) ||
                crosses_horizontal(b, f.top, f.left, f.right) || crosses_horizontal(b, f.bottom, f.left, f.right))
                problems.push_back("a frame line runs through " + described(text));
        }
    }
    return problems;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// A text cut once shows one ellipsis; a cut of a cut shows two, or the
// remains of the first before the second ("normalize.…", "normalize....").
Problems texts_cut_once(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg)) {
        const std::size_t ellipses = occurrences(text.text, "\u2026") + occurrences(text.text, "...");
        if (ellipses > 1 || text.text.find("....") != std::string::npos || text.text.find(".\u2026") != std::string::npos)
            problems.push_back("cut twice: " + described(text));
    }
    return problems;
}

// Every cut in a figure, its title and its caption ends in the same "...".
Problems one_ellipsis_style(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    std::vector<std::string> texts{figure.title, figure.caption};
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg)) texts.push_back(text.text);
    for (const std::string& text : texts)
        if (text.find("\u2026") != std::string::npos) problems.push_back("an ellipsis of another style: \"" + text + "\"");
    return problems;
}

bool ends_in_ellipsis(std::string_view text) { return text.ends_with("\u2026") || text.ends_with("..."); }

// A marker label "y = 1.2 at X[1,2] = 3" keeps what follows " at " whole:
// cut there it loses which input varies.
Problems marker_labels_whole_after_at(const DrawnAnswer&, const zv::Figure& figure) {
    Problems problems;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figure.svg))
        if (text.style_class == "zvp-mt" && text.text.find(" at ") != std::string::npos && ends_in_ellipsis(text.text))
            problems.push_back("the marker label is cut after \" at \": " + described(text));
    return problems;
}

// The user's own point on a line plot is a zvp-m circle of radius 6 with its
// label, a zvp-mt text other than the headline at (96, 20); the dot at the
// centre of a grid's ring (radius 4) is named by the caption instead.
Problems marker_labelled(const DrawnAnswer&, const zv::Figure& figure) {
    std::size_t markers = 0;
    for (const std::string_view circle : start_tags(figure.svg, "circle"))
        if (zv_test::svg_attribute(circle, "class") == "zvp-m" && zv_test::svg_number_attribute(circle, "r") == 6.0) ++markers;
    std::size_t labels = 0;
    for (const std::string_view text : start_tags(figure.svg, "text")) {
        const bool headline =
            zv_test::svg_number_attribute(text, "x") == 96.0 && zv_test::svg_number_attribute(text, "y") == 20.0;
        if (zv_test::svg_attribute(text, "class") == "zvp-mt" && !headline) ++labels;
    }
    if (labels >= markers) return {};
    return {std::to_string(markers) + " marked points but " + std::to_string(labels) + " marker labels"};
}

// The dark theme swaps the halo's colour for its card colour wherever it is
// written, so it is written under labels only.
Problems halo_colour_only_under_labels(const DrawnAnswer&, const zv::Figure& figure) {
    std::size_t haloed = 0;
    for (const std::string_view text : start_tags(figure.svg, "text"))
        if (zv_test::svg_attribute(text, "stroke") == zv::card_halo) ++haloed;
    const std::size_t written = occurrences(figure.svg, zv::card_halo);
    if (written == haloed) return {};
    return {"the halo's colour written " + std::to_string(written) + " times, " + std::to_string(haloed) +
            " of them under a label"};
}

// Every documented answer's choice input names one of its choices (a
// boolean by its meaning), so every choice-bar figure marks a bar: the others
// are drawn in the grey of the fourth series.
Problems choice_marked(const DrawnAnswer&, const zv::Figure& figure) {
    if (figure.caption.find("(highlighted: your choice)") == std::string::npos) return {};
    if (figure.svg.find("<rect class=\"zvp-b4\"") != std::string::npos) return {};
    return {"no bar marks the user's choice"};
}

const std::vector<std::pair<std::string, FigureCheck>>& figure_checks() {
    static const std::vector<std::pair<std::string, FigureCheck>> checks = {
        {"every text inside the figure", texts_inside_the_figure},
        {"no text over another", texts_apart},
        {"no text over a legend swatch", texts_clear_of_swatches},
        {"heat-map numbers stand out in both themes", heat_map_numbers_stand_out},
        {"a drawn sweep answers at least half of its samples", sweep_mostly_answered},
        {"no title cut inside a formula", title_whole_around_formulas},
        {"symbols at the start of a title as written", title_symbol_as_written},
        {"choice bars mark the user's choice", choice_marked},
        {"no frame line through a text", texts_clear_of_frame_lines},
        {"every text drawn at its own size", texts_at_their_own_size},
        {"every text cut at most once", texts_cut_once},
        {"one ellipsis style", one_ellipsis_style},
        {"marker labels whole after \" at \"", marker_labels_whole_after_at},
        {"every marked point labelled", marker_labelled},
        {"the halo's colour only under labels", halo_colour_only_under_labels},
    };
    return checks;
}

// With ZEVRIK_FIGURE_DUMP naming a folder, the walk also writes every figure
// there ("<key>-<form>-<slug>.svg"), to be rasterised and looked at.
void dump_figure(const DrawnAnswer& answer, const zv::Figure& figure) {
    const char* folder = std::getenv("ZEVRIK_FIGURE_DUMP");
    if (folder == nullptr || *folder == '\0') return;
    std::ofstream(std::string(folder) + "/" + answer.key + "-" + std::to_string(answer.number) + "-" + figure.slug +
                  ".svg")
        << figure.svg;
}

TEST(DocumentedFigures, EveryFigureOfEveryDocumentedAnswerReadsClearly) {
    std::size_t figures = 0;
    for (const DrawnAnswer& answer : drawn_answers()) {
        for (const zv::Figure& figure : answer.figures) {
            ++figures;
            dump_figure(answer, figure);
            for (const auto& [name, check] : figure_checks())
                for (const std::string& problem : check(answer, figure))
                    ADD_FAILURE() << answer.key << " #" << answer.number << " " << figure.slug << " (" << figure.title
                                  << "): " << name << ": " << problem;
        }
    }
    EXPECT_GT(figures, 200u);
}

// The walk means something only when it meets every kind it checks.
TEST(DocumentedFigures, TheWalkMeetsSweepsHeatMapsAndChoiceBars) {
    std::size_t sweeps = 0;
    std::size_t heat_maps = 0;
    std::size_t choice_bars = 0;
    for (const DrawnAnswer& answer : drawn_answers()) {
        for (const zv::Figure& figure : answer.figures) {
            sweeps += figure.sweep_samples.has_value() ? 1 : 0;
            heat_maps += figure.svg.find("class=\"zvp-ht\"") != std::string::npos ? 1 : 0;
            choice_bars += figure.caption.find("(highlighted: your choice)") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GT(sweeps, 100u);
    EXPECT_GT(heat_maps, 10u);
    EXPECT_GT(choice_bars, 10u);
}

}  // namespace
}  // namespace documented_figures_test
