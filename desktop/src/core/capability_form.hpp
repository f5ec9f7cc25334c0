// The form a capability page shows: one row per declared input, filled with
// the capability's worked example from the model descriptor.
#pragma once

#include <zv/descriptor/model_descriptor.hpp>
#include <zv/pack/model_pack.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct FormRow {
    std::string name;       // the input's symbol
    std::string label;      // its meaning
    std::string kind_unit;  // the unit of its kind; empty for a kind the model lacks
    std::string input_type;  // "number" when the declaration leaves it empty
    std::vector<std::string> choices;
    std::string value_text;  // what the value field holds
    std::string unit_text;   // what the unit field holds
    std::string example_value;  // the worked example, kept to restore the form
    std::string example_unit;
    bool required = true;
};

struct CapabilityForm {
    std::string key;
    std::vector<FormRow> rows;
    std::optional<std::string> target;  // the quantity to find; none for a procedure
    std::optional<std::string> example_target;
    std::string_view model_id;
    bool chooses_target = false;  // true for a capability given as formulas
};

// The unit text of the kind of that name, or the empty text.
std::string lookup_kind_unit(const zv::ModelPack& pack, std::string_view kind);

// The form of a capability of `pack` (relations first, then procedures), with
// the worked example of `cap` when there is one; none for an unknown key.
std::optional<CapabilityForm> build_capability_form(const zv::ModelPack& pack, const zv::CapData* cap,
                                                    std::string_view model_id, std::string_view key);

// The same for the built-in model and its descriptor, loading both first.
std::optional<CapabilityForm> build_capability_form(std::string_view key);

}  // namespace desktop
