/*
 * Turns a filled CapabilityForm into a ComputedAnswer. compute_answer writes the form as a JSON
 * request with form_request and times solve_request_text, which parses, solves, caches and
 * serialises. read_answer_text then parses the answer text back into value lines, a heading,
 * assumptions and an explanation. The ExplanationDocument carries the typed inputs from
 * form_request to read_answer_text, which adds the outputs before filling the descriptor's
 * templates. Between the two halves the answer travels only as text.
 */
#include "core/compute_answer.hpp"

#include "core/model_descriptors.hpp"

#include <zv/explain/explanation_value_text.hpp>
#include <zv/explain/fill_explanation.hpp>
#include <zv/json/json.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/answer_cache.hpp>
#include <zv/solve/solve.hpp>
#include <zv/unicode/unicode.hpp>

#include <chrono>
#include <optional>
#include <utility>

namespace desktop::compute_answer_impl {

std::string text_or_empty(const zv::JsonValue* value) {
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// Null shows as "none" and booleans as words; other values use the explanation formatting when it
// yields text, else compact JSON.
std::string value_text(const zv::JsonValue& value) {
    if (value.is_null()) return "none";
    if (value.is_bool()) return value.as_bool() ? "true" : "false";
    if (std::optional<std::string> text = zv::explanation_value_text(value)) return std::move(*text);
    return zv::write_json(value);
}

// Numbers keep their own JSON number text, so every digit is shown; strings appear without quotes.
std::string exact_text(const zv::JsonValue& value) {
    if (value.is_number()) return value.number_text();
    if (value.is_string()) return value.as_string();
    return zv::write_json(value);
}

// Form rows are searched before the descriptor's outputs, so a name that is both an input and an
// output gets the row's label; an unknown name gets an empty one.
std::string label_of(const CapabilityForm& form, const zv::CapData* cap, std::string_view name) {
    for (const FormRow& row : form.rows)
        if (row.name == name) return row.label;
    if (cap != nullptr) {
        for (const zv::Output& output : cap->outputs)
            if (output.symbol == name) return output.meaning;
    }
    return {};
}

struct SourceRow {
    std::string name;
    zv::JsonValue value;
    std::string unit;  // as the answer has it
};

// The answer's "values" rows, else one row of its "value", else none.
std::vector<SourceRow> source_rows(const zv::JsonValue& answer, const CapabilityForm& form) {
    // Each "values" item is read as [name, value, unit]; a shorter item, or one that is not an
    // array, gets an empty name, a null value or an empty unit, so ["P", 3.2] gives P, 3.2 and "".
    // An empty array falls back to "value".
    std::vector<SourceRow> rows;
    const zv::JsonValue* values = answer.find("values");
    if (values != nullptr && values->is_array() && !values->items().empty()) {
        for (const zv::JsonValue& item : values->items()) {
            const std::size_t n = item.is_array() ? item.items().size() : 0;
            rows.push_back({n > 0 ? text_or_empty(&item.items()[0]) : std::string(),
                            n > 1 ? item.items()[1] : zv::JsonValue::null(),
                            n > 2 ? text_or_empty(&item.items()[2]) : std::string()});
        }
    } else if (const zv::JsonValue* value = answer.find("value"); value != nullptr && !value->is_null()) {
        const zv::JsonValue* target = answer.find("target");
        // The name comes from the answer's target, else the form's target, else the literal
        // "value".
        std::string name = target != nullptr && target->is_string() ? target->as_string()
                                                                    : form.target.value_or("value");
        rows.push_back({std::move(name), *value, text_or_empty(answer.find("unit"))});
    }
    return rows;
}

// The "standard" template, else the "short" one: the first that fills.
std::optional<std::string> explanation(const zv::ModelDescriptor* descriptor, std::string_view key,
                                       const zv::JsonValue& document) {
    // No descriptor or no entry for the key gives no explanation; absent or empty templates are
    // skipped, and the first template that fills wins.
    const zv::Explain* entry = descriptor != nullptr ? descriptor->explanation(key) : nullptr;
    if (entry == nullptr) return std::nullopt;
    for (const std::optional<std::string>* text : {&entry->standard_template, &entry->short_template}) {
        if (!text->has_value() || (*text)->empty()) continue;
        if (std::optional<std::string> filled = zv::fill_explanation(**text, document)) return filled;
    }
    return std::nullopt;
}

}  // namespace desktop::compute_answer_impl

namespace desktop {

FormRequest form_request(const CapabilityForm& form) {
    FormRequest request;
    zv::JsonValue inputs = zv::JsonValue::object();
    for (const FormRow& row : form.rows) {
        // The target row is left out of the request, since it is the quantity to find.
        if (form.target && row.name == *form.target) continue;
        const std::string_view value = zv::unicode::trim_white_space(row.value_text);
        if (value.empty()) continue;
        std::string text(value);
        std::string unit;
        // The unit is appended only when the kind has a unit other than "1": a row " 3 " with unit
        // " kg " and kind unit kg sends "3 kg", while a dimensionless or unknown kind sends "3"
        // and drops the unit text.
        if (!row.kind_unit.empty() && row.kind_unit != "1") {
            unit = std::string(zv::unicode::trim_white_space(row.unit_text));
            if (!unit.empty()) text += " " + unit;
        }
        inputs.append_member(row.name, zv::JsonValue::string(std::move(text)));
        // The explanation gets the value typed by the row's input type, with the unit kept apart
        // (empty when dropped above).
        request.explanation.add_input(row.name, typed_input_value(value, row.input_type), std::move(unit));
    }
    zv::JsonValue object = zv::JsonValue::object();
    object.append_member("key", zv::JsonValue::string(form.key));
    object.append_member("inputs", std::move(inputs));
    // Procedure forms have no target and send null.
    object.append_member("target", form.target ? zv::JsonValue::string(*form.target) : zv::JsonValue::null());
    request.text = zv::write_json(object);
    return request;
}

std::string form_request_text(const CapabilityForm& form) { return form_request(form).text; }

std::string solve_request_text(const zv::ModelPack& pack, std::string_view request_text) {
    const auto request = zv::parse_json(request_text);
    // Text that does not parse is answered with an "UNRECOGNIZED_FORMAT" refusal and never reaches
    // the solver or the cache.
    if (!request) {
        zv::JsonValue refusal = zv::JsonValue::object();
        refusal.append_member("outcome", zv::JsonValue::string("UNRECOGNIZED_FORMAT"));
        refusal.append_member("message", zv::JsonValue::string("not a JSON request: " + request.error().text()));
        return zv::write_json(refusal);
    }
    const zv::SolveRequest read = zv::read_solve_request(*request);
    // The work counter's difference around solve is the step count stored with the answer under
    // the request's cache key.
    const std::uint64_t before = zv::work_counter();
    const zv::SolveResult answer = zv::solve(pack, read);
    const std::uint64_t steps = zv::work_counter() - before;
    zv::store_cached_answer(zv::figure_cache_key(*request), answer, steps);
    return zv::solve_result_json(answer);
}

ComputedAnswer read_answer_text(std::string_view answer_text, const CapabilityForm& form,
                                const zv::ModelDescriptor* descriptor, ExplanationDocument explanation) {
    using namespace compute_answer_impl;
    const auto read = zv::parse_json(answer_text);
    // Text that does not parse becomes null, which has no outcome, so it reads as
    // "INTERNAL_ERROR".
    const zv::JsonValue answer = read ? *read : zv::JsonValue::null();
    ComputedAnswer computed;
    const zv::JsonValue* outcome = answer.find("outcome");
    computed.outcome = outcome != nullptr && outcome->is_string() ? outcome->as_string() : "INTERNAL_ERROR";
    computed.message = text_or_empty(answer.find("message"));
    computed.solved = computed.outcome == "SOLVED";
    // Anything but exactly "SOLVED" returns with only the outcome and message.
    if (!computed.solved) return computed;

    const zv::CapData* cap = descriptor != nullptr ? descriptor->cap(form.key) : nullptr;
    for (SourceRow& row : source_rows(answer, form)) {
        // A unit of "1" is blank on the value line, but the explanation still gets the raw unit.
        std::string unit = row.unit == "1" ? std::string() : row.unit;
        computed.lines.push_back(
            {row.name, label_of(form, cap, row.name), value_text(row.value), exact_text(row.value), std::move(unit)});
        // row.name is moved only after the line above has copied it and used it for the label
        // lookup.
        explanation.add_output(std::move(row.name), std::move(row.value), std::move(row.unit));
    }
    const std::string name = text_or_empty(answer.find("name"));
    const std::string equation = text_or_empty(answer.find("equation"));
    // The heading is just the name when the equation is empty or repeats it; otherwise it is
    // "name: equation".
    computed.heading = equation.empty() || equation == name ? name : name + ": " + equation;
    if (const zv::JsonValue* assumptions = answer.find("assumptions"); assumptions != nullptr && assumptions->is_array()) {
        for (const zv::JsonValue& item : assumptions->items())
            if (item.is_string()) computed.assumptions.push_back(item.as_string());
    }
    // Filled only after every output has been added, so templates can refer to outputs.
    computed.explanation = compute_answer_impl::explanation(descriptor, form.key, explanation.value());
    return computed;
}

// The first built-in model whose id matches decides; its descriptor is returned only if the
// descriptor carries the same id, else null.
const zv::ModelDescriptor* descriptor_of(const orbista::BuiltinModel& model) {
    const auto models = builtin_models();
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (models[i].id != model.id) continue;
        const zv::ModelDescriptor& descriptor = model_descriptor(i);
        return descriptor.id == model.id ? &descriptor : nullptr;
    }
    return nullptr;
}

ComputeResult compute_answer(const orbista::BuiltinModel& model, const CapabilityForm& form) {
    FormRequest request = form_request(form);
    const zv::ModelPack& pack = model.model();
    const auto start = std::chrono::steady_clock::now();
    // Only the request path is timed; building the form request and reading the answer back are
    // outside the measurement.
    const std::string answer_text = solve_request_text(pack, request.text);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    ComputeResult result;
    result.answer = read_answer_text(answer_text, form, descriptor_of(model), std::move(request.explanation));
    // Clamped so the recorded time is never negative.
    result.answer.elapsed_ms = elapsed.count() > 0 ? elapsed.count() : 0.0;
    result.request_text = std::move(request.text);
    return result;
}

}  // namespace desktop
