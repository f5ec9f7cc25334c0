/*
 * Builds the input form for one capability of a model pack. build_capability_form first looks the
 * key up as a relation, giving one number row per symbol and a target the user may change. Failing
 * that, it looks the key up as a procedure, giving one row per declared input with its own type,
 * choices and required flag. example_for fills each row from the descriptor's worked example, and
 * lookup_kind_unit supplies its kind's unit; the one-argument overload takes the pack and
 * descriptor from the first built-in model.
 */
#include "core/capability_form.hpp"
#include <zv/pack/pack_lookups.hpp>

#include "core/model_descriptors.hpp"

#include <algorithm>
#include <utility>

namespace desktop {

namespace capability_form {

// A row's worked example: value and unit texts, the unit falling back to the
// kind's unit when the example gives none (or there is no example).
struct Example {
    std::string value;
    std::string unit;
};

// With no cap, or no example for the symbol, the value is empty; an example with an empty unit
// also takes the kind's unit.
Example example_for(const zv::CapData* cap, const std::string& symbol, const std::string& kind_unit) {
    if (cap != nullptr) {
        if (const auto it = cap->example.find(symbol); it != cap->example.end())
            return {it->second.value, it->second.unit.empty() ? kind_unit : it->second.unit};
    }
    return {"", kind_unit};
}

FormRow make_row(std::string name, std::string label, std::string kind_unit, std::string input_type,
                 std::vector<std::string> choices, Example example, bool required) {
    FormRow row;
    row.name = std::move(name);
    row.label = std::move(label);
    row.kind_unit = std::move(kind_unit);
    row.input_type = std::move(input_type);
    row.choices = std::move(choices);
    // The editable fields start as the example, and the copies are taken before the moves below;
    // moving first would leave these fields reading moved-from strings.
    row.value_text = example.value;
    row.unit_text = example.unit;
    row.example_value = std::move(example.value);
    row.example_unit = std::move(example.unit);
    row.required = required;
    return row;
}

}  // namespace capability_form

// A kind the pack does not declare gives the empty text.
std::string lookup_kind_unit(const zv::ModelPack& pack, std::string_view kind) {
    const zv::Kind* found = zv::find_kind(pack, kind);
    return found == nullptr ? std::string() : found->unit;
}

std::optional<CapabilityForm> build_capability_form(const zv::ModelPack& pack, const zv::CapData* cap,
                                                    std::string_view model_id, std::string_view key) {
    CapabilityForm form;
    form.key = std::string(key);
    // model_id is a view, so the caller's id text must outlive the form.
    form.model_id = model_id;
    // Relations are checked before procedures, so a key naming both gets the relation form.
    if (const zv::Relation* relation = zv::find_relation(pack, key)) {
        for (const zv::RelationSymbol& symbol : relation->symbols) {
            std::string kind_unit = lookup_kind_unit(pack, symbol.kind);
            capability_form::Example example = capability_form::example_for(cap, symbol.name, kind_unit);
            // Without a description the label is the kind with underscores as spaces, so
            // "mass_flow" becomes "mass flow".
            std::string label = symbol.desc;
            if (label.empty()) {
                label = symbol.kind;
                std::replace(label.begin(), label.end(), '_', ' ');
            }
            // Relation rows are always numbers without choices, and a row is required only when
            // its symbol has no default value.
            form.rows.push_back(capability_form::make_row(symbol.name, std::move(label), std::move(kind_unit),
                                                          "number", {}, std::move(example),
                                                          !symbol.default_value.has_value()));
        }
        // The descriptor's target is used only when it names one of the relation's symbols;
        // otherwise the relation's left-hand side is the target.
        const bool names_a_symbol =
            cap != nullptr && cap->target &&
            std::any_of(relation->symbols.begin(), relation->symbols.end(),
                        [&](const zv::RelationSymbol& symbol) { return symbol.name == *cap->target; });
        form.target = names_a_symbol ? *cap->target : relation->lhs;
        // The starting target is kept so the form can be reset to its example.
        form.example_target = form.target;
        form.chooses_target = true;
        return form;
    }
    const zv::Procedure* procedure = zv::find_procedure(pack, key);
    // A key that is neither a relation nor a procedure gives no form.
    if (procedure == nullptr) return std::nullopt;
    for (const zv::InputSpec& input : procedure->inputs) {
        std::string kind_unit = lookup_kind_unit(pack, input.kind);
        capability_form::Example example = capability_form::example_for(cap, input.symbol, kind_unit);
        // Procedure rows take their label from the input's meaning and default an empty type to
        // "number"; target stays unset and chooses_target false.
        form.rows.push_back(capability_form::make_row(input.symbol, input.meaning, std::move(kind_unit),
                                                      input.type.empty() ? "number" : input.type, input.choices,
                                                      std::move(example), input.required));
    }
    return form;
}

std::optional<CapabilityForm> build_capability_form(std::string_view key) {
    const orbista::BuiltinModel& model = builtin_models()[0];
    const zv::ModelPack& pack = model.model();
    const zv::ModelDescriptor& descriptor = model_descriptor(0);
    return build_capability_form(pack, descriptor.cap(key), model.id, key);
}

}  // namespace desktop
