// The embedded model descriptor: it reads, it covers every procedure of the
// model data with matching names, outputs and worked-example inputs, its
// explanation templates name only inputs and outputs that exist, every
// formula tree passes the check and lays out with finite sizes, and every
// condition written as a comparison or a sum has a formula tree.
#include "support/fake_text_layout.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/pack/pack_lookups.hpp>
#include <zv/descriptor/math_node.hpp>
#include <zv/descriptor/model_descriptor.hpp>
#include <zv/typeset/math_layout.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

namespace descriptor_data_test {
namespace {

const zv::ModelDescriptor& descriptor() {
    static const zv::ModelDescriptor* const read = [] {
        auto d = zv::read_model_descriptor(orbista::builtin_model_record.descriptor());
        EXPECT_TRUE(d.has_value()) << d.error().text();
        return new zv::ModelDescriptor(d ? std::move(*d) : zv::ModelDescriptor{});
    }();
    return *read;
}

TEST(DescriptorData, TheEmbeddedDocumentReads) {
    const zv::ModelDescriptor& d = descriptor();
    EXPECT_EQ(d.id, "orbista");
    EXPECT_EQ(d.display, "Orbista");
    EXPECT_EQ(d.version, "1.0.3");
    EXPECT_EQ(d.dist, orbista::builtin_model().distribution);
    EXPECT_EQ(d.caps.size(), 107u);
    EXPECT_EQ(d.explain.size(), 104u);
    for (const char* key : {"ml_balanced_class_weights", "ml_impurity_from_counts", "ml_minmax_scaler"}) {
        EXPECT_NE(d.cap(key), nullptr) << key;
        EXPECT_EQ(d.explanation(key), nullptr) << key;
    }
}

TEST(DescriptorData, EveryProcedureHasAMatchingRecord) {
    const zv::ModelPack& pack = orbista::builtin_model();
    ASSERT_EQ(pack.procedures.size(), descriptor().caps.size());
    for (const zv::Procedure& p : pack.procedures) {
        const zv::CapData* cap = descriptor().cap(p.key);
        ASSERT_NE(cap, nullptr) << p.key;
        EXPECT_EQ(cap->name, p.name) << p.key;
        EXPECT_EQ(cap->kind, "procedure") << p.key;
        EXPECT_FALSE(cap->purpose.empty()) << p.key;
        EXPECT_FALSE(cap->eq.empty()) << p.key;
        EXPECT_TRUE(cap->math.has_value()) << p.key;
        EXPECT_FALSE(cap->question.empty()) << p.key;
        EXPECT_FALSE(cap->target.has_value()) << p.key;
        EXPECT_FALSE(cap->conditions.empty()) << p.key;
        if (!cap->cond_math.empty()) {
            EXPECT_EQ(cap->cond_math.size(), cap->conditions.size()) << p.key;
        }
        for (const zv::StyledRun& run : cap->eq) EXPECT_LE(run.style, 2) << p.key;
        ASSERT_EQ(cap->outputs.size(), p.outputs.size()) << p.key;
        for (std::size_t i = 0; i < p.outputs.size(); ++i) {
            EXPECT_EQ(cap->outputs[i].symbol, p.outputs[i].symbol) << p.key;
            EXPECT_FALSE(cap->outputs[i].meaning.empty()) << p.key;
            EXPECT_TRUE(cap->outputs[i].unit.empty()) << p.key;
        }
        // One worked-example value per declared input, and nothing else.
        EXPECT_EQ(cap->example.size(), p.inputs.size()) << p.key;
        for (const zv::InputSpec& input : p.inputs) {
            const auto it = cap->example.find(input.symbol);
            ASSERT_NE(it, cap->example.end()) << p.key << " " << input.symbol;
            EXPECT_FALSE(it->second.value.empty()) << p.key << " " << input.symbol;
            EXPECT_TRUE(it->second.unit.empty()) << p.key << " " << input.symbol;
        }
    }
}

TEST(DescriptorData, ExplanationPlaceholdersNameInputsAndOutputs) {
    const zv::ModelPack& pack = orbista::builtin_model();
    const std::regex placeholder(R"(\{(in|out|val):([A-Za-z_][A-Za-z0-9_]*)\})");
    for (const auto& [key, entry] : descriptor().explain) {
        const zv::Procedure* p = zv::find_procedure(pack, key);
        ASSERT_NE(p, nullptr) << key;
        std::set<std::string> inputs;
        std::set<std::string> outputs;
        for (const zv::InputSpec& input : p->inputs) inputs.insert(input.symbol);
        for (const zv::OutputSpec& output : p->outputs) outputs.insert(output.symbol);
        for (const std::optional<std::string>& text : {entry.short_template, entry.standard_template}) {
            ASSERT_TRUE(text.has_value()) << key;
            for (auto it = std::sregex_iterator(text->begin(), text->end(), placeholder); it != std::sregex_iterator(); ++it) {
                const std::string tag = (*it)[1];
                const std::string name = (*it)[2];
                const bool known = tag == "in"    ? inputs.contains(name)
                                   : tag == "out" ? outputs.contains(name)
                                                  : inputs.contains(name) || outputs.contains(name);
                EXPECT_TRUE(known) << key << ": {" << tag << ":" << name << "}";
            }
        }
    }
}

// A laid-out formula the page can use: finite extent and a positive width.
::testing::AssertionResult lays_out(const zv::MathNode& tree, zv::MathStyle style) {
    if (auto checked = zv::check_math_node(tree); !checked)
        return ::testing::AssertionFailure() << "check: " << checked.error();
    const zv::MathBox box = zv::layout_math_node(zv_test::fake_math_context(), tree, style);
    if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || box.width <= 0)
        return ::testing::AssertionFailure() << "box " << box.width << " x " << box.ascent << "+" << box.descent;
    return ::testing::AssertionSuccess();
}

TEST(DescriptorData, EveryFormulaTreeIsCheckedAndLaysOut) {
    int trees = 0;
    for (const auto& [key, cap] : descriptor().caps) {
        ASSERT_TRUE(cap.math.has_value()) << key;
        EXPECT_TRUE(lays_out(*cap.math, {21.0f, 21.0f, true})) << key;
        ++trees;
        for (const std::optional<zv::MathNode>& condition : cap.cond_math) {
            if (!condition) continue;
            EXPECT_TRUE(lays_out(*condition, {15.5f, 15.5f, false})) << key << " (condition)";
            ++trees;
        }
    }
    EXPECT_GT(trees, 107);
}

// A condition written as a comparison or a sum ("t >= 1", "0 < gamma <= 1",
// "rows of P sum to 1") is a formula: the page must typeset it rather than
// show the raw text with ASCII signs.
TEST(DescriptorData, EveryConditionWrittenAsAFormulaIsTypeset) {
    const std::regex formula_text(R"([<>=]|\bsums? to\b|\bsumming to\b)");
    for (const auto& [key, cap] : descriptor().caps) {
        for (std::size_t i = 0; i < cap.conditions.size(); ++i) {
            const zv::JsonValue& condition = cap.conditions[i];
            ASSERT_TRUE(condition.is_string()) << key;
            if (!std::regex_search(condition.as_string(), formula_text)) continue;
            EXPECT_TRUE(i < cap.cond_math.size() && cap.cond_math[i].has_value())
                << key << ": \"" << condition.as_string() << "\" has no formula tree";
        }
    }
}

// The conditions' formula trees as a whole: which records carry them, how many
// entries they hold, and how many of those are trees rather than prose. The
// self-test's MATH line reports the last figure as conditions_with_typeset_math.
TEST(DescriptorData, ConditionFormulaTotals) {
    std::size_t records = 0;
    std::size_t entries = 0;
    std::size_t trees = 0;
    std::size_t conditions = 0;
    for (const auto& [key, cap] : descriptor().caps) {
        conditions += cap.conditions.size();
        if (cap.cond_math.empty()) continue;
        ++records;
        entries += cap.cond_math.size();
        for (const std::optional<zv::MathNode>& condition : cap.cond_math) trees += condition.has_value() ? 1 : 0;
    }
    EXPECT_EQ(conditions, 200u);
    EXPECT_EQ(records, 59u);
    EXPECT_EQ(entries, 126u);
    EXPECT_EQ(trees, 84u);
}

}  // namespace
}  // namespace descriptor_data_test
