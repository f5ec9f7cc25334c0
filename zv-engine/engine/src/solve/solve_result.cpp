// The answer record: the plain failure answer and the record's JSON form.
#include "zv/solve/solve_result.hpp"

#include <cmath>

namespace zv {
namespace solve_result {

// NaN and the infinities become JSON null, because JSON has no number for them.
JsonValue number_or_null(double x) { return std::isfinite(x) ? JsonValue::number(x) : JsonValue::null(); }

JsonValue optional_text(const std::optional<std::string>& text) {
    return text ? JsonValue::string(*text) : JsonValue::null();
}

// Each pair becomes a two-element array of name and number, so an entry ("m", 2.0) is written as
// ["m", 2.0] in JSON form.
JsonValue si_json(const SiList& si) {
    JsonValue rows = JsonValue::array();
    rows.reserve(si.size());
    for (const auto& [name, value] : si) {
        JsonValue row = JsonValue::array();
        row.reserve(2);
        row.push_back(JsonValue::string(name));
        row.push_back(number_or_null(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each row becomes [name, value, unit]; the value is already a JsonValue and is placed in the row
// as it is.
JsonValue values_json(const std::vector<AnswerValue>& values) {
    JsonValue rows = JsonValue::array();
    rows.reserve(values.size());
    for (const AnswerValue& v : values) {
        JsonValue row = JsonValue::array();
        row.reserve(3);
        row.push_back(JsonValue::string(v.name));
        row.push_back(v.value);
        row.push_back(JsonValue::string(v.unit));
        rows.push_back(std::move(row));
    }
    return rows;
}

JsonValue texts_json(const std::vector<std::string>& texts) {
    JsonValue items = JsonValue::array();
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(JsonValue::string(text));
    return items;
}

}  // namespace solve_result

// Only outcome and message are set; every other field keeps its default, so the JSON form shows
// value and unit as null.
SolveResult failure_answer(Outcome outcome, std::string message) {
    SolveResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

SolveResult clone_solve_result(const SolveResult& result) { return result; }

// Outcome, message, value and unit are always written, as null when absent. Each other member is
// written only when it is set or non-empty.
JsonValue solve_result_json_value(const SolveResult& r) {
    JsonValue out = JsonValue::object();
    // There are twelve possible members, which is the most this function appends.
    out.reserve(12);
    out.append_member("outcome", JsonValue::string(std::string(outcome_text(r.outcome))));
    out.append_member("message", JsonValue::string(r.message));
    out.append_member("value", r.value ? solve_result::number_or_null(*r.value) : JsonValue::null());
    out.append_member("unit", solve_result::optional_text(r.unit));
    if (r.solved_for) out.append_member("solved_for", JsonValue::string(*r.solved_for));
    if (!r.si.empty()) out.append_member("si", solve_result::si_json(r.si));
    if (!r.values.empty()) out.append_member("values", solve_result::values_json(r.values));
    if (r.target) out.append_member("target", JsonValue::string(*r.target));
    if (!r.phrase.empty()) out.append_member("phrase", JsonValue::string(r.phrase));
    if (!r.assumptions.empty()) out.append_member("assumptions", solve_result::texts_json(r.assumptions));
    if (!r.name.empty()) out.append_member("name", JsonValue::string(r.name));
    if (!r.equation.empty()) out.append_member("equation", JsonValue::string(r.equation));
    return out;
}

std::string solve_result_json(const SolveResult& result) { return write_json(solve_result_json_value(result)); }

}  // namespace zv
