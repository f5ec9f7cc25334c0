// The figures of every documented answer, read as the window shows them:
// titles are not cut inside a formula and keep symbols as written, every
// heat-map number stands out from its cell in both themes, and choice bars
// mark the user's own choice.
#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/figure_builder.hpp>
#include <zv/pack/pack_lookups.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include "support/documented_forms.hpp"
#include "support/heat_map_contrast.hpp"

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace documented_figure_texts_test {
namespace {

struct DrawnAnswer {
    std::string key;
    std::string question;
    std::vector<zv::Figure> figures;
};

// Drawn once, as the desktop's figure job draws them, with a clock that
// never moves so that the figures do not depend on this machine's speed.
const std::vector<DrawnAnswer>& drawn_answers() {
    static const std::vector<DrawnAnswer> answers = [] {
        const zv::ModelPack& pack = orbista::builtin_model();
        std::vector<DrawnAnswer> drawn;
        for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
            const std::uint64_t c0 = zv::work_counter();
            zv::SolveResult answer = zv::solve(pack, form.key, form.request.inputs, std::nullopt);
            const std::uint64_t steps = zv::work_counter() - c0;
            if (answer.outcome != "SOLVED") continue;
            drawn.push_back({form.key, form.question,
                             zv::draw_figures(pack, form.key, form.request.inputs, std::nullopt, std::nullopt,
                                              std::nullopt, zv::HandedAnswer{std::move(answer), steps},
                                              [] { return std::chrono::nanoseconds(0); })});
        }
        return drawn;
    }();
    return answers;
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

TEST(DocumentedFigureTexts, NoTitleIsCutInsideAFormula) {
    std::size_t subjects = 0;
    for (const DrawnAnswer& answer : drawn_answers()) {
        for (const zv::Figure& figure : answer.figures) {
            const std::string_view subject = title_subject(figure.title);
            if (subject.empty()) continue;
            ++subjects;
            EXPECT_EQ(std::string_view("/*-+=^(").find(subject.back()), std::string_view::npos)
                << answer.question << ": " << figure.title;
            // A subject cut to its length may end inside a remark; any other
            // keeps its parentheses paired.
            if (!subject.ends_with("...")) {
                EXPECT_TRUE(balanced(subject)) << answer.question << ": " << figure.title;
            }
        }
    }
    EXPECT_GT(subjects, 100u);
}

// A title that begins with a symbol written with "_" or "(" ("eta_min",
// "sigma(z)", "z_i") keeps it as the capability writes it.
TEST(DocumentedFigureTexts, SymbolsAtTheStartOfATitleKeepTheirCase) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (const DrawnAnswer& answer : drawn_answers()) {
        const zv::Procedure* procedure = zv::find_procedure(pack, answer.key);
        ASSERT_NE(procedure, nullptr);
        std::vector<std::string> written;
        for (const zv::InputSpec& input : procedure->inputs) written.insert(written.end(), {input.symbol, input.meaning});
        for (const zv::OutputSpec& output : procedure->outputs)
            written.insert(written.end(), {output.symbol, output.meaning});
        for (const zv::Figure& figure : answer.figures) {
            const std::string_view subject = title_subject(figure.title);
            const std::string_view word = subject.substr(0, subject.find(' '));
            if (word.empty() || word.find_first_of("_(") == std::string_view::npos) continue;
            const std::string lowered = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0]))) +
                                        std::string(word.substr(1));
            bool as_written = false;
            bool lowered_written = false;
            for (const std::string& text : written) {
                as_written = as_written || text.starts_with(word);
                lowered_written = lowered_written || text.starts_with(lowered);
            }
            EXPECT_TRUE(as_written || !lowered_written) << answer.question << ": " << figure.title;
        }
    }
}

TEST(DocumentedFigureTexts, EveryHeatMapNumberStandsOutInBothThemes) {
    std::size_t heat_maps = 0;
    for (const DrawnAnswer& answer : drawn_answers()) {
        for (const zv::Figure& figure : answer.figures) {
            if (figure.svg.find("class=\"zvp-ht\"") == std::string::npos) continue;
            ++heat_maps;
            for (const zv_test::HeatMapNumberContrast& number : zv_test::unreadable_heat_map_numbers(figure.svg))
                ADD_FAILURE() << answer.question << ", " << figure.slug << ": the number " << number.text
                              << " has a contrast of " << number.light << " (light) and " << number.dark << " (dark)";
        }
    }
    EXPECT_GT(heat_maps, 10u);
}

// Every documented answer's choice input names one of its choices (a
// boolean by its meaning), so every choice-bar figure marks a bar: the others
// are drawn in the grey of the fourth series.
TEST(DocumentedFigureTexts, ChoiceBarsMarkTheUsersChoice) {
    std::size_t bars = 0;
    for (const DrawnAnswer& answer : drawn_answers()) {
        for (const zv::Figure& figure : answer.figures) {
            if (figure.caption.find("(highlighted: your choice)") == std::string::npos) continue;
            ++bars;
            EXPECT_NE(figure.svg.find("<rect class=\"zvp-b4\""), std::string::npos)
                << answer.question << ": " << figure.title;
        }
    }
    EXPECT_GT(bars, 10u);
}

}  // namespace
}  // namespace documented_figure_texts_test
