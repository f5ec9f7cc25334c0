// The embedded catalogue index: read once, the counts of the product family,
// the built-in model's row and its agreement with the model data and the
// model descriptor, and the stop on a document that does not read.
#include "core/catalogue.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/pack/pack_lookups.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace catalogue_test {
namespace {

// Compares addresses rather than contents, so a second call must hand back the same stored vector,
// not a freshly read copy.
TEST(Catalogue, IsReadOnceAndShared) {
    const std::vector<zv::IndexModel>& first = desktop::catalogue_index();
    const std::vector<zv::IndexModel>& second = desktop::catalogue_index();
    EXPECT_EQ(&first, &second);
}

TEST(Catalogue, CountsOfTheProductFamily) {
    const std::vector<zv::IndexModel>& models = desktop::catalogue_index();
    // The catalogue holds 39 models; the loop below also requires their ids to be strictly
    // ascending, which rules out a repeated id.
    ASSERT_EQ(models.size(), 39u);
    std::size_t topics = 0;
    std::size_t caps = 0;
    std::map<std::string, std::size_t> kinds;
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(models[i - 1].id, models[i].id);
        }
        topics += models[i].topics.size();
        caps += zv::capability_count(models[i]);
        for (std::size_t t = 0; t < models[i].topics.size(); ++t) {
            // Within each model, topic names must be strictly ascending too, so a model never
            // lists the same topic twice.
            if (t > 0) {
                EXPECT_LT(models[i].topics[t - 1].name, models[i].topics[t].name) << models[i].id;
            }
            // Tallies every capability reference by its kind string, so an unexpected kind shows
            // up as an extra map entry.
            for (const zv::CapRef& cap : models[i].topics[t].caps) ++kinds[cap.kind];
        }
    }
    // The two tallies must agree: 3220 procedures plus 218 formulas gives the 3438 counted by
    // capability_count, and the map must hold no third kind.
    EXPECT_EQ(topics, 503u);
    EXPECT_EQ(caps, 3438u);
    EXPECT_EQ(kinds["procedure"], 3220u);
    EXPECT_EQ(kinds["formula"], 218u);
    EXPECT_EQ(kinds.size(), 2u);
}

TEST(Catalogue, TheBuiltInModelsRow) {
    // The row is looked up by the built-in model record's id, which ties the catalogue to the
    // model that is actually compiled in.
    const zv::IndexModel* row = zv::find_index_model(desktop::catalogue_index(), orbista::builtin_model_record.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->display, "Orbista");
    EXPECT_EQ(row->field, "Orbista");
    EXPECT_EQ(row->version, "1.0.3");
    EXPECT_EQ(row->summary,
              "evaluation metrics, loss functions and gradients, classical machine-learning algorithms, "
              "dimensionality reduction, cross-validation, information theory and neural-network arithmetic");
    // The topic sizes add up to 13+20+7+1+3+7+6+13+5+13+6+4+4+5 = 107, the capability count
    // checked below.
    const std::map<std::string, std::size_t> expected = {
        {"Classical algorithms", 13}, {"Classification metrics", 20}, {"Clustering metrics", 7},
        {"Dimensionality reduction", 1}, {"Gradients", 3}, {"Information theory", 7},
        {"Linear models", 6}, {"Loss functions and activations", 13}, {"Model selection", 5},
        {"Neural networks", 13}, {"Optimizers", 6}, {"Preprocessing", 4},
        {"Ranking metrics", 4}, {"Regression metrics", 5},
    };
    std::map<std::string, std::size_t> counts;
    // Every id goes into a set; a set size of 107, equal to the count, means no capability id
    // repeats across topics.
    std::set<std::string> keys;
    for (const zv::IndexTopic& topic : row->topics) {
        counts[topic.name] = topic.caps.size();
        for (const zv::CapRef& cap : topic.caps) {
            keys.insert(cap.id);
            EXPECT_EQ(cap.kind, "procedure") << cap.id;
            // Each title is the name of the procedure of that key.
            const zv::Procedure* procedure = zv::find_procedure(orbista::builtin_model(), cap.id);
            ASSERT_NE(procedure, nullptr) << cap.id;
            EXPECT_EQ(cap.title, procedure->name) << cap.id;
        }
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(zv::capability_count(*row), 107u);
    EXPECT_EQ(keys.size(), 107u);
}

TEST(Catalogue, AgreesWithTheTopicsOfTheModelDescriptor) {
    // The descriptor repeats the catalogue row under "topics" (its reader skips them).
    auto document = zv::parse_json(orbista::builtin_model_record.descriptor());
    ASSERT_TRUE(document.has_value());
    const zv::JsonValue* topics = document->find("topics");
    ASSERT_NE(topics, nullptr);
    const zv::IndexModel* row = zv::find_index_model(desktop::catalogue_index(), "orbista");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(topics->items().size(), row->topics.size());
    for (std::size_t t = 0; t < row->topics.size(); ++t) {
        const zv::JsonValue& topic = topics->items()[t];
        EXPECT_EQ(topic.find("name")->as_string(), row->topics[t].name);
        const zv::JsonValue& caps = *topic.find("caps");
        ASSERT_EQ(caps.items().size(), row->topics[t].caps.size()) << row->topics[t].name;
        for (std::size_t c = 0; c < caps.items().size(); ++c) {
            // Each capability in the descriptor is a two-item array: the id first, then the title.
            EXPECT_EQ(caps.items()[c].items()[0].as_string(), row->topics[t].caps[c].id);
            EXPECT_EQ(caps.items()[c].items()[1].as_string(), row->topics[t].caps[c].title);
        }
    }
}

TEST(CatalogueDeathTest, ADocumentThatDoesNotReadStopsTheProgram) {
    // A document that fails to read ends the process with exit code 1. The error message gives the
    // line and column; for "[] x" the column is 4, where the stray x stands.
    EXPECT_EXIT(desktop::read_catalogue_or_stop(R"([{"id":"m"}])"), ::testing::ExitedWithCode(1),
                "the bundled index is valid: line 1, column 12: missing field `display`");
    EXPECT_EXIT(desktop::read_catalogue_or_stop("[] x"), ::testing::ExitedWithCode(1),
                "the bundled index is valid: line 1, column 4: unexpected data after the JSON value");
}

TEST(Catalogue, AReadableDocumentIsReturned) {
    // Blanks around an empty array still read, and the result is an empty index rather than an
    // exit.
    EXPECT_TRUE(desktop::read_catalogue_or_stop(" [ ] ").empty());
}

}  // namespace
}  // namespace catalogue_test
