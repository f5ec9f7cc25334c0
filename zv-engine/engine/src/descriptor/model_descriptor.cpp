/*
 * Reads a model descriptor, which must be a single JSON object (the array form is refused here)
 * with "id", "display" and "caps" required. "caps" maps keys to CapData read by
 * capability_record_reader, and "explain" maps keys to entries of two optional templates.
 * read_model_descriptor requires the whole document to be that object;
 * read_model_descriptor_or_empty turns any error into a default descriptor. cap and explanation
 * then look entries up by key.
 */
#include <zv/descriptor/model_descriptor.hpp>

#include "capability_record_reader.hpp"
#include "record_reader.hpp"

#include <array>
#include <utility>

namespace zv {

namespace model_descriptor {

using record_reader::FieldSpec;
using record_reader::RecordForms;

namespace fields {

enum : std::size_t { id, dist, display, version, caps, explain };

// Positions must match the enum above, since read_record reports fields by position.
constexpr std::array<FieldSpec, 6> descriptor{{
    {"id", true},
    {"dist", false},
    {"display", true},
    {"version", false},
    {"caps", true},
    {"explain", false},
}};

constexpr std::array<FieldSpec, 2> explain_entry{{{"short", false}, {"standard", false}}};

}  // namespace fields

// Object or [short, standard] array; a template that is null or left out stays none.
JsonRead<Explain> read_explain(JsonCursor& cursor) {
    Explain entry;
    std::optional<std::string>* const texts[] = {&entry.short_template, &entry.standard_template};
    TRY_STATUS(record_reader::read_record(cursor, "struct Explain", fields::explain_entry, RecordForms::ObjectOrArray,
                                          [&](std::size_t i, JsonCursor& c) -> JsonRead<void> {
                                              *texts[i] = TRY(record_reader::read_optional_text(c));
                                              return {};
                                          }));
    return entry;
}

// The index comes from read_record; map entries are added to d's maps as they are read.
JsonRead<void> read_descriptor_field(ModelDescriptor& d, std::size_t field, JsonCursor& c) {
    switch (field) {
    case fields::id: d.id = TRY(record_reader::read_text(c)); return {};
    case fields::dist: d.dist = TRY(record_reader::read_text(c)); return {};
    case fields::display: d.display = TRY(record_reader::read_text(c)); return {};
    case fields::version: d.version = TRY(record_reader::read_text(c)); return {};
    case fields::caps:
        return record_reader::read_map(c, "a map of capabilities", [&](std::string key, JsonCursor& item) -> JsonRead<void> {
            // Within one map a key given twice keeps the later value.
            d.caps.insert_or_assign(std::move(key), TRY(capability_record_reader::read_cap_data(item)));
            return {};
        });
    case fields::explain:
        return record_reader::read_map(c, "a map of explanations", [&](std::string key, JsonCursor& item) -> JsonRead<void> {
            // As with caps, a key given twice keeps the later entry.
            d.explain.insert_or_assign(std::move(key), TRY(read_explain(item)));
            return {};
        });
    default: return c.skip_value();
    }
}

}  // namespace model_descriptor

// Returns nullptr for an unknown key; the pointer lasts while the descriptor and its caps map are
// unchanged.
const CapData* ModelDescriptor::cap(std::string_view key) const {
    const auto it = caps.find(key);
    return it == caps.end() ? nullptr : &it->second;
}

const Explain* ModelDescriptor::explanation(std::string_view key) const {
    const auto it = explain.find(key);
    return it == explain.end() ? nullptr : &it->second;
}

JsonRead<ModelDescriptor> read_model_descriptor(std::string_view text) {
    JsonCursor cursor(text);
    TRY_STATUS(cursor.begin_document());
    ModelDescriptor descriptor;
    TRY_STATUS(record_reader::read_record(
        cursor, "struct ModelDescriptor", model_descriptor::fields::descriptor, record_reader::RecordForms::ObjectOnly,
        [&](std::size_t field, JsonCursor& c) { return model_descriptor::read_descriptor_field(descriptor, field, c); }));
    TRY_STATUS(cursor.end_document());
    return descriptor;
}

// The error text is dropped, so a caller gets a default ModelDescriptor for any failure and cannot
// tell why.
ModelDescriptor read_model_descriptor_or_empty(std::string_view text) {
    JsonRead<ModelDescriptor> descriptor = read_model_descriptor(text);
    if (!descriptor) return ModelDescriptor{};
    return std::move(*descriptor);
}

}  // namespace zv
