/*
 * Parses the catalogue index: a JSON array of models, each with five texts and a list of topics,
 * and each topic with a name and capability references. read_catalogue_index runs the cursor from
 * begin_document to end_document, so content after the array fails. Models and topics go through
 * read_record in object or array form with every field required, and a reference is a strict
 * three-text tuple. find_index_model and capability_count then work on the parsed vector.
 */
#include <zv/descriptor/catalogue_index.hpp>

#include "record_reader.hpp"

#include <array>
#include <utility>

namespace zv {

namespace catalogue_index {

using record_reader::FieldSpec;
using record_reader::RecordForms;

// A reference is read as a tuple, so only the size of this table is used: always exactly 3 texts.
constexpr std::array<FieldSpec, 3> cap_ref_fields{{{"id", true}, {"title", true}, {"kind", true}}};

constexpr std::array<FieldSpec, 2> topic_fields{{{"name", true}, {"caps", true}}};

constexpr std::array<FieldSpec, 6> model_fields{{
    {"id", true},
    {"display", true},
    {"field", true},
    {"summary", true},
    {"version", true},
    {"topics", true},
}};

// Reads [id, title, kind] in that order; a reference of 2 or 4 texts fails with "invalid length 2,
// expected a capability of 3 texts".
JsonRead<CapRef> read_cap_ref(JsonCursor& cursor) {
    CapRef ref;
    std::string* const texts[] = {&ref.id, &ref.title, &ref.kind};
    TRY_STATUS(record_reader::read_tuple(cursor, cap_ref_fields.size(), "a capability of 3 texts",
                                         [&](std::size_t i, JsonCursor& c) -> JsonRead<void> {
                                             *texts[i] = TRY(record_reader::read_text(c));
                                             return {};
                                         }));
    return ref;
}

JsonRead<IndexTopic> read_topic(JsonCursor& cursor) {
    IndexTopic topic;
    TRY_STATUS(record_reader::read_record(
        cursor, "struct IndexTopic", topic_fields, RecordForms::ObjectOrArray,
        [&](std::size_t field, JsonCursor& c) -> JsonRead<void> {
            // A topic has only two fields, so any index other than 0 is "caps".
            if (field == 0) {
                topic.name = TRY(record_reader::read_text(c));
                return {};
            }
            topic.caps.clear();
            return record_reader::read_array(c, "an array of capabilities", [&](JsonCursor& item) -> JsonRead<void> {
                topic.caps.push_back(TRY(read_cap_ref(item)));
                return {};
            });
        }));
    return topic;
}

JsonRead<IndexModel> read_model(JsonCursor& cursor) {
    IndexModel model;
    std::string* const texts[] = {&model.id, &model.display, &model.field, &model.summary, &model.version};
    TRY_STATUS(record_reader::read_record(
        cursor, "struct IndexModel", model_fields, RecordForms::ObjectOrArray,
        [&](std::size_t field, JsonCursor& c) -> JsonRead<void> {
            // Indices 0 to 4 are the text fields in model_fields order; index 5, "topics", is the
            // only one left.
            if (field < std::size(texts)) {
                *texts[field] = TRY(record_reader::read_text(c));
                return {};
            }
            model.topics.clear();
            return record_reader::read_array(c, "an array of topics", [&](JsonCursor& item) -> JsonRead<void> {
                model.topics.push_back(TRY(read_topic(item)));
                return {};
            });
        }));
    return model;
}

}  // namespace catalogue_index

JsonRead<std::vector<IndexModel>> read_catalogue_index(std::string_view text) {
    JsonCursor cursor(text);
    TRY_STATUS(cursor.begin_document());
    std::vector<IndexModel> models;
    TRY_STATUS(record_reader::read_array(cursor, "an array of models", [&](JsonCursor& item) -> JsonRead<void> {
        models.push_back(TRY(catalogue_index::read_model(item)));
        return {};
    }));
    TRY_STATUS(cursor.end_document());
    return models;
}

// Linear search returning the first model whose id is equal, or nullptr. The pointer refers into
// the storage behind the span and lasts only as long as it does.
const IndexModel* find_index_model(std::span<const IndexModel> models, std::string_view id) {
    for (const IndexModel& model : models)
        if (model.id == id) return &model;
    return nullptr;
}

// Sums references over all topics; one listed under two topics counts twice.
std::size_t capability_count(const IndexModel& model) {
    std::size_t count = 0;
    for (const IndexTopic& topic : model.topics) count += topic.caps.size();
    return count;
}

}  // namespace zv
