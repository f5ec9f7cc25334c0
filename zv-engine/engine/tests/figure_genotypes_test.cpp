// Genotype inputs and their figures: which texts are genotypes, the three
// genotypes of a gene, and the bars and grid over a stand-in cross whose
// answer counts the capital letters of its parents.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/genotype_figures.hpp"
#include "zv/figures/genotypes.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/native/native_result.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_genotypes_test {
namespace {

// Counts every occurrence of part in text; the search restarts one character past each hit, so
// overlapping hits would count too, and with SVG markers this is the number of matching elements.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds a figure input with only its symbol and declared type set, the two fields these tests
// vary; every other field keeps its default.
FigureInput declared(std::string symbol, std::string type) {
    FigureInput input;
    input.symbol = std::move(symbol);
    input.type = std::move(type);
    return input;
}

TEST(Genotypes, WhichTextsAreGenotypes) {
    struct Case {
        std::string text;
        std::vector<std::string> genes;  // empty: no genotype
    };
    // Accepted texts drop surrounding spaces, pair each letter with the same letter in either
    // case, and allow up to eight genes (sixteen letters). Rejected texts have mismatched letters,
    // an odd length, a digit, a non-ASCII byte, nine genes, an inner space, or nothing at all.
    const std::vector<Case> cases = {
        {"  AaBb ", {"Aa", "Bb"}},
        {"AA", {"AA"}},
        {"aa", {"aa"}},
        {"dD", {"dD"}},
        {"AaBbCcDdEeFfGgHh", {"Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg", "Hh"}},
        {"Ab", {}},
        {"AaB", {}},
        {"A1", {}},
        {"A\xC3\xA4", {}},  // A followed by a letter outside ASCII
        {"AaBbCcDdEeFfGgHhIi", {}},
        {"Aa Bb", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh context with one input p declared as text and holding the case's
        // text.
        FigureContext context;
        context.figure_inputs = {declared("p", "text")};
        context.named_inputs = {{"p", text_input(c.text)}};
        const std::vector<GenotypeInput> found = genotype_inputs(context);
        if (c.genes.empty()) {
            EXPECT_TRUE(found.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found[0].genes, c.genes) << c.text;
        // Only the first case starts with spaces, so its expected text is the trimmed "AaBb".
        // Every other accepted text is expected back unchanged.
        EXPECT_EQ(found[0].text, std::string(c.text.find_first_not_of(' ') == 0 ? c.text : "AaBb"));
    }
    // Only text inputs hold genotypes.
    FigureContext number;
    // This is the same "Aa" that passes as a text input, but here it is declared as a choice, so
    // the declared type decides and nothing is found.
    number.figure_inputs = {declared("p", "choice")};
    number.named_inputs = {{"p", text_input("Aa")}};
    EXPECT_TRUE(genotype_inputs(number).empty());
}

TEST(Genotypes, GenesAndTheirThreeGenotypes) {
    // The three genotypes come in the order both capitals, mixed, both small. A mixed pair written
    // small-first keeps that order ("aA"), while same-case letters give the mixed genotype as
    // capital-first.
    EXPECT_EQ(gene_genotypes('A', 'a'), (GeneGenotypes{"AA", "Aa", "aa"}));
    EXPECT_EQ(gene_genotypes('b', 'b'), (GeneGenotypes{"BB", "Bb", "bb"}));
    EXPECT_EQ(gene_genotypes('a', 'A'), (GeneGenotypes{"AA", "aA", "aa"}));
    EXPECT_EQ(gene_genotypes('A', 'A'), (GeneGenotypes{"AA", "Aa", "aa"}));
    // gene_letters gives the small letter of each gene in the genes' own order, so reordering the
    // genes changes the result.
    const std::vector<std::string> aabb = {"AA", "Bb"};
    EXPECT_EQ(gene_letters(aabb), "ab");
    EXPECT_EQ(gene_letters(std::vector<std::string>{"aa", "bb"}), "ab");
    EXPECT_NE(gene_letters(std::vector<std::string>{"Bb", "Aa"}), "ab");
    // genotype_with_gene replaces the gene at the given zero-based index and joins all genes back
    // into one text.
    EXPECT_EQ(genotype_with_gene(std::vector<std::string>{"Aa", "Bb"}, 1, "BB"), "AaBB");
    EXPECT_EQ(genotype_with_gene(std::vector<std::string>{"Aa", "Bb"}, 0, "aa"), "aaBb");
}

// One native procedure, cross, whose primary output ratio is the number plotted. p3 is optional,
// so the same pack serves both the two-parent and the three-parent tests.
constexpr const char* cross_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "cross", "name": "Cross", "primary": "ratio", "native": true,
     "inputs": [
       {"symbol": "p1", "kind": "number", "meaning": "first parent", "type": "text"},
       {"symbol": "p2", "kind": "number", "meaning": "second parent", "type": "text"},
       {"symbol": "p3", "kind": "number", "meaning": "third parent", "type": "text", "required": false}
     ],
     "outputs": [{"symbol": "ratio", "kind": "number", "meaning": "Share of offspring (per cent)"}]}
  ]
})json";

// Counts ASCII capitals, which for a genotype is its number of capital letters: "AaBb" gives 2 and
// "AABb" gives 3.
double capitals(const std::string& text) {
    double n = 0.0;
    for (const char c : text) n += c >= 'A' && c <= 'Z' ? 1.0 : 0.0;
    return n;
}

struct Fixture {
    ModelPack pack;
    // Every call of the native procedure appends the parent texts it received, so the tests can
    // see which genotypes were solved and in what order.
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();

    Fixture() {
        // The function-local static parses the model once for all fixtures; each fixture copies it
        // so it can install its own callback.
        static const ModelPack loaded = *load_model_pack(cross_model);
        pack = loaded;
        // The lambda holds the shared_ptr, not the vector, so every copy of the lambda appends to
        // the one vector the test reads.
        pack.native = [seen = seen](std::string_view, const ArgMap& args) -> NativeResult {
            // 100 x capitals of p3 + 10 x capitals of p1 + capitals of p2.
            double ratio = 0.0;
            std::string texts;
            // The weights keep each parent apart in the result. With p1 = p2 = "AaBb", 10 × 2 + 1
            // × 2 = 22, and turning p2's first gene into AA gives 23. A parent missing from args
            // is skipped.
            for (const auto& [name, weight] : std::vector<std::pair<std::string, double>>{{"p1", 10.0}, {"p2", 1.0}, {"p3", 100.0}}) {
                const auto found = args.find(name);
                if (found == args.end()) continue;
                const std::string& text = std::get<ProcedureArg::Text>(found->second.data).value;
                ratio += weight * capitals(text);
                // Texts are joined with single spaces in p1, p2, p3 order, the form the grid test
                // searches seen for.
                texts += (texts.empty() ? "" : " ") + text;
            }
            seen->push_back(texts);
            NativeResult::Solved solved;
            solved.outputs = {{"ratio", JsonValue::number(ratio)}};
            return NativeResult{std::move(solved)};
        };
    }

    // The evaluator is given the optional evaluation budget (nullopt in the tests that set no
    // limit) and a clock that always reads zero.
    FigureEvaluator evaluator(std::optional<std::uint64_t> budget) const {
        FigureEvaluator e = make_figure_evaluator(pack, "cross", std::nullopt, budget, std::nullopt,
                                                  [] { return std::chrono::nanoseconds(0); });
        take_known_solve_cost(e, 0);
        return e;
    }

    FigureContext context(RequestInputs inputs) const {
        // The procedure is solved once with the user's inputs, and the context is then filled from
        // that answer the way the figure code reads it.
        const SolveResult answer = solve(pack, "cross", inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, "cross", answer);
        c.primary_symbol = primary_symbol_for(pack, "cross", answer);
        c.plotted_outputs = choose_plotted_outputs(c.outputs, c.primary_symbol);
        c.headline = compose_headline(c.outputs, c.primary_symbol, c.plotted_outputs);
        c.figure_inputs = figure_inputs_for(pack, "cross");
        c.named_inputs = std::move(inputs);
        // Clearing here drops the record of that first solve, so seen holds only the figures'
        // evaluations and index 0 is the first bar.
        seen->clear();
        return c;
    }
};

// Collects the text content after each marker, from the next '>' to the following '<', which is
// the text of the element whose opening tag holds the marker.
std::vector<std::string> texts_between(const std::string& body, const std::string& before) {
    std::vector<std::string> found;
    for (std::size_t at = body.find(before); at != std::string::npos; at = body.find(before, at + 1)) {
        const std::size_t start = body.find('>', at) + 1;
        found.push_back(body.substr(start, body.find('<', start) - start));
    }
    return found;
}

TEST(GenotypeFigures, BarsAndGridOfTwoParents) {
    Fixture f;
    const FigureContext c = f.context({{"p1", text_input("AaBb")}, {"p2", text_input("AaBb")}});
    FigureEvaluator e = f.evaluator(std::nullopt);
    const std::vector<FigureParts> figures = draw_genotype_figures(e, c);
    ASSERT_EQ(figures.size(), 2u);
    // Two genes × three genotypes make six bars, less the two the user entered (already known from
    // the answer), giving 4. The grid's 3 × 3 cells, less the user's own cell, give 8.
    EXPECT_EQ(e.evaluations, 4u + 8u);

    const FigureParts& bars = figures[0];
    EXPECT_EQ(bars.title, "Share of offspring for each genotype of each gene of p2");
    EXPECT_EQ(bars.caption,
              "Each bar: share of offspring with one gene of p2 changed to the genotype under it, every other gene "
              "and input as you entered them. Highlighted: your p2 = AaBb, which gives ratio = 22.");
    // y="298" picks out the genotype labels printed under the bars.
    EXPECT_EQ(texts_between(bars.body, "y=\"298\""), (std::vector<std::string>{"AA", "Aa", "aa", "BB", "Bb", "bb"}));
    // Values run AA, Aa, aa for each gene of p2. p1 contributes 20; turning p2's gene from Aa into
    // AA adds a capital (23), and into aa removes one (21).
    EXPECT_EQ(texts_between(bars.body, "<text class=\"zvp-bt\""),
              (std::vector<std::string>{"23", "22", "21", "23", "22", "21"}));
    // The user's own genotype of each gene is highlighted.
    EXPECT_EQ(count(bars.body, "<rect class=\"zvp-b\""), 2u);
    EXPECT_EQ(count(bars.body, "<rect class=\"zvp-b4\""), 4u);
    EXPECT_TRUE(contains(bars.body, ">Genotype of one gene of p2</text>"));

    const FigureParts& grid = figures[1];
    EXPECT_EQ(grid.title, "Share of offspring for every genotype of the first gene of p1 and p2");
    EXPECT_EQ(grid.caption,
              "Each cell: share of offspring with the first gene of p1 (row) and of p2 (column) as labelled, every "
              "other gene and input as you entered them (your p1 = AaBb, p2 = AaBb; ratio = 22).");
    // Rows are p1's first gene as AA, Aa, aa (contributing 30, 20, 10) and columns are p2's (3, 2,
    // 1). So the top-left cell is 33 and the user's Aa/Aa cell is 22.
    EXPECT_EQ(texts_between(grid.body, "class=\"zvp-ht\""),
              (std::vector<std::string>{"33", "32", "31", "23", "22", "21", "13", "12", "11"}));
    for (const char* label : {">p1 AA</text>", ">p1 Aa</text>", ">p1 aa</text>", ">p2 AA</text>"})
        EXPECT_TRUE(contains(grid.body, label)) << label;
    // Both parents are rewritten in every cell, also where one keeps its gene.
    EXPECT_TRUE(contains(f.seen->at(4), "AABb AABb"));
    EXPECT_TRUE(contains(f.seen->at(5), "AABb AaBb"));
}

TEST(GenotypeFigures, TheWrittenGeneIsHighlightedWhateverItsCase) {
    Fixture f;
    // p2 is written "aA", so its gene's genotypes are AA, aA, aa, and the user's text matches the
    // middle bar as written.
    const FigureContext c = f.context({{"p1", text_input("aa")}, {"p2", text_input("aA")}});
    FigureEvaluator e = f.evaluator(std::nullopt);
    const std::vector<FigureParts> figures = draw_genotype_figures(e, c);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(texts_between(figures[0].body, "y=\"298\""), (std::vector<std::string>{"AA", "aA", "aa"}));
    EXPECT_EQ(count(figures[0].body, "<rect class=\"zvp-b\""), 1u);
    EXPECT_TRUE(contains(figures[0].body, "<rect class=\"zvp-b\" x=\"270.0\""));  // the middle bar
}

TEST(GenotypeFigures, ThreeParentsVaryTheLastAndCrossTheFirstTwo) {
    Fixture f;
    const FigureContext c =
        f.context({{"p1", text_input("Aa")}, {"p2", text_input("aa")}, {"p3", text_input("AA")}});
    FigureEvaluator e = f.evaluator(std::nullopt);
    const std::vector<FigureParts> figures = draw_genotype_figures(e, c);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_TRUE(figures[0].title.ends_with(" of each gene of p3"));
    EXPECT_TRUE(figures[1].title.ends_with(" of p1 and p2"));
}

TEST(GenotypeFigures, NothingWithoutTwoMatchingGenotypes) {
    Fixture f;
    // In order, p2 is not a genotype, has other gene letters, has an odd length, or has fewer
    // genes than p1. Each case must give no figure and spend no evaluation.
    const std::vector<RequestInputs> unfit = {
        {{"p1", text_input("AaBb")}, {"p2", text_input("3")}},
        {{"p1", text_input("AaBb")}, {"p2", text_input("AaCc")}},
        {{"p1", text_input("AaBb")}, {"p2", text_input("AaB")}},
        {{"p1", text_input("AaBb")}, {"p2", text_input("Aa")}},
    };
    for (const RequestInputs& inputs : unfit) {
        const FigureContext c = f.context(inputs);
        FigureEvaluator e = f.evaluator(std::nullopt);
        EXPECT_TRUE(draw_genotype_figures(e, c).empty());
        EXPECT_EQ(e.evaluations, 0u);
    }
}

TEST(GenotypeFigures, BudgetDecidesWhatIsTried) {
    Fixture f;
    // With three genes the bars cost 3 × 2 = 6 evaluations and the grid 8, so a budget of five
    // affords neither and nothing is solved.
    const FigureContext c = f.context({{"p1", text_input("AaBbCc")}, {"p2", text_input("AaBbCc")}});
    FigureEvaluator five = f.evaluator(5);
    EXPECT_TRUE(draw_genotype_figures(five, c).empty());
    EXPECT_EQ(five.evaluations, 0u);
    // Six evaluations buy the bars, none is left for the grid.
    FigureEvaluator six = f.evaluator(6);
    const std::vector<FigureParts> bars = draw_genotype_figures(six, c);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].title.ends_with(" for each genotype of each gene of p2"));
    // Five genes need ten for the bars: eight buy the grid only.
    const FigureContext five_genes = f.context({{"p1", text_input("AaBbCcDdEe")}, {"p2", text_input("AaBbCcDdEe")}});
    FigureEvaluator eight = f.evaluator(8);
    const std::vector<FigureParts> grid = draw_genotype_figures(eight, five_genes);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_TRUE(grid[0].title.ends_with(" of the first gene of p1 and p2"));
    EXPECT_EQ(eight.evaluations, 8u);
}

TEST(GenotypeFigures, AnAnswerWithoutThePlottedNumber) {
    Fixture f;
    FigureContext c = f.context({{"p1", text_input("Aa")}, {"p2", text_input("Aa")}});
    // The only output's number is replaced by a string, so the user's ratio is no longer a number.
    // Both figures are still drawn, with that value left blank.
    c.outputs.front().value = JsonValue::string("unknown");
    FigureEvaluator e = f.evaluator(std::nullopt);
    const std::vector<FigureParts> figures = draw_genotype_figures(e, c);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_TRUE(figures[0].caption.ends_with(", which gives ratio = ."));
    EXPECT_TRUE(figures[1].caption.ends_with("; ratio = )."));
    // Only the two other genotypes of the one gene get a value label; the user's bar carries none.
    EXPECT_EQ(texts_between(figures[0].body, "<text class=\"zvp-bt\"").size(), 2u);  // the user's bar is empty
}

}  // namespace
}  // namespace zv::figure_genotypes_test
