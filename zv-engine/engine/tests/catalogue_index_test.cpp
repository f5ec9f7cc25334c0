// The catalogue index reader: records, skipped keys and every error it names.
#include <zv/descriptor/catalogue_index.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::catalogue_index_test {
namespace {

// One model with two topics; `extra` is spliced into the model object.
std::string model_text(const std::string& extra = "") {
    // extra is spliced after "version" and before "topics", so it must end with a comma.
    return R"({"id":"orbista","display":"Orbista","field":"Orbista","summary":"metrics","version":"1.0.3",)" + extra +
           R"("topics":[{"name":"Gradients","caps":[["ml_mse_gradient","MSE gradient","procedure"]]},)"
           R"({"name":"Optimizers","caps":[["ml_adam_step","Adam optimizer: one update","procedure"],)"
           R"(["ml_sgd_momentum_step","SGD with momentum: one update","formula"]]}]})";
}

// The second model has no topics. capability_count sums the caps across topics, so the first model
// has 1 + 2 = 3.
TEST(CatalogueIndex, ReadsModelsTopicsAndCapabilitiesInDocumentOrder) {
    const std::string text = "[" + model_text() + R"(,{"id":"zeta","display":"Zeta","field":"F","summary":"S",)"
                                                   R"("version":"2.0","topics":[]}])";
    auto models = read_catalogue_index(text);
    ASSERT_TRUE(models.has_value()) << models.error().text();
    ASSERT_EQ(models->size(), 2u);
    const IndexModel& m = (*models)[0];
    EXPECT_EQ(m.id, "orbista");
    EXPECT_EQ(m.display, "Orbista");
    EXPECT_EQ(m.field, "Orbista");
    EXPECT_EQ(m.summary, "metrics");
    EXPECT_EQ(m.version, "1.0.3");
    ASSERT_EQ(m.topics.size(), 2u);
    EXPECT_EQ(m.topics[0].name, "Gradients");
    ASSERT_EQ(m.topics[1].caps.size(), 2u);
    EXPECT_EQ(m.topics[1].caps[1].id, "ml_sgd_momentum_step");
    EXPECT_EQ(m.topics[1].caps[1].title, "SGD with momentum: one update");
    EXPECT_EQ(m.topics[1].caps[1].kind, "formula");
    EXPECT_EQ(capability_count(m), 3u);
    EXPECT_EQ(capability_count((*models)[1]), 0u);
    EXPECT_EQ((*models)[1].id, "zeta");
}

TEST(CatalogueIndex, UndeclaredKeysAreSkippedWithTheirValues) {
    // The skipped "logo" value holds nested arrays, objects and null, and the second document adds
    // surrounding white space; neither changes the result.
    const std::string with_extra = model_text(R"("logo":{"a":[1,{"b":null}],"c":"d"},"rank":7,)");
    auto plain = read_catalogue_index("[" + model_text() + "]");
    auto extra = read_catalogue_index(" \n[" + with_extra + "]\t\r\n");
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(extra.has_value()) << extra.error().text();
    EXPECT_EQ(extra->at(0).summary, plain->at(0).summary);
    EXPECT_EQ(extra->at(0).topics.size(), plain->at(0).topics.size());
    // An empty top-level array reads as an empty model list, not as an error.
    EXPECT_TRUE(read_catalogue_index("[]").value().empty());
}

TEST(CatalogueIndex, RecordsMayBeWrittenAsArraysOfTheirFields) {
    // The positional forms are a model of six elements (id, display, field, summary, version,
    // topics), a topic of two (name, caps) and a capability of three texts.
    auto models = read_catalogue_index(R"([["m","M","F","S","1.0",[["Topic",[["k","Title","procedure"]]]]]])");
    ASSERT_TRUE(models.has_value()) << models.error().text();
    EXPECT_EQ(models->at(0).version, "1.0");
    EXPECT_EQ(models->at(0).topics.at(0).name, "Topic");
    EXPECT_EQ(models->at(0).topics.at(0).caps.at(0).title, "Title");
}

struct Failing {
    const char* what;
    std::string text;
    const char* message;
};

// Missing fields are reported in declared order, the first missing one only: without field,
// summary, version and topics, the message names `field`. A duplicate is reported as soon as it is
// met, before any missing field is checked.
TEST(CatalogueIndex, ErrorsNameTheFault) {
    const std::string m = R"("id":"m","display":"M","field":"F","version":"1",)";
    const std::vector<Failing> cases = {
        {"missing summary", R"([{)" + m + R"("topics":[]}])", "missing field `summary`"},
        {"missing topics before summary is checked", R"([{"id":"m","display":"M"}])", "missing field `field`"},
        {"duplicate name in a topic",
         R"([{)" + m + R"("summary":"S","topics":[{"name":"a","name":"b","caps":[]}]}])", "duplicate field `name`"},
        {"duplicate id", R"([{"id":"m","id":"n"}])", "duplicate field `id`"},
        {"two-element capability",
         R"([{)" + m + R"("summary":"S","topics":[{"name":"a","caps":[["k","T"]]}]}])",
         "invalid length 2, expected a capability of 3 texts"},
        {"four-element capability",
         R"([{)" + m + R"("summary":"S","topics":[{"name":"a","caps":[["k","T","procedure","x"]]}]}])",
         "invalid length 4, expected a capability of 3 texts"},
        {"capability of numbers",
         R"([{)" + m + R"("summary":"S","topics":[{"name":"a","caps":[["k",2,"procedure"]]}]}])",
         "invalid type: number, expected a string"},
        {"id that is not a text", R"([{"id":5}])", "invalid type: number, expected a string"},
        {"summary null", R"([{)" + m + R"("summary":null,"topics":[]}])", "invalid type: null, expected a string"},
        {"topics as an object", R"([{)" + m + R"("summary":"S","topics":{}}])",
         "invalid type: object, expected an array of topics"},
        {"model as a text", R"(["orbista"])", "invalid type: string, expected struct IndexModel"},
        {"top level object", R"({"id":"m"})", "invalid type: object, expected an array of models"},
        {"short model array", R"([["m","M","F","S","1"]])", "invalid length 5, expected struct IndexModel with 6 elements"},
        {"long model array", R"([["m","M","F","S","1",[],7]])",
         "invalid length 7, expected struct IndexModel with 6 elements"},
        {"short topic array", R"([["m","M","F","S","1",[["a"]]]])",
         "invalid length 1, expected struct IndexTopic with 2 elements"},
        {"trailing data", "[] []", "unexpected data after the JSON value"},
        {"unterminated", R"([{"id":"m")", "expected ',' or '}', found the end of the input"},
        {"empty document", "", "expected a value, found the end of the input"},
    };
    for (const Failing& c : cases) {
        auto models = read_catalogue_index(c.text);
        ASSERT_FALSE(models.has_value()) << c.what;
        // Only the message is compared here; positions are checked in the next test.
        EXPECT_EQ(models.error().message, c.message) << c.what;
    }
}

TEST(CatalogueIndex, ErrorsCarryLineAndColumn) {
    auto models = read_catalogue_index("[\n  {\"id\": \"m\", \"id\": \"n\"}]");
    ASSERT_FALSE(models.has_value());
    EXPECT_EQ(models.error().line, 2u);
    EXPECT_EQ(models.error().text(), "line 2, column 21: duplicate field `id`");
}

TEST(CatalogueIndex, NestingDeeperThan128LevelsIsRefusedEvenInsideSkippedKeys) {
    // nested(d) wraps d brackets in the top-level array and a model object, for d + 2 levels.
    auto nested = [](int depth) {
        return "[{\"x\":" + std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') +
               "}]";
    };
    // The top-level array and the model object take two levels.
    auto deep = read_catalogue_index(nested(127));
    // 127 + 2 = 129 levels passes 128, so the reader refuses the document even though "x" is a key
    // it would skip.
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().message, "nesting deeper than 128 levels");
    auto fits = read_catalogue_index(nested(126));
    ASSERT_FALSE(fits.has_value());
    // 126 + 2 = 128 levels fits, so reading goes on and fails only because the model has no id.
    EXPECT_EQ(fits.error().message, "missing field `id`");
}

TEST(CatalogueIndex, FindsTheFirstModelWithTheIdBytewise) {
    std::vector<IndexModel> models(3);
    models[0].id = "alpha";
    models[1].id = "beta";
    models[1].display = "first";
    models[2].id = "beta";
    models[2].display = "second";
    // With two "beta" entries the first one wins. Matching is exact, so a different case or a
    // prefix finds nothing, and an empty list gives nullptr.
    EXPECT_EQ(find_index_model(models, "beta")->display, "first");
    EXPECT_EQ(find_index_model(models, "Beta"), nullptr);
    EXPECT_EQ(find_index_model(models, "bet"), nullptr);
    EXPECT_EQ(find_index_model({}, "alpha"), nullptr);
}

}  // namespace
}  // namespace zv::catalogue_index_test
