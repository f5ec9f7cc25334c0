#include <zv/solve/outcome.hpp>
#include "zv/figures/figure_builder.hpp"

#include <algorithm>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/choice_bars.hpp"
#include "zv/figures/computed_values.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/genotype_figures.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/input_grid.hpp"
#include "zv/figures/letter_shift.hpp"
#include "zv/figures/logic_readers.hpp"
#include "zv/figures/network_figure.hpp"
#include "zv/figures/points_figure.hpp"
#include "zv/figures/prefix_figures.hpp"
#include "zv/figures/roots_figure.hpp"
#include "zv/figures/series_figure.hpp"
#include "zv/figures/svg_document.hpp"
#include "zv/figures/sweep_plans.hpp"
#include "zv/figures/sweep_plot.hpp"
#include "zv/figures/truth_table_figure.hpp"

namespace zv::figure_builder {

// One figure request in progress.
struct Request {
    FigureEvaluator evaluator;
    FigureContext context;
    std::string note;
    std::string prefix;
    std::vector<Figure> figures;

    void add(std::optional<FigureParts> drawn) { finish_figure(note, prefix, figures, std::move(drawn)); }
};

std::size_t first_sweep_samples(std::uint64_t left) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(41, std::max<std::uint64_t>(std::min<std::uint64_t>(left, 9), left * 4 / 10)));
}

std::uint64_t further_sweep_samples(std::uint64_t left) {
    return std::max<std::uint64_t>(std::min<std::uint64_t>(left, 9), left * 6 / 10);
}

// Figures of the answer's own shape: every kind is computed in this order
// (the roots with plan 1, when there are plans), and the first two drawn are
// kept.
void add_two_of_seven(Request& r, const std::vector<VariedInput>& plans) {
    std::vector<std::optional<FigureParts>> drawn;
    drawn.push_back(draw_network_figure(r.context));
    drawn.push_back(draw_points_figure(r.context));
    drawn.push_back(draw_roots_figure(r.evaluator, r.context, plans.empty() ? nullptr : &plans.front()));
    drawn.push_back(draw_series_figure(r.context));
    drawn.push_back(draw_matrix_output_heat_map(r.context));
    drawn.push_back(draw_value_entries(r.context, 2));
    drawn.push_back(draw_letter_shift_figure(r.context));
    std::size_t kept = 0;
    for (std::optional<FigureParts>& parts : drawn) {
        if (!parts || kept == 2) continue;
        r.add(std::move(parts));
        ++kept;
    }
}

// The first sweep: plan 1, or the next plan while a plan's samples are
// mostly unanswered and the limits still allow a re-solve. Gives the plan
// from which a further sweep starts: the one after the drawn plan, else the
// first plan not passed over.
std::size_t add_first_sweep(Request& r, const std::vector<VariedInput>& plans) {
    for (std::size_t k = 0; k < plans.size(); ++k) {
        if (k > 0 && !evaluation_allowed(r.evaluator)) return k;
        SweepDrawing sweep = draw_sweep(r.evaluator, r.context, plans[k], first_sweep_samples(evaluations_left(r.evaluator)));
        if (sweep.parts) {
            r.add(std::move(sweep.parts));
            return k + 1;
        }
        if (!sweep.too_few_answers) return k;
    }
    return plans.size();
}

// A further sweep from plan `next` on: a plan whose samples are mostly
// unanswered is passed over, and one more plan is tried after a plan that
// draws nothing for another reason.
void add_further_sweep(Request& r, const std::vector<VariedInput>& plans, std::size_t next) {
    int attempts = 0;
    while (attempts < 2 && next < plans.size() && r.figures.size() <= 2) {
        const std::uint64_t m = further_sweep_samples(evaluations_left(r.evaluator));
        if (m < 5) return;
        SweepDrawing sweep =
            draw_sweep(r.evaluator, r.context, plans[next], static_cast<std::size_t>(std::min<std::uint64_t>(m, 29)));
        if (sweep.parts) {
            r.add(std::move(sweep.parts));
            return;
        }
        if (!sweep.too_few_answers) ++attempts;
        ++next;
    }
}

bool grid_possible(const std::vector<VariedInput>& plans) {
    if (plans.size() < 2 || !plans[0].shade_output) return false;
    for (std::size_t i = 0; i < 2; ++i)
        if (!plans[i].is_scalar() || plans[i].in_text()) return false;
    return true;
}

}  // namespace zv::figure_builder

namespace zv {

std::vector<Figure> draw_figures(const ModelPack& model, std::string_view key, const RequestInputs& named_inputs,
                                 const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                 std::optional<double> time_hint, std::optional<HandedAnswer> handed,
                                 FigureClock clock) {
    figure_builder::Request r{make_figure_evaluator(model, key, target, budget, time_hint, std::move(clock)), {}, {}, {}, {}};

    std::optional<SolveResult> answer;
    if (handed && handed->answer.outcome == Outcome::Solved) {
        take_known_solve_cost(r.evaluator, handed->steps);
        answer = std::move(handed->answer);
    } else {
        answer = evaluate_with_inputs(r.evaluator, named_inputs);
    }
    handed.reset();
    if (!answer) return {};

    FigureContext& context = r.context;
    context.outputs = answer_outputs(model, key, *answer);
    if (context.outputs.empty()) return {};
    context.primary_symbol = primary_symbol_for(model, key, *answer);
    answer.reset();
    context.plotted_outputs = choose_plotted_outputs(context.outputs, context.primary_symbol);
    context.shade_output = choose_shade_output(context.outputs);
    context.headline = compose_headline(context.outputs, context.primary_symbol, context.plotted_outputs);
    context.figure_inputs = figure_inputs_for(model, key);
    context.named_inputs = named_inputs;
    r.prefix = figure_key_prefix(key);
    r.note = inputs_note(named_inputs);

    std::vector<VariedInput> plans = plan_sweeps(
        r.evaluator, context,
        collect_sweep_candidates(context, evaluations_left(r.evaluator), text_holds_logic));

    // The first sweep, only while the limits still allow a re-solve;
    // otherwise the plans are dropped for every later figure too.
    std::size_t next_plan = 0;
    if (!plans.empty() && evaluation_allowed(r.evaluator)) next_plan = figure_builder::add_first_sweep(r, plans);
    else plans.clear();

    r.add(draw_choice_bars_figure(r.evaluator, context));
    r.add(draw_truth_table_figure(r.evaluator, context));
    for (FigureParts& parts : draw_genotype_figures(r.evaluator, context)) r.add(std::move(parts));
    figure_builder::add_two_of_seven(r, plans);
    if (figure_builder::grid_possible(plans)) r.add(draw_input_grid(r.evaluator, context, plans[0], plans[1]));
    figure_builder::add_further_sweep(r, plans, next_plan);
    if (r.figures.size() < 2) r.add(draw_prefix_figure(r.evaluator, context));
    // When little else was drawn: the answer's own numbers.
    if (r.figures.size() < 2) r.add(draw_values_side_by_side(context, 2));
    if (r.figures.empty()) r.add(draw_value_entries(context, 1));
    if (r.figures.empty()) r.add(draw_values_side_by_side(context, 1));
    return std::move(r.figures);
}

}  // namespace zv
