// The question index: its fingerprint, its capabilities, words, weights and
// signatures, and the process-wide cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "zv/ask/model_fingerprint.hpp"
#include "zv/ask/question_index.hpp"

namespace ask_question_index_test {

namespace {

using Words = std::vector<std::string>;

// Inputs of 1, 3, 7, 8, 9, 15, 16 and 64 bytes cover a lone partial block, exact 8-byte blocks and
// full blocks followed by a tail. The last case feeds bytes with the high bit set, so any sign
// extension of char would change the hash.
TEST(Siphash13, AgreesWithCPythonBytesHash) {
    // hash(b) under PYTHONHASHSEED=0 (CPython 3.11), as unsigned 64-bit values.
    struct Case {
        std::string bytes;
        std::uint64_t hash;
    };
    std::string fifteen, sixteen, sixty_four;
    // One loop builds byte runs 0, 1, 2, ... of lengths 15, 16 and 64. They contain a zero byte,
    // so they stay std::string rather than C strings.
    for (int i = 0; i < 64; ++i) {
        if (i < 15) fifteen.push_back(static_cast<char>(i));
        if (i < 16) sixteen.push_back(static_cast<char>(i));
        sixty_four.push_back(static_cast<char>(i));
    }
    const std::vector<Case> cases = {
        {"a", 0x407448d2b89b1813ULL},         {"abc", 0xc03bc3a0042630f2ULL},
        {"abcdefg", 0x6db12aae9070f506ULL},   {"abcdefgh", 0x3f7b849c0b8e35eaULL},
        {"abcdefghi", 0xf89b34a3d11eb6e5ULL}, {fifteen, 0xf30eb725bb91c9eaULL},
        {sixteen, 0x8972188433a5c5b7ULL},     {sixty_four, 0x75e05fd5bbc870c6ULL},
        {"\u03c3\u03bc", 0xbccae4372b7f6c3aULL},
    };
    // Streaming c.bytes names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(zv::siphash13(c.bytes), c.hash) << c.bytes;
}

// Every input made here has kind "number". Only the type, meaning and required flag vary, and the
// signature tests below depend on those.
zv::InputSpec input(std::string symbol, std::string type, std::string meaning = "", bool required = true) {
    zv::InputSpec spec;
    spec.symbol = std::move(symbol);
    spec.kind = "number";
    spec.type = std::move(type);
    spec.meaning = std::move(meaning);
    spec.required = required;
    return spec;
}

zv::OutputSpec output(std::string symbol, std::string meaning) {
    zv::OutputSpec spec;
    spec.symbol = std::move(symbol);
    spec.kind = "number";
    spec.meaning = std::move(meaning);
    return spec;
}

// Two procedures and one relation.
zv::ModelPack small_model(std::string id) {
    // The Adam procedure gets nine inputs in a fixed order: w, grad, m and v at 0 to 3, t at 4,
    // then lr, beta1, beta2 and eps at 5 to 8.
    zv::ModelPack pack;
    pack.model = std::move(id);
    pack.version = "2.0";
    zv::Procedure adam;
    adam.key = "ml_adam_step";
    adam.name = "Adam optimizer: one update";
    adam.method = "bias-corrected moments";
    adam.topic = "optimizer_steps";
    adam.primary = "w_new";
    adam.keywords = {"Adam", "momentum estimates"};
    adam.templates = {"Adam step: w = [1, -2]"};
    adam.questions = {"Adam step: w = [1, -2]"};
    for (const char* vector : {"w", "grad", "m", "v"}) adam.inputs.push_back(input(vector, "vector"));
    adam.inputs.push_back(input("t", "integer", "step number"));
    for (const char* number : {"lr", "beta1", "beta2", "eps"}) adam.inputs.push_back(input(number, "number"));
    // Index 5 is lr, so this gives the learning rate its meaning; "learning" and "rate" then
    // appear in Adam's field 4.
    adam.inputs[5].meaning = "learning rate";
    adam.outputs = {output("w_new", "parameters after the step")};
    zv::Procedure plain;
    plain.key = "plain_sum";
    plain.name = "the of and";
    // A has an empty type and B is optional. The signature test reads both back: the empty type
    // counts as "number", and B drops out when only required inputs are taken.
    plain.inputs = {input("A", "", "first addend"), input("B", "number", "second addend", false)};
    plain.outputs = {output("s", "sum of the addends")};
    pack.procedures = {adam, plain};
    zv::Relation relation;
    relation.key = "uniform_motion";
    relation.name = "Uniform motion";
    relation.equation = "d = v t";
    // The uppercase "V" comes back lowercased in the index's symbol set and merges with Adam's
    // input v.
    relation.symbols = {{"d", "length", "plain", "any", "distance travelled", std::nullopt},
                        {"V", "speed", "initial", "any", "", std::nullopt}};
    relation.examples = {"how far in 3 s at 2 m/s"};
    relation.assumptions = {"constant speed"};
    pack.relations = {relation};
    // The one form is null, not an object, so the index keeps no forms. It still counts toward the
    // fingerprint through the number of forms.
    pack.forms = {zv::JsonValue::null()};
    return pack;
}

// at() turns a wrong field index into a thrown exception, which gtest reports as a failure.
const zv::WeightedField& field(const zv::IndexedCapability& c, std::size_t i) { return c.fields.at(i); }

// The comparison uses a sorted copy, so the checks do not depend on WordSet's iteration order.
Words sorted(const zv::WordSet& set) {
    Words words(set.begin(), set.end());
    std::sort(words.begin(), words.end());
    return words;
}

TEST(BuildQuestionIndex, CapabilitiesAndFields) {
    const zv::QuestionIndex index = zv::build_question_index(small_model("index_fields"));
    ASSERT_EQ(index.capabilities.size(), 3u);
    // Relations come first, then procedures in declared order, so index 0 is the relation and 1
    // and 2 are Adam and plain.
    const zv::IndexedCapability& relation = index.capabilities[0];
    const zv::IndexedCapability& adam = index.capabilities[1];
    const zv::IndexedCapability& plain = index.capabilities[2];
    EXPECT_EQ(relation.kind, "formula");
    EXPECT_EQ(relation.topic, "formulas");
    EXPECT_EQ(relation.method, "d = v t");
    EXPECT_EQ(relation.sentences, (Words{"how far in 3 s at 2 m/s", "d = v t"}));
    ASSERT_EQ(relation.fields.size(), 6u);
    // Field 3 of the relation holds "length" and "speed" from the symbol entries and the meaning
    // "distance travelled" split into words.
    EXPECT_EQ(sorted(field(relation, 3).words), (Words{"distance", "length", "speed", "travelled"}));

    EXPECT_EQ(adam.kind, "procedure");
    // The topic "optimizer_steps" comes back with its underscore turned into a space.
    EXPECT_EQ(adam.topic, "optimizer steps");
    ASSERT_EQ(adam.fields.size(), 7u);
    // The seven Adam fields weigh from 4.0 for field 0 down to 0.7 for field 6.
    const std::vector<float> weights = {4.0f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(adam.fields[i].weight, weights[i]);
    EXPECT_EQ(sorted(field(adam, 0).words), (Words{"adam", "one", "optimizer", "update"}));
    EXPECT_EQ(sorted(field(adam, 1).words), (Words{"adam", "ml", "step"}));
    // Words are lowercased and plurals cut: "estimates" becomes "estimate".
    EXPECT_EQ(sorted(field(adam, 2).words), (Words{"adam", "estimate", "momentum"}));
    EXPECT_EQ(sorted(field(adam, 3).words), (Words{"optimizer", "step"}));
    // This field takes the input and output meanings "learning rate", "step number" and
    // "parameters after the step"; "after" and "the" do not appear.
    EXPECT_EQ(sorted(field(adam, 4).words), (Words{"learning", "number", "parameter", "rate", "step"}));
    EXPECT_EQ(sorted(field(adam, 5).words), (Words{"adam", "step", "w"}));
    // A hyphenated word is kept whole and also split into its pieces. Trimming a final s turns
    // "bias" into "bia", just as it turns "moments" into "moment".
    EXPECT_EQ(sorted(field(adam, 6).words), (Words{"bia", "bias-corrected", "corrected", "moment"}));
    // A template that is also a question stands twice.
    EXPECT_EQ(adam.sentences, (Words{"Adam step: w = [1, -2]", "Adam step: w = [1, -2]", "bias-corrected moments"}));

    // With no topic set, plain falls into "other", and its field 3 is empty.
    EXPECT_EQ(plain.topic, "other");
    EXPECT_TRUE(field(plain, 3).words.empty());
    // Its name "the of and" holds only dropped words, so the name field is empty too.
    EXPECT_TRUE(field(plain, 0).words.empty());
}

TEST(BuildQuestionIndex, WordWeightsVocabularyAndNameWords) {
    const zv::QuestionIndex index = zv::build_question_index(small_model("index_weights"));
    // N = 3: ln(1 + 3/df) in single precision. "adam" stands in five fields of
    // one capability and counts once.
    EXPECT_EQ(zv::word_weight(index, "adam"), 1.38629436f);
    EXPECT_EQ(zv::word_weight(index, "step"), 1.38629436f);
    // "first" comes only from A's meaning in plain, so it too has df = 1 and weight ln 4.
    EXPECT_EQ(zv::word_weight(index, "first"), 1.38629436f);
    // A word outside the vocabulary weighs 0.
    EXPECT_EQ(zv::word_weight(index, "missing"), 0.0f);
    // The vocabulary is sorted and free of duplicates, and word_weights lines up with it by
    // position.
    EXPECT_TRUE(std::is_sorted(index.vocabulary.begin(), index.vocabulary.end()));
    EXPECT_EQ(index.vocabulary.size(), index.word_weights.size());
    EXPECT_EQ(std::adjacent_find(index.vocabulary.begin(), index.vocabulary.end()), index.vocabulary.end());

    ASSERT_EQ(index.name_words.size(), 3u);
    EXPECT_EQ(index.name_words[1].words, (Words{"adam", "one", "optimizer", "update"}));
    // Each of Adam's four name words has df = 1, so the name weight is their sum: 4 × ln 4 ≈
    // 5.545.
    EXPECT_EQ(index.name_words[1].weight, 4 * 1.38629436f);
    EXPECT_TRUE(index.name_words[2].words.empty());
    EXPECT_EQ(index.name_words[2].weight, 0.0f);

    // Symbols from all procedures and the relation are lowercased and merged. A, B and V become a,
    // b and v, and v stands once although Adam and the relation both have it.
    EXPECT_EQ(sorted(index.symbols), (Words{"a", "b", "beta1", "beta2", "d", "eps", "grad", "lr", "m", "t", "v", "w"}));
    EXPECT_TRUE(index.forms.empty());  // the one documented question is not an object
}

// Three names give three document frequencies: alpha is in one capability, pair in two and shared
// in all three.
TEST(BuildQuestionIndex, WeightsByDocumentFrequency) {
    zv::ModelPack pack;
    pack.model = "index_df";
    for (const char* name : {"alpha shared", "beta shared pair", "gamma shared pair"}) {
        zv::Procedure procedure;
        // The keys become "p_a", "p_b" and "p_g", so the key word "p" is in all three
        // capabilities.
        procedure.key = std::string("p_") + name[0];
        procedure.name = name;
        pack.procedures.push_back(procedure);
    }
    const zv::QuestionIndex index = zv::build_question_index(pack);
    EXPECT_EQ(zv::word_weight(index, "alpha"), 1.38629436f);
    // df = 2 gives ln(1 + 3/2) = ln 2.5 ≈ 0.916. df = 3 gives ln 2 ≈ 0.693, the least a word can
    // weigh when N = 3.
    EXPECT_EQ(zv::word_weight(index, "pair"), 0.91629076f);
    EXPECT_EQ(zv::word_weight(index, "shared"), 0.693147182f);
    EXPECT_EQ(zv::word_weight(index, "p"), 0.693147182f);
}

TEST(InputSignature, SortedTypeKindPairs) {
    const zv::ModelPack pack = small_model("index_signatures");
    // With true, only required inputs count. Adam's nine inputs sort by type: integer, then
    // number, then vector, each paired with kind "number".
    const zv::InputSignature adam = zv::input_signature(pack.procedures[0].inputs, true);
    zv::InputSignature expected = {{"integer", "number"}};
    for (int i = 0; i < 4; ++i) expected.emplace_back("number", "number");
    for (int i = 0; i < 4; ++i) expected.emplace_back("vector", "number");
    EXPECT_EQ(adam, expected);
    EXPECT_EQ(zv::input_signature(pack.procedures[1].inputs, true), (zv::InputSignature{{"number", "number"}}));
    // With false, the optional B joins A, giving two pairs.
    EXPECT_EQ(zv::input_signature(pack.procedures[1].inputs, false).size(), 2u);

    const zv::QuestionIndex index = zv::build_question_index(pack);
    EXPECT_EQ(index.input_signatures.at(expected), Words{"ml_adam_step"});
    // Each procedure is also filed under its signature with ("*", "all") appended, so Adam is
    // found under both.
    expected.emplace_back("*", "all");
    EXPECT_EQ(index.input_signatures.at(expected), Words{"ml_adam_step"});
    EXPECT_EQ(index.input_signatures.at({{"number", "number"}}), Words{"plain_sum"});
    EXPECT_EQ(index.input_signatures.size(), 4u);
}

TEST(ModelFingerprint, CoversIdentityKeysNamesAndCounts) {
    const zv::ModelPack base = small_model("fingerprint");
    const std::uint64_t f = zv::model_fingerprint(base);
    EXPECT_EQ(zv::model_fingerprint(small_model("fingerprint")), f);
    // Each change starts from a fresh pack, so one mutation cannot leak into the next check.
    auto changed = [&](auto&& change) {
        zv::ModelPack pack = small_model("fingerprint");
        change(pack);
        return zv::model_fingerprint(pack) != f;
    };
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.model = "other"; }));
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.version = "2.1"; }));
    // Adding a form changes only the number of forms, and the fingerprint covers that number.
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.forms.emplace_back(); }));
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.relations[0].key = "x"; }));
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.procedures[1].name = "x"; }));
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.procedures[0].templates.emplace_back("t"); }));
    EXPECT_TRUE(changed([](zv::ModelPack& p) { p.procedures[0].inputs.pop_back(); }));
    // Keywords, meanings, questions and outputs do not enter it.
    EXPECT_FALSE(changed([](zv::ModelPack& p) { p.procedures[0].keywords.clear(); }));
    EXPECT_FALSE(changed([](zv::ModelPack& p) { p.procedures[0].questions.clear(); }));
    EXPECT_FALSE(changed([](zv::ModelPack& p) { p.procedures[0].inputs[0].meaning = "x"; }));
    EXPECT_FALSE(changed([](zv::ModelPack& p) { p.procedures[0].outputs.clear(); }));
    // A relation's name does not count, though its key does and a procedure's name does.
    EXPECT_FALSE(changed([](zv::ModelPack& p) { p.relations[0].name = "x"; }));
}

TEST(QuestionIndexCache, SharesOneIndexAndKeepsAtMost64) {
    // The vector is allocated once and never freed, so all 65 packs stay alive for the rest of the
    // process.
    static auto* packs = new std::vector<std::unique_ptr<zv::ModelPack>>();
    // This makes 65 distinct models, one more than the cache keeps.
    for (int i = 0; i <= 64; ++i)
        packs->push_back(std::make_unique<zv::ModelPack>(small_model("cache_" + std::to_string(i))));
    const zv::QuestionIndexHandle first = zv::question_index(*packs->front());
    // The same unchanged pack returns the very same handle, not a rebuilt index.
    EXPECT_EQ(zv::question_index(*packs->front()), first);
    EXPECT_EQ(first->capabilities.size(), 3u);
    std::vector<zv::QuestionIndexHandle> later;
    // These 64 further models fill the cache and push out the oldest entry, the one for pack 0.
    for (int i = 1; i <= 64; ++i) later.push_back(zv::question_index(*(*packs)[i]));
    // The 65th index pushed out the first: asking again builds a new one.
    EXPECT_NE(zv::question_index(*packs->front()), first);
    EXPECT_EQ(zv::question_index(*packs->back()), later.back());
    // A model whose fingerprint changes is indexed anew.
    (*packs)[64]->version = "changed";
    EXPECT_NE(zv::question_index(*(*packs)[64]), later.back());
}

}  // namespace

}  // namespace ask_question_index_test
