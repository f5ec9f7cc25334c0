// Capability forms: rows from the model data's inputs filled with the
// descriptor's worked example, for procedures and for relations; and every
// worked example of the embedded descriptor, sent as the form would send it,
// solves.
#include "core/capability_form.hpp"
#include "core/model_descriptors.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace capability_form_test {
namespace {

std::vector<std::string> names(const desktop::CapabilityForm& form) {
    std::vector<std::string> out;
    for (const desktop::FormRow& row : form.rows) out.push_back(row.name);
    return out;
}

TEST(CapabilityForm, TheAdamStepFromTheEmbeddedData) {
    const std::optional<desktop::CapabilityForm> form = desktop::build_capability_form("ml_adam_step");
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->key, "ml_adam_step");
    EXPECT_EQ(form->model_id, "orbista");
    EXPECT_EQ(names(*form), (std::vector<std::string>{"w", "grad", "m", "v", "t", "lr", "beta1", "beta2", "eps"}));
    const desktop::FormRow& w = form->rows[0];
    EXPECT_EQ(w.label, "parameters");
    EXPECT_EQ(w.input_type, "vector");
    EXPECT_EQ(w.value_text, "1, -2");
    EXPECT_EQ(w.example_value, "1, -2");
    EXPECT_EQ(w.kind_unit, "1");
    EXPECT_EQ(w.unit_text, "1");
    EXPECT_EQ(w.example_unit, "1");
    EXPECT_TRUE(w.required);
    EXPECT_EQ(form->rows[4].input_type, "integer");
    EXPECT_EQ(form->rows[4].value_text, "1");
    EXPECT_EQ(form->rows[8].value_text, "1e-08");
    EXPECT_FALSE(form->target.has_value());
    EXPECT_FALSE(form->example_target.has_value());
    EXPECT_FALSE(form->chooses_target);
}

TEST(CapabilityForm, AChoiceKeepsItsDeclaredOrderAndTheExamplesChoice) {
    const std::optional<desktop::CapabilityForm> form = desktop::build_capability_form("ml_backpropagation");
    ASSERT_TRUE(form.has_value());
    const desktop::FormRow* activation = nullptr;
    for (const desktop::FormRow& row : form->rows)
        if (row.name == "activation") activation = &row;
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(activation->input_type, "choice");
    EXPECT_EQ(activation->choices, (std::vector<std::string>{"relu", "tanh", "sigmoid"}));
    EXPECT_EQ(activation->value_text, "relu");
    EXPECT_FALSE(desktop::build_capability_form("ml_no_such_capability").has_value());
}

// A small model of its own: a kind with a unit, one procedure, one relation.
zv::InputSpec input(std::string symbol, std::string kind, std::string meaning, bool required, std::string type) {
    zv::InputSpec spec;
    spec.symbol = std::move(symbol);
    spec.kind = std::move(kind);
    spec.meaning = std::move(meaning);
    spec.required = required;
    spec.type = std::move(type);
    return spec;
}

zv::RelationSymbol symbol(std::string name, std::string kind, std::string desc, bool has_default) {
    zv::RelationSymbol s;
    s.name = std::move(name);
    s.kind = std::move(kind);
    s.desc = std::move(desc);
    if (has_default) s.default_value = zv::SymbolDefault{};
    return s;
}

zv::ModelPack small_pack() {
    zv::ModelPack pack;
    pack.model = "small";
    pack.kinds.emplace("number", zv::Kind{"number", "1", {}, false});
    pack.kinds.emplace("length", zv::Kind{"length", "m", {}, false});
    zv::Procedure p;
    p.key = "p_key";
    p.name = "A procedure";
    p.inputs = {input("a", "length", "first", true, ""), input("b", "number", "second", false, "integer"),
                input("c", "mass_flow", "third", true, "number")};
    pack.procedures.push_back(p);
    zv::Relation r;
    r.key = "r_key";
    r.name = "A relation";
    r.lhs = "F";
    r.symbols = {symbol("F", "number", "force", false), symbol("x_len", "length", "", false),
                 symbol("k", "spring_rate", "", true)};
    pack.relations.push_back(r);
    return pack;
}

TEST(CapabilityForm, ProcedureRowsAndTheirUnits) {
    const zv::ModelPack pack = small_pack();
    zv::CapData cap;
    cap.example["a"] = zv::ExampleValue{"2.5", "cm"};
    cap.example["b"] = zv::ExampleValue{"3", ""};
    cap.example["zz"] = zv::ExampleValue{"9", ""};  // not an input: ignored
    cap.target = "a";                                // a procedure has no target
    const auto form = desktop::build_capability_form(pack, &cap, "small", "p_key");
    ASSERT_TRUE(form.has_value());
    ASSERT_EQ(names(*form), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(form->rows[0].input_type, "number");  // an empty type reads as a number
    EXPECT_EQ(form->rows[0].kind_unit, "m");
    EXPECT_EQ(form->rows[0].unit_text, "cm");  // the example's own unit
    EXPECT_EQ(form->rows[0].example_unit, "cm");
    EXPECT_EQ(form->rows[1].unit_text, "1");  // an empty example unit gives the kind's
    EXPECT_EQ(form->rows[1].value_text, "3");
    EXPECT_FALSE(form->rows[1].required);
    EXPECT_EQ(form->rows[2].kind_unit, "");  // a kind the model lacks
    EXPECT_EQ(form->rows[2].unit_text, "");
    EXPECT_EQ(form->rows[2].value_text, "");  // no example entry
    EXPECT_FALSE(form->target.has_value());
    EXPECT_FALSE(form->chooses_target);

    // Without descriptor data: empty values and the kinds' units.
    const auto bare = desktop::build_capability_form(pack, nullptr, "small", "p_key");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->rows[0].value_text, "");
    EXPECT_EQ(bare->rows[0].unit_text, "m");
    EXPECT_EQ(bare->rows[1].unit_text, "1");
    // An unknown key gives none, even with descriptor data for it.
    EXPECT_FALSE(desktop::build_capability_form(pack, &cap, "small", "zz_key").has_value());
}

TEST(CapabilityForm, RelationRowsAndTheQuantityToFind) {
    const zv::ModelPack pack = small_pack();
    zv::CapData cap;
    cap.example["x_len"] = zv::ExampleValue{"0.2", ""};
    cap.target = "x_len";
    const auto form = desktop::build_capability_form(pack, &cap, "small", "r_key");
    ASSERT_TRUE(form.has_value());
    ASSERT_EQ(names(*form), (std::vector<std::string>{"F", "x_len", "k"}));
    EXPECT_EQ(form->rows[0].label, "force");
    EXPECT_EQ(form->rows[1].label, "length");
    EXPECT_EQ(form->rows[2].label, "spring rate");  // the kind name, underscores as blanks
    EXPECT_EQ(form->rows[1].value_text, "0.2");
    EXPECT_EQ(form->rows[1].unit_text, "m");
    EXPECT_TRUE(form->rows[0].required);
    EXPECT_FALSE(form->rows[2].required);  // it has a default
    for (const desktop::FormRow& row : form->rows) EXPECT_EQ(row.input_type, "number");
    EXPECT_EQ(form->target, "x_len");
    EXPECT_EQ(form->example_target, "x_len");
    EXPECT_TRUE(form->chooses_target);
    // A target that names no symbol falls back to the relation's own.
    cap.target = "nothing";
    EXPECT_EQ(desktop::build_capability_form(pack, &cap, "small", "r_key")->target, "F");
    EXPECT_EQ(desktop::build_capability_form(pack, nullptr, "small", "r_key")->target, "F");
}

// The request the compute job writes from a form carries every input as its
// text (with the unit only for kinds that have one; here none do).
TEST(CapabilityForm, EveryWorkedExampleSolves) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (const auto& [key, cap] : desktop::model_descriptor(0).caps) {
        const auto form = desktop::build_capability_form(key);
        ASSERT_TRUE(form.has_value()) << key;
        zv::JsonValue inputs = zv::JsonValue::object();
        for (const desktop::FormRow& row : form->rows) inputs.append_member(row.name, zv::JsonValue::string(row.value_text));
        zv::JsonValue request = zv::JsonValue::object();
        request.set("key", zv::JsonValue::string(key));
        request.set("inputs", std::move(inputs));
        const zv::SolveResult answer = zv::solve(pack, zv::read_solve_request(request));
        EXPECT_EQ(answer.outcome, "SOLVED") << key << ": " << answer.message;
    }
}

}  // namespace
}  // namespace capability_form_test
