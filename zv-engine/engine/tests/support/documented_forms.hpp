// The documented questions a model answers (its "SOLVED" forms), each with
// the request its stated inputs make and the requests of its checks, in the
// model data's order. Every test and benchmark that solves the documented
// examples walks this one list, so they all agree on which forms count.
// Free of GoogleTest: the benchmark programs include it too.
#pragma once

#include <zv/json/json.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/solve/solve.hpp>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zv_test {

// A question and the request its stated inputs make.
struct StatedQuestion {
    std::string question;
    zv::SolveRequest request;
};

struct DocumentedForm {
    std::string key;
    int number = 0;  // its place among the SOLVED forms of its key, from 1
    std::string question;
    zv::JsonValue inputs;  // as the model data states them
    zv::SolveRequest request;
    std::vector<StatedQuestion> checks;  // its one-value variations, in order
};

// The request a capability form sends: the key and the inputs as stated.
inline zv::SolveRequest stated_request(const zv::JsonValue& key, const zv::JsonValue& inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.append_member("key", key);
    request.append_member("inputs", inputs);
    return zv::read_solve_request(request);
}

// Forms of another outcome, or without a text key, are passed over.
inline std::vector<DocumentedForm> documented_solved_forms(const zv::ModelPack& pack) {
    const auto text_of = [](const zv::JsonValue& object, const char* name) {
        const zv::JsonValue* member = object.find(name);
        return member != nullptr && member->is_string() ? member->as_string() : std::string();
    };
    const auto inputs_of = [](const zv::JsonValue& object) {
        const zv::JsonValue* inputs = object.find("inputs");
        return inputs != nullptr ? *inputs : zv::JsonValue::null();
    };
    std::vector<DocumentedForm> forms;
    std::map<std::string, int, std::less<>> counts;
    for (const zv::JsonValue& form : pack.forms) {
        const zv::JsonValue* key = form.find("key");
        if (text_of(form, "outcome") != "SOLVED" || key == nullptr || !key->is_string()) continue;
        DocumentedForm out{key->as_string(), ++counts[key->as_string()], text_of(form, "q"), inputs_of(form), {}, {}};
        out.request = stated_request(*key, out.inputs);
        if (const zv::JsonValue* checks = form.find("checks"); checks != nullptr && checks->is_array()) {
            for (const zv::JsonValue& check : checks->items())
                out.checks.push_back({text_of(check, "q"), stated_request(*key, inputs_of(check))});
        }
        forms.push_back(std::move(out));
    }
    return forms;
}

}  // namespace zv_test
