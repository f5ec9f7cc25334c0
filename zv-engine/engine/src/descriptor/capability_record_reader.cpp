/*
 * Reads one capability record (CapData) from a JsonCursor, with record_reader handling the
 * structure. read_cap_data hands the field table and read_cap_field to read_record, which accepts
 * an object or an array in table order, and read_cap_field dispatches on the field index to a
 * text, optional, array or map reader. Equation runs and example values are fixed-length tuples,
 * while outputs are objects only. Each reader fills a default-constructed value and returns it
 * only when every step succeeds; the first error is passed up through TRY and stops the read.
 */
#include "capability_record_reader.hpp"

#include "record_reader.hpp"

#include <array>
#include <utility>

namespace zv::capability_record_reader {

using record_reader::FieldSpec;
using record_reader::RecordForms;

namespace fields {

// In the order of the array form.
enum : std::size_t { name, kind, purpose, eq, math, conditions, cond_math, outputs, question, target, example };

// Positions must match the enum above: read_record passes a field's position here, and the array
// form takes values in this order. Only "name" is required, so an array form may stop after its
// first element.
constexpr std::array<FieldSpec, 11> cap_data{{
    {"name", true},
    {"kind", false},
    {"purpose", false},
    {"eq", false},
    {"math", false},
    {"conditions", false},
    {"cond_math", false},
    {"outputs", false},
    {"question", false},
    {"target", false},
    {"example", false},
}};

// None of these is required, so an output object without a key keeps that member's default text.
constexpr std::array<FieldSpec, 3> output{{{"symbol", false}, {"meaning", false}, {"unit", false}}};

}  // namespace fields

// A run is the two-element array [text, style], with the style an integer from 0 to 255; any other
// length fails with "invalid length".
JsonRead<StyledRun> read_styled_run(JsonCursor& cursor) {
    StyledRun run;
    TRY_STATUS(record_reader::read_tuple(cursor, 2, "an equation run of a text and a style",
                                         [&](std::size_t i, JsonCursor& c) -> JsonRead<void> {
                                             if (i == 0) {
                                                 run.text = TRY(record_reader::read_text(c));
                                             } else {
                                                 run.style = TRY(record_reader::read_u8(c));
                                             }
                                             return {};
                                         }));
    return run;
}

JsonRead<ExampleValue> read_example_value(JsonCursor& cursor) {
    ExampleValue value;
    // Maps a tuple position to its member, so one lambda fills both; read_tuple calls it only with
    // positions 0 and 1.
    std::string* const texts[] = {&value.value, &value.unit};
    TRY_STATUS(record_reader::read_tuple(cursor, 2, "an example value of 2 texts",
                                         [&](std::size_t i, JsonCursor& c) -> JsonRead<void> {
                                             *texts[i] = TRY(record_reader::read_text(c));
                                             return {};
                                         }));
    return value;
}

JsonRead<Output> read_output(JsonCursor& cursor) {
    Output output;
    // Indexed by the position from fields::output, so this order must match that table.
    std::string* const texts[] = {&output.symbol, &output.meaning, &output.unit};
    TRY_STATUS(record_reader::read_record(cursor, "struct Output", fields::output, RecordForms::ObjectOnly,
                                          [&](std::size_t i, JsonCursor& c) -> JsonRead<void> {
                                              *texts[i] = TRY(record_reader::read_text(c));
                                              return {};
                                          }));
    return output;
}

// The index comes from read_record, which in object form rejects a key given twice, so each array
// field appends to an empty vector. For math and target, JSON null reads as none.
JsonRead<void> read_cap_field(CapData& cap, std::size_t field, JsonCursor& c) {
    switch (field) {
    case fields::name: cap.name = TRY(record_reader::read_text(c)); return {};
    case fields::kind: cap.kind = TRY(record_reader::read_text(c)); return {};
    case fields::purpose: cap.purpose = TRY(record_reader::read_text(c)); return {};
    case fields::question: cap.question = TRY(record_reader::read_text(c)); return {};
    case fields::math: cap.math = TRY(record_reader::read_optional_value(c)); return {};
    case fields::target: cap.target = TRY(record_reader::read_optional_text(c)); return {};
    case fields::eq:
        return record_reader::read_array(c, "an array of equation runs", [&](JsonCursor& item) -> JsonRead<void> {
            cap.eq.push_back(TRY(read_styled_run(item)));
            return {};
        });
    case fields::conditions:
        return record_reader::read_array(c, "an array of conditions", [&](JsonCursor& item) -> JsonRead<void> {
            // Conditions are kept as raw JSON values of any type.
            cap.conditions.push_back(TRY(item.read_value()));
            return {};
        });
    case fields::cond_math:
        return record_reader::read_array(c, "an array of formula trees", [&](JsonCursor& item) -> JsonRead<void> {
            // A null entry is stored as none and keeps its place in the list.
            cap.cond_math.push_back(TRY(record_reader::read_optional_value(item)));
            return {};
        });
    case fields::outputs:
        return record_reader::read_array(c, "an array of outputs", [&](JsonCursor& item) -> JsonRead<void> {
            cap.outputs.push_back(TRY(read_output(item)));
            return {};
        });
    case fields::example:
        return record_reader::read_map(c, "a map of example values", [&](std::string symbol, JsonCursor& item) -> JsonRead<void> {
            // A symbol given twice keeps the later pair.
            cap.example.insert_or_assign(std::move(symbol), TRY(read_example_value(item)));
            return {};
        });
    // An index with no case still consumes its value, so the cursor stays in step for the next
    // member.
    default: return c.skip_value();
    }
}

// Any error, including a missing "name" or a wrong type in a nested field, fails the whole record.
JsonRead<CapData> read_cap_data(JsonCursor& cursor) {
    CapData cap;
    TRY_STATUS(record_reader::read_record(
        cursor, "struct CapData", fields::cap_data, RecordForms::ObjectOrArray,
        [&](std::size_t field, JsonCursor& c) { return read_cap_field(cap, field, c); }));
    return cap;
}

}  // namespace zv::capability_record_reader
