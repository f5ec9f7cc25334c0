/*
 * Draws up to two figures for answers whose text inputs read as genotypes. One is a bar chart that
 * swaps each gene of the last such input through its three genotypes. The other is a 3 x 3 heat
 * map crossing the first gene of the first two such inputs. draw_genotype_figures works out the
 * plotted output's current value and titles once into Shared, and each drawer then re-solves with
 * rewritten inputs through number_of within the evaluator's remaining budget. The user's own
 * genotype takes the current value without a solve, and a drawer short of budget or numbers
 * returns nothing, so its figure is left out.
 */
#include "zv/figures/genotype_figures.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/genotypes.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/num/number_text.hpp"

namespace zv::genotype_figures {

// Re-solves with these inputs and reads the plotted output; nothing when the solve fails or the
// output gives no number.
std::optional<double> number_of(FigureEvaluator& evaluator, const RequestInputs& inputs, const OutputSelector& plotted) {
    const std::optional<SolveResult> answer = evaluate_with_inputs(evaluator, inputs);
    if (!answer) return std::nullopt;
    return output_number(answer_outputs(*evaluator.model, evaluator.key, *answer), plotted);
}

// Genes come from genotype_inputs, which cuts them two letters each, so both indexes exist.
GeneGenotypes genotypes_of(const std::string& gene) { return gene_genotypes(gene[0], gene[1]); }

// Fixes the order of bars, rows and columns as dominant, mixed, recessive: "Aa" gives AA, Aa, aa.
std::vector<std::string> in_order(const GeneGenotypes& g) { return {g.dominant, g.mixed, g.recessive}; }

// What both figures write about the user's own answer.
struct Shared {
    OutputSelector plotted;
    // The plotted output's number for the inputs as entered; empty when it has none, and that
    // empty value then fills the user's own bar or cell.
    std::optional<double> current;
    // Empty when current is, so captions then show nothing after the equals sign.
    std::string current_text;
    std::string y_title;
    std::string whole_y_title;  // what the axis fits when y_title is too wide
    // y_title without its trailing parenthesis, used in the figure titles and captions.
    std::string short_title;
};

std::optional<FigureParts> draw_bars(FigureEvaluator& evaluator, const FigureContext& context, const Shared& shared,
                                     const GenotypeInput& varied) {
    // Each gene gives three bars, but the user's own is read from current, so two per gene need a
    // solve: "AaBb" needs 4 evaluations left.
    if (evaluations_left(evaluator) < 2 * varied.genes.size()) return std::nullopt;
    std::vector<std::string> labels;
    std::vector<std::optional<double>> values;
    std::vector<std::size_t> highlighted;
    for (std::size_t g = 0; g < varied.genes.size(); ++g) {
        for (const std::string& variant : in_order(genotypes_of(varied.genes[g]))) {
            labels.push_back(variant);
            // The bar of the entered genotype reuses current and records its position for
            // highlighting.
            if (variant == varied.genes[g]) {
                highlighted.push_back(values.size());
                values.push_back(shared.current);
                continue;
            }
            // Only gene g changes. With genes AA and Bb, g = 1 and variant BB, the text is "AABB".
            const std::string text = genotype_with_gene(varied.genes, g, variant);
            values.push_back(number_of(evaluator, inputs_with_text(context.named_inputs, varied.name, text), shared.plotted));
        }
    }
    std::size_t present = 0;
    for (const std::optional<double>& v : values) present += v ? 1 : 0;
    // With one number or none there is nothing to compare, so no chart.
    if (present <= 1) return std::nullopt;

    const BarSeries series{std::string(), std::move(values)};
    FigureParts parts;
    parts.body = draw_bar_chart(labels, std::span<const BarSeries>(&series, 1), highlighted,
                                "Genotype of one gene of " + varied.name, AxisTitle{shared.y_title, shared.whole_y_title},
                                context.headline);
    // The short title is cut to 50 characters so the full title stays readable.
    parts.title = truncate_text(shared.short_title, 50) + " for each genotype of each gene of " + varied.name;
    parts.caption = "Each bar: " + lower_first_word(shared.short_title) + " with one gene of " + varied.name +
                    " changed to the genotype under it, every other gene and input as you entered them. Highlighted: your " +
                    varied.name + " = " + varied.text + ", which gives " + indexed_name(shared.plotted) + " = " +
                    shared.current_text + ".";
    return parts;
}

std::optional<FigureParts> draw_grid(FigureEvaluator& evaluator, const FigureContext& context, const Shared& shared,
                                     const GenotypeInput& first, const GenotypeInput& second) {
    // Nine cells minus the user's own leaves 8 solves.
    if (evaluations_left(evaluator) < 8) return std::nullopt;
    const std::vector<std::string> rows = in_order(genotypes_of(first.genes[0]));
    const std::vector<std::string> columns = in_order(genotypes_of(second.genes[0]));
    // Cells start as NaN, which draw_heat_map draws as a blank square; a failed solve leaves its
    // cell so.
    std::vector<std::vector<double>> cells(3, std::vector<double>(3, std::numeric_limits<double>::quiet_NaN()));
    std::size_t finite = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            std::optional<double> v;
            if (rows[i] == first.genes[0] && columns[j] == second.genes[0]) {
                v = shared.current;
            } else {
                // Both inputs are rewritten, also when one keeps its own gene.
                const RequestInputs once =
                    inputs_with_text(context.named_inputs, first.name, genotype_with_gene(first.genes, 0, rows[i]));
                const RequestInputs twice =
                    inputs_with_text(once, second.name, genotype_with_gene(second.genes, 0, columns[j]));
                v = number_of(evaluator, twice, shared.plotted);
            }
            if (v) cells[i][j] = *v;
            // An infinite result is stored but not counted, and the heat map draws it blank like
            // NaN.
            finite += v && std::isfinite(*v) ? 1 : 0;
        }
    }
    // With fewer than four of nine cells holding finite numbers, no map is drawn.
    if (finite < 4) return std::nullopt;

    std::vector<std::string> row_labels;
    std::vector<std::string> column_labels;
    for (std::size_t i = 0; i < 3; ++i) {
        row_labels.push_back(first.name + " " + rows[i]);
        // Rows and columns both have three genotypes, so one loop labels both.
        column_labels.push_back(second.name + " " + columns[i]);
    }
    FigureParts parts;
    parts.body = draw_heat_map(cells, row_labels, column_labels, context.headline);
    parts.title = truncate_text(shared.short_title, 40) + " for every genotype of the first gene of " +
                  first.name + " and " + second.name;
    parts.caption = "Each cell: " + lower_first_word(shared.short_title) + " with the first gene of " + first.name +
                    " (row) and of " + second.name +
                    " (column) as labelled, every other gene and input as you entered them (your " + first.name + " = " +
                    first.text + ", " + second.name + " = " + second.text + "; " + indexed_name(shared.plotted) + " = " +
                    shared.current_text + ").";
    return parts;
}

}  // namespace zv::genotype_figures

namespace zv {

std::vector<FigureParts> draw_genotype_figures(FigureEvaluator& evaluator, const FigureContext& context) {
    std::vector<FigureParts> figures;
    if (context.plotted_outputs.empty()) return figures;
    const std::vector<GenotypeInput> inputs = genotype_inputs(context);
    // Fewer than two genotype inputs gives no figure at all, the bar chart included.
    if (inputs.size() < 2) return figures;
    // Every genotype input must name the same genes in the same order, case ignored: "AaBb" and
    // "aabb" pass, "AaBb" and "BbAa" stop both figures.
    const std::string letters = gene_letters(inputs.front().genes);
    for (const GenotypeInput& input : inputs)
        if (gene_letters(input.genes) != letters) return figures;

    genotype_figures::Shared shared;
    shared.plotted = context.plotted_outputs.front();
    shared.current = output_number(context.outputs, shared.plotted);
    shared.current_text = shared.current ? format_number(*shared.current, 4) : std::string();
    shared.y_title = output_axis_title(context.outputs, shared.plotted);
    // Asked with std::string::npos: the title the axis falls back on when y_title does not fit.
    shared.whole_y_title = output_axis_title(context.outputs, shared.plotted, std::string::npos);
    shared.short_title = strip_trailing_parenthesis(shared.y_title);

    // The bars vary the last genotype input and the grid the first two; with exactly two inputs
    // the bars vary inputs[1].
    if (std::optional<FigureParts> bars = genotype_figures::draw_bars(evaluator, context, shared, inputs.back()))
        figures.push_back(std::move(*bars));
    if (std::optional<FigureParts> grid = genotype_figures::draw_grid(evaluator, context, shared, inputs[0], inputs[1]))
        figures.push_back(std::move(*grid));
    return figures;
}

}  // namespace zv
