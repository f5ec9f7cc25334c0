// The sweeps drawn for every documented answer show answers, not gaps: no
// drawn sweep leaves more than half of the samples it tried unanswered.
#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/sweep_plot.hpp>

#include "support/documented_figures.hpp"
#include "support/documented_forms.hpp"

#include <string>
#include <vector>

namespace documented_sweeps_test {
namespace {

TEST(DocumentedSweeps, NoDrawnSweepLeavesMostOfItsSamplesUnanswered) {
    const zv::ModelPack& pack = orbista::builtin_model();
    std::size_t sweeps = 0;
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
        const zv::SolveRequest& read = form.request;
        const zv_test::DocumentedFigures drawn = zv_test::documented_figures(pack, read);
        ASSERT_EQ(drawn.answer.outcome, "SOLVED") << read.key;
        const std::vector<zv::Figure>& figures = drawn.figures;
        for (const std::size_t i : zv::sweeps_with_too_few_answers(figures)) {
            const zv::SampleTally& tally = *figures[i].sweep_samples;
            ADD_FAILURE() << read.key << " #" << form.number << ": \"" << figures[i].title << "\" answers " << tally.answered
                          << " of " << tally.tried << " samples";
        }
        for (const zv::Figure& figure : figures) {
            if (!figure.title.ends_with(" varies")) continue;
            EXPECT_TRUE(figure.sweep_samples.has_value()) << read.key << ": " << figure.title;
            ++sweeps;
        }
    }
    // The walk means something only when sweeps are drawn at all.
    EXPECT_GT(sweeps, 100u);
}

}  // namespace
}  // namespace documented_sweeps_test
