#include "core/compute_answer.hpp"

#include "core/model_descriptors.hpp"

#include <zv/figures/figure_builder.hpp>
#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>
#include <zv/unicode/unicode.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace desktop {

namespace compute_answer_impl {

// The figures re-solve at most this many of the request's inputs.
constexpr std::size_t figure_max_inputs = 64;

std::string text_or_empty(const zv::JsonValue* value) {
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

std::string value_text(const zv::JsonValue& value) {
    switch (value.type()) {
        case zv::JsonType::Null: return "none";
        case zv::JsonType::Bool: return value.as_bool() ? "true" : "false";
        case zv::JsonType::String: return value.as_string();
        case zv::JsonType::Number: return value.number_text();
        default: return zv::write_json(value);
    }
}

std::string exact_text(const zv::JsonValue& value) {
    if (value.is_number()) return value.number_text();
    if (value.is_string()) return value.as_string();
    return zv::write_json(value);
}

std::string label_of(const CapabilityForm& form, const zv::CapData* cap, std::string_view name) {
    for (const FormRow& row : form.rows)
        if (row.name == name) return row.label;
    if (cap != nullptr) {
        for (const zv::Output& output : cap->outputs)
            if (output.symbol == name) return output.meaning;
    }
    return {};
}

// The answer text read back into the page's record.
ComputedAnswer read_answer(const CapabilityForm& form, const zv::JsonValue& answer) {
    ComputedAnswer computed;
    const zv::JsonValue* outcome = answer.is_object() ? answer.find("outcome") : nullptr;
    computed.outcome = outcome != nullptr && outcome->is_string() ? outcome->as_string() : "INTERNAL_ERROR";
    if (!answer.is_object()) return computed;
    computed.message = text_or_empty(answer.find("message"));
    computed.solved = computed.outcome == "SOLVED";
    if (!computed.solved) return computed;

    const zv::CapData* cap = model_descriptor(0).cap(form.key);
    const zv::JsonValue* values = answer.find("values");
    if (values != nullptr && values->is_array() && !values->items().empty()) {
        for (const zv::JsonValue& row : values->items()) {
            const bool list = row.is_array();
            const std::size_t n = list ? row.items().size() : 0;
            const std::string name = n > 0 ? text_or_empty(&row.items()[0]) : std::string();
            const zv::JsonValue value = n > 1 ? row.items()[1] : zv::JsonValue::null();
            std::string unit = n > 2 ? text_or_empty(&row.items()[2]) : std::string();
            if (unit == "1") unit.clear();
            computed.lines.push_back({name, label_of(form, cap, name), value_text(value), exact_text(value), unit});
        }
    } else if (const zv::JsonValue* value = answer.find("value"); value != nullptr && !value->is_null()) {
        std::string name = text_or_empty(answer.find("target"));
        if (name.empty()) name = form.target.value_or("value");
        std::string unit = text_or_empty(answer.find("unit"));
        if (unit == "1") unit.clear();
        computed.lines.push_back({name, label_of(form, cap, name), value_text(*value), exact_text(*value), unit});
    }
    const std::string name = text_or_empty(answer.find("name"));
    const std::string equation = text_or_empty(answer.find("equation"));
    computed.heading = equation.empty() || equation == name ? name : name + ": " + equation;
    if (const zv::JsonValue* assumptions = answer.find("assumptions"); assumptions != nullptr && assumptions->is_array()) {
        for (const zv::JsonValue& item : assumptions->items())
            if (item.is_string()) computed.assumptions.push_back(item.as_string());
    }
    return computed;
}

}  // namespace compute_answer_impl

std::string form_request_text(const CapabilityForm& form) {
    zv::JsonValue inputs = zv::JsonValue::object();
    for (const FormRow& row : form.rows) {
        if (form.target && row.name == *form.target) continue;
        const std::string_view value = zv::unicode::trim_white_space(row.value_text);
        if (value.empty()) continue;
        std::string text(value);
        if (!row.kind_unit.empty() && row.kind_unit != "1") {
            const std::string_view unit = zv::unicode::trim_white_space(row.unit_text);
            if (!unit.empty()) text += " " + std::string(unit);
        }
        inputs.append_member(row.name, zv::JsonValue::string(std::move(text)));
    }
    zv::JsonValue request = zv::JsonValue::object();
    request.append_member("key", zv::JsonValue::string(form.key));
    request.append_member("inputs", std::move(inputs));
    request.append_member("target", form.target ? zv::JsonValue::string(*form.target) : zv::JsonValue::null());
    return zv::write_json(request);
}

ComputeResult compute_answer(const orbista::BuiltinModel& model, const CapabilityForm& form) {
    ComputeResult result;
    result.request_text = form_request_text(form);
    const auto start = std::chrono::steady_clock::now();
    std::string answer_text;
    if (const auto request = zv::parse_json(result.request_text)) {
        answer_text = zv::solve_result_json(zv::solve(model.model(), zv::read_solve_request(*request)));
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const auto answer = zv::parse_json(answer_text);
    result.answer = compute_answer_impl::read_answer(form, answer ? *answer : zv::JsonValue::null());
    result.answer.elapsed_ms = elapsed.count() > 0 ? elapsed.count() : 0.0;
    return result;
}

std::vector<RasterFigure> figures_for_answer(const orbista::BuiltinModel& model, std::string_view request_text,
                                             bool /*dark*/, float scale) {
    std::vector<RasterFigure> figures;
    const auto request = zv::parse_json(request_text);
    if (!request) return figures;
    const zv::SolveRequest read = zv::read_solve_request(*request, compute_answer_impl::figure_max_inputs);
    for (zv::Figure& figure :
         zv::draw_figures(model.model(), read.key, read.inputs, read.target, std::nullopt, std::nullopt, std::nullopt)) {
        std::optional<RasterImage> image = rasterise_svg(figure.svg, scale);
        figures.push_back({std::move(figure.slug), std::move(figure.title), std::move(figure.caption),
                           std::move(figure.svg),
                           image ? std::make_shared<const RasterImage>(std::move(*image)) : nullptr});
    }
    return figures;
}

}  // namespace desktop
