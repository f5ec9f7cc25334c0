// The embedded model data: it loads, its records and the dispatch table agree,
// and its documented questions are well formed and answer as documented.
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <orbista/framework/dispatch.hpp>

#include <zv/pack/model_pack.hpp>
#include <zv/solve/solve.hpp>
#include <zv/pack/pack_lookups.hpp>
#include <zv/units/dimensions.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace model_data_test {

namespace {

// The topics in the order the model data lists them.
const std::vector<std::string> kTopicOrder = {
    "optimizers",         "regression metrics",   "ranking metrics",
    "preprocessing",      "classification metrics", "classical algorithms",
    "neural networks",    "loss functions and activations", "gradients",
    "linear models",      "model selection",      "clustering metrics",
    "information theory", "dimensionality reduction",
};

// Only these four outcomes may appear on a documented form. DocumentedFormsAreWellFormed rejects
// any other outcome, and DocumentedTotalsOfTheCompleteModel counts forms under them.
const std::set<std::string> kOutcomes = {"SOLVED", "NEEDS_INPUT", "UNRECOGNIZED_FORMAT", "INVALID_INPUT"};
// Each record's input must declare one of these eight types; RecordsAreComplete checks every input
// against this set.
const std::set<std::string> kInputTypes = {"number", "integer", "boolean", "choice",
                                           "text",   "vector",  "matrix",  "edges"};

// Every test reads records, forms and terms from the built-in model through this one accessor, so
// all of them check the same pack.
const zv::ModelPack& pack() { return orbista::builtin_model(); }

// Gives the index of a topic in kTopicOrder, so "preprocessing" gives 3. For an unknown topic,
// find returns end and the rank is kTopicOrder.size(), 14; RecordsAreComplete treats that as a
// failure.
std::size_t topic_rank(const std::string& topic) {
    return static_cast<std::size_t>(std::find(kTopicOrder.begin(), kTopicOrder.end(), topic) - kTopicOrder.begin());
}

// Keeps the members in their stored order, repeats included, so comparing the result with a vector
// checks order as well as content.
std::vector<std::string> member_names(const zv::JsonValue& object) {
    std::vector<std::string> names;
    for (const zv::JsonValue::Member& member : object.members()) names.push_back(member.name);
    return names;
}

// Collects the record's input symbols as a set, dropping order and repeats; it is used for
// membership tests and for set comparisons with form inputs.
std::set<std::string> declared_symbols(const zv::Procedure& procedure) {
    std::set<std::string> symbols;
    for (const zv::InputSpec& input : procedure.inputs) symbols.insert(input.symbol);
    return symbols;
}

// Returns null when the member is absent or is not a string, so callers can ASSERT against null
// instead of dereferencing. The pointer refers into object and is valid only while object lives.
const std::string* text_member(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? &value->as_string() : nullptr;
}

TEST(ModelData, TheEmbeddedDocumentLoads) {
    // Loading the embedded text on its own turns a parse failure into a readable message through
    // loaded.error(), instead of only a failed pack() later.
    const auto loaded = orbista::load_model_data_text(orbista::embedded_model_data());
    ASSERT_TRUE(loaded.has_value()) << loaded.error();

    const zv::ModelPack& model = pack();
    EXPECT_EQ(model.model, "orbista");
    EXPECT_EQ(model.version, "1.0.3");
    EXPECT_FALSE(model.distribution.empty());
    EXPECT_TRUE(model.relations.empty());
    EXPECT_TRUE(model.labels.empty());
    // Exactly one kind is allowed, so the lookup of "number" below must find that single kind; it
    // must be dimensionless, with unit "1", and not a difference.
    ASSERT_EQ(model.kinds.size(), 1u);
    const zv::Kind* number = zv::find_kind(model, "number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->unit, "1");
    EXPECT_FALSE(number->difference);
    EXPECT_TRUE(zv::is_dimensionless(number->dims));
    EXPECT_TRUE(static_cast<bool>(model.native));

    ASSERT_TRUE(model.terms.is_object());
    // The seven term tables must be present in exactly this order.
    EXPECT_EQ(member_names(model.terms), (std::vector<std::string>{"context", "implied", "kind_tags", "refine",
                                                                   "role_default_tags", "sign", "unsupported"}));
    for (const zv::JsonValue::Member& table : model.terms.members()) {
        SCOPED_TRACE(table.name);
        // A table counts as empty by its own shape: an array by its items, anything else by its
        // members. Any entry in any of the seven tables fails here.
        EXPECT_TRUE(table.value.is_array() ? table.value.items().empty() : table.value.members().empty());
    }

    // The document itself: the members in their documented order, the build
    // input "topic_order" left out.
    const auto document = zv::parse_json(orbista::embedded_model_data());
    // The raw parse keeps the top-level member order, which the comparison below checks exactly.
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(member_names(*document), (std::vector<std::string>{"model", "distribution", "version", "kinds",
                                                                 "relations", "procedures", "labels", "terms",
                                                                 "forms", "skipped"}));
    // "skipped" must exist and be an empty array.
    EXPECT_TRUE(document->find("skipped")->is_array() && document->find("skipped")->items().empty());
}

// Checks in both directions: the counts match, every dispatch entry has a record, and every record
// has a dispatch entry.
TEST(ModelData, DispatchEntriesAndRecordsAgree) {
    const orbista::DispatchTable& table = orbista::builtin_dispatch_table();
    EXPECT_EQ(table.entries().size(), pack().procedures.size());
    for (const orbista::DispatchEntry& entry : table.entries()) {
        SCOPED_TRACE(entry.key);
        const zv::Procedure* procedure = zv::find_procedure(pack(), entry.key);
        ASSERT_NE(procedure, nullptr) << "a dispatch key without a record";
        std::vector<std::string> symbols;
        for (const zv::InputSpec& input : procedure->inputs) symbols.push_back(input.symbol);
        // The entry's inputs are converted to strings so that order and content are both compared
        // with the record's declared inputs.
        EXPECT_EQ(std::vector<std::string>(entry.inputs.begin(), entry.inputs.end()), symbols);
        // Optional inputs belong only to the dispatch side: none of them may also be one of the
        // record's declared inputs.
        for (std::string_view optional : entry.optional_inputs) {
            EXPECT_EQ(declared_symbols(*procedure).count(std::string(optional)), 0u) << optional;
        }
        // Each unbounded output named by the dispatch entry must be one of the record's declared
        // outputs.
        for (std::string_view unbounded : entry.unbounded_outputs) {
            EXPECT_TRUE(std::any_of(procedure->outputs.begin(), procedure->outputs.end(),
                                    [&](const zv::OutputSpec& output) { return output.symbol == unbounded; }))
                << unbounded;
        }
    }
    for (const zv::Procedure& procedure : pack().procedures) {
        EXPECT_NE(table.find(procedure.key), nullptr) << procedure.key << ": a record without a computation";
    }
}

TEST(ModelData, RecordsAreComplete) {
    std::set<std::string> keys;
    const zv::Procedure* previous = nullptr;
    for (const zv::Procedure& procedure : pack().procedures) {
        SCOPED_TRACE(procedure.key);
        // A key inserted twice fails here; keys must also start with "ml_" and name a topic from
        // kTopicOrder.
        EXPECT_TRUE(keys.insert(procedure.key).second) << "a repeated key";
        EXPECT_TRUE(procedure.key.starts_with("ml_"));
        EXPECT_LT(topic_rank(procedure.topic), kTopicOrder.size()) << procedure.topic;
        if (previous != nullptr) {
            const auto rank = topic_rank(procedure.topic);
            const auto previous_rank = topic_rank(previous->topic);
            // Records are sorted by topic rank, then by key. A "preprocessing" record (rank 3) may
            // follow a "ranking metrics" record (rank 2) with any key. Two "preprocessing" records
            // must have strictly increasing keys, so a repeated key also fails.
            EXPECT_TRUE(previous_rank < rank || (previous_rank == rank && previous->key < procedure.key))
                << "out of order after " << previous->key;
        }
        previous = &procedure;

        EXPECT_TRUE(procedure.native);
        EXPECT_FALSE(procedure.name.empty());
        EXPECT_FALSE(procedure.method.empty());
        // The structured example must begin with a solve call on this record's own key.
        EXPECT_TRUE(procedure.structured_example.starts_with("solve('" + procedure.key + "'"))
            << procedure.structured_example;
        // A native record carries no conditions, equations or keywords. It has exactly two
        // templates and between four and six questions.
        EXPECT_TRUE(procedure.conditions.empty());
        EXPECT_TRUE(procedure.equations.empty());
        EXPECT_TRUE(procedure.keywords.empty());
        EXPECT_EQ(procedure.templates.size(), 2u);
        EXPECT_GE(procedure.questions.size(), 4u);
        EXPECT_LE(procedure.questions.size(), 6u);
        ASSERT_FALSE(procedure.inputs.empty());
        std::set<std::string> symbols;
        for (const zv::InputSpec& input : procedure.inputs) {
            SCOPED_TRACE(input.symbol);
            EXPECT_TRUE(symbols.insert(input.symbol).second) << "a repeated input";
            EXPECT_EQ(input.kind, "number");
            EXPECT_TRUE(input.required);
            EXPECT_EQ(kInputTypes.count(input.type), 1u) << input.type;
            EXPECT_FALSE(input.meaning.empty());
            // Choices must be present exactly when the type is "choice": a "choice" input without
            // choices fails, and so does any other input type that has choices.
            EXPECT_EQ(input.choices.empty(), input.type != "choice");
        }
        ASSERT_FALSE(procedure.outputs.empty());
        // The record's primary must be the symbol of at least one output. No output may carry an
        // expression.
        bool primary_declared = false;
        for (const zv::OutputSpec& output : procedure.outputs) {
            EXPECT_FALSE(output.kind.empty());
            EXPECT_FALSE(output.expr.has_value());
            primary_declared = primary_declared || output.symbol == procedure.primary;
        }
        EXPECT_TRUE(primary_declared) << procedure.primary;
    }
}

// Every question of a record is carried by one documented form; the two
// templates answer, one question lacks an input and one has an input too many.
TEST(ModelData, DocumentedFormsAreWellFormed) {
    // Maps each question to the one record that owns it; emplace fails when two records share the
    // same question text.
    std::map<std::string, const zv::Procedure*> procedure_of_question;
    for (const zv::Procedure& procedure : pack().procedures) {
        for (const std::string& question : procedure.questions) {
            EXPECT_TRUE(procedure_of_question.emplace(question, &procedure).second)
                << procedure.key << ": the question is also another's: " << question;
        }
    }
    // Counts forms by record key and by outcome. After the loop, each record needs at least two
    // SOLVED forms and exactly one NEEDS_INPUT and one UNRECOGNIZED_FORMAT form.
    std::map<std::string, std::map<std::string, int>> outcomes_of;  // key -> outcome -> count
    std::set<std::string> documented;
    for (const zv::JsonValue& form : pack().forms) {
        // A form that is not an object gives a null q and stops this test at the ASSERT.
        const std::string* q = form.is_object() ? text_member(form, "q") : nullptr;
        ASSERT_NE(q, nullptr) << zv::write_json(form);
        SCOPED_TRACE(*q);
        EXPECT_TRUE(documented.insert(*q).second) << "documented twice";
        const std::string* outcome = text_member(form, "outcome");
        ASSERT_NE(outcome, nullptr);
        EXPECT_EQ(kOutcomes.count(*outcome), 1u) << *outcome;
        const auto owner = procedure_of_question.find(*q);
        ASSERT_NE(owner, procedure_of_question.end()) << "not a question of any record";
        const zv::Procedure& procedure = *owner->second;
        ++outcomes_of[procedure.key][*outcome];

        // A form that is not solved carries only "q" and "outcome"; a solved form also carries
        // "key", "inputs" and "checks".
        if (*outcome != "SOLVED") {
            EXPECT_EQ(form.members().size(), 2u) << "only \"q\" and \"outcome\"";
            continue;
        }
        EXPECT_EQ(form.members().size(), 5u) << "\"q\", \"outcome\", \"key\", \"inputs\", \"checks\"";
        const std::string* key = text_member(form, "key");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(*key, procedure.key);
        const zv::JsonValue* inputs = form.find("inputs");
        ASSERT_TRUE(inputs != nullptr && inputs->is_object());
        const std::vector<std::string> names = member_names(*inputs);
        // The inputs are compared as sets, so a solved form may list them in any order but must
        // name exactly the record's declared symbols.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), declared_symbols(procedure));
        const zv::JsonValue* checks = form.find("checks");
        ASSERT_TRUE(checks != nullptr && checks->is_array());
        // At most twelve checks. Each check asks a different question over the same input names
        // and must differ in at least one input value.
        EXPECT_LE(checks->items().size(), 12u);
        for (const zv::JsonValue& check : checks->items()) {
            ASSERT_TRUE(check.is_object());
            EXPECT_EQ(check.members().size(), 2u) << "only \"q\" and \"inputs\"";
            const std::string* check_q = text_member(check, "q");
            ASSERT_NE(check_q, nullptr);
            EXPECT_NE(*check_q, *q);
            const zv::JsonValue* check_inputs = check.find("inputs");
            ASSERT_TRUE(check_inputs != nullptr && check_inputs->is_object());
            const std::vector<std::string> check_names = member_names(*check_inputs);
            EXPECT_EQ(std::set<std::string>(check_names.begin(), check_names.end()),
                      std::set<std::string>(names.begin(), names.end()))
                << *check_q;
            EXPECT_NE(*check_inputs, *inputs) << "a check that changes nothing: " << *check_q;
        }
    }
    // The reverse direction: every question of every record must have a documented form.
    for (const zv::Procedure& procedure : pack().procedures) {
        SCOPED_TRACE(procedure.key);
        for (const std::string& question : procedure.questions) {
            EXPECT_EQ(documented.count(question), 1u) << "a question without a form: " << question;
        }
        std::map<std::string, int>& outcomes = outcomes_of[procedure.key];
        EXPECT_GE(outcomes["SOLVED"], 2);
        EXPECT_EQ(outcomes["NEEDS_INPUT"], 1);
        EXPECT_EQ(outcomes["UNRECOGNIZED_FORMAT"], 1);
        // Each template must also appear among the record's questions.
        for (const std::string& question : procedure.templates) {
            EXPECT_TRUE(std::find(procedure.questions.begin(), procedure.questions.end(), question) !=
                        procedure.questions.end())
                << "a template that is not a question: " << question;
        }
    }
}

// The documented answers hold: every "SOLVED" form, sent with its stated
// inputs, is solved.
TEST(ModelData, SolvedFormsSolve) {
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack())) {
        SCOPED_TRACE(form.question);
        // Each solved form's stated request goes through the full solve path, and the outcome must
        // be SOLVED.
        const zv::SolveResult answer = zv::solve(pack(), form.request);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
    }
}

// The totals the complete model documents.
TEST(ModelData, DocumentedTotalsOfTheCompleteModel) {
    // The 107 NEEDS_INPUT and 107 UNRECOGNIZED_FORMAT forms match the one per record required
    // above; 220 + 107 + 107 + 57 gives the 491 forms.
    EXPECT_EQ(pack().procedures.size(), 107u);
    std::size_t inputs = 0;
    std::set<std::string> topics;
    for (const zv::Procedure& procedure : pack().procedures) {
        inputs += procedure.inputs.size();
        topics.insert(procedure.topic);
    }
    EXPECT_EQ(inputs, 323u);
    // Fourteen distinct topics, the same number as kTopicOrder lists.
    EXPECT_EQ(topics.size(), 14u);
    std::map<std::string, int> outcomes;
    // Counts each form under its "outcome" text.
    for (const zv::JsonValue& form : pack().forms) ++outcomes[*text_member(form, "outcome")];
    EXPECT_EQ(pack().forms.size(), 491u);
    EXPECT_EQ(outcomes["SOLVED"], 220);
    EXPECT_EQ(outcomes["NEEDS_INPUT"], 107);
    EXPECT_EQ(outcomes["UNRECOGNIZED_FORMAT"], 107);
    EXPECT_EQ(outcomes["INVALID_INPUT"], 57);
}

}  // namespace

}  // namespace model_data_test
