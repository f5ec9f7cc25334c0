// Building the AskResult of a chosen reading.
#include "zv/solve/outcome.hpp"
#include "zv/base/text_lists.hpp"
#include "zv/ask/answer_reading.hpp"

#include "zv/ask/reading_order.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/solve/solve.hpp"

namespace zv::answer_reading_detail {

// Turns a chosen CapabilityReading into the JSON object that answers a question. answer_reading
// looks up the capability's name and kind, builds a "request" object from the key, the inputs and,
// for formulas only, the target, and copies the same inputs into the result. An incomplete reading
// stops there with NEEDS_INPUT and a message made from reasons; a complete one is passed to solve,
// and its outcome, message and answer are appended. needs_json and alternatives_json build the
// arrays other callers attach, and remove_answer_key lets a finished result lose its "answer" when
// it is turned into another outcome.
JsonValue request_inputs(const CapabilityReading& reading) {
    JsonValue inputs = JsonValue::object();
    // A repeated name keeps its first place and takes the later value.
    for (const auto& [name, value] : reading.inputs) inputs.set(name, input_value_json(value));
    return inputs;
}

// The texts come in a fixed order: the missing needs as one comma-joined text, then the count of
// unplaced values when it is not zero, then the reading's own doubts.
std::vector<std::string> reasons(const CapabilityReading& reading) {
    std::vector<std::string> out;
    if (!reading.needs.empty()) out.push_back("it needs: " + join_texts(reading.needs, ", "));
    if (reading.unread != 0) out.push_back(std::to_string(reading.unread) + " stated value(s) could not be placed");
    out.insert(out.end(), reading.doubts.begin(), reading.doubts.end());
    return out;
}

}  // namespace zv::answer_reading_detail

namespace zv {

JsonValue needs_json(std::span<const std::string> texts) {
    JsonValue array = JsonValue::array();
    for (const std::string& text : texts) array.push_back(JsonValue::string(text));
    return array;
}

// Each entry pairs a key with the name half of capability_name_and_kind. Keys keep their given
// order, and duplicates are not removed.
JsonValue alternatives_json(const ModelPack& pack, std::span<const std::string> keys) {
    JsonValue array = JsonValue::array();
    for (const std::string& key : keys) {
        JsonValue entry = JsonValue::object();
        entry.append_member("capability", JsonValue::string(key));
        entry.append_member("name", JsonValue::string(capability_name_and_kind(pack, key).first));
        array.push_back(std::move(entry));
    }
    return array;
}

// Gives the value of the first "answer" member, or nullopt when the value is not an object or has
// no such member. The last member is moved into the freed slot, so order changes: a, answer, b, c
// becomes a, c, b. The object is then rebuilt from the edited member list.
std::optional<JsonValue> remove_answer_key(JsonValue& object) {
    if (!object.is_object()) return std::nullopt;
    std::vector<JsonValue::Member> members = object.members();
    std::size_t at = members.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == "answer") {
            at = i;
            break;
        }
    }
    if (at == members.size()) return std::nullopt;
    JsonValue removed = std::move(members[at].value);
    // When "answer" is already last, pop_back alone removes it.
    if (at + 1 != members.size()) members[at] = std::move(members.back());
    members.pop_back();
    JsonValue rebuilt = JsonValue::object();
    rebuilt.reserve(members.size());
    for (JsonValue::Member& member : members) rebuilt.append_member(std::move(member.name), std::move(member.value));
    object = std::move(rebuilt);
    return removed;
}

// The result's "target" shows the reading's target for every kind, but "request" and solve get it
// only for formulas. "inputs" is copied out of the request, so both members hold the same object.
// "alternatives" is added only when it is a non-empty array.
AskResult answer_reading(const ModelPack& pack, const CapabilityReading& reading, std::string_view source,
                         JsonValue alternatives) {
    namespace ar = answer_reading_detail;
    const auto [name, kind] = capability_name_and_kind(pack, reading.key);
    const bool formula = kind == "formula";
    const JsonValue target = reading.target ? JsonValue::string(*reading.target) : JsonValue::null();

    JsonValue request = JsonValue::object();
    request.append_member("key", JsonValue::string(reading.key));
    request.append_member("inputs", ar::request_inputs(reading));
    request.append_member("target", formula ? target : JsonValue::null());

    AskResult result = JsonValue::object();
    result.append_member("capability", JsonValue::string(reading.key));
    result.append_member("name", JsonValue::string(name));
    result.append_member("kind", JsonValue::string(kind));
    result.append_member("inputs", *request.find("inputs"));
    result.append_member("target", target);
    result.append_member("request", std::move(request));
    result.append_member("reading", JsonValue::string(std::string(source)));
    if (alternatives.is_array() && !alternatives.items().empty())
        result.append_member("alternatives", std::move(alternatives));

    // An incomplete reading is never solved, so this result has no "answer" member.
    if (!reading.complete()) {
        result.append_member("outcome", JsonValue::string("NEEDS_INPUT"));
        result.append_member("needs", needs_json(reading.needs));
        result.append_member("message", JsonValue::string("This looks like " + name +
                                                          ", but the question could not be read completely (" +
                                                          join_texts(ar::reasons(reading), "; ") +
                                                          "). Check the inputs and solve it from the form."));
        return result;
    }
    const std::optional<std::string> solve_target = formula ? reading.target : std::nullopt;
    const SolveResult answer = solve(pack, reading.key, reading.inputs, solve_target);
    result.append_member("outcome", JsonValue::string(std::string(outcome_text(answer.outcome))));
    // A solved question's message is just the capability name with a period, e.g. "Free fall.";
    // any other outcome keeps solve's own message.
    result.append_member("message", JsonValue::string(answer.outcome == Outcome::Solved ? name + "." : answer.message));
    result.append_member("answer", solve_result_json_value(answer));
    return result;
}

}  // namespace zv
