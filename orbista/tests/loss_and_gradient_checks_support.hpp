// Test support for the loss, activation and gradient procedures: every
// documented "SOLVED" question of the given keys and every one of its checks
// is solved with the inputs the model data states for it and compared with an
// answer worked out independently, so that neither the documented examples
// nor their one-value variations can drift from what the procedures compute.
#pragma once

#include "procedure_solve_support.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace loss_and_gradient_checks {

inline zv::SolveResult solve_stated(const zv::JsonValue& key, const zv::JsonValue& inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.append_member("key", key);
    request.append_member("inputs", inputs);
    return zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
}

// `expected` maps each question (a documented one or a check) to its answer
// text (procedure_test::answer_text). A question without an entry fails, and
// so does an entry that no form of these keys documents.
inline void expect_documented_questions_and_checks(const std::set<std::string>& keys,
                                                   const std::map<std::string, std::string>& expected) {
    std::set<std::string> seen;
    auto compare = [&](const std::string& question, const zv::JsonValue& key, const zv::JsonValue& inputs) {
        SCOPED_TRACE(question);
        const std::string answer = procedure_test::answer_text(solve_stated(key, inputs));
        const auto wanted = expected.find(question);
        if (wanted == expected.end()) {
            ADD_FAILURE() << "no expected answer for this question; it gives " << answer;
            return;
        }
        seen.insert(question);
        EXPECT_EQ(answer, wanted->second);
    };
    for (const zv::JsonValue& form : orbista::builtin_model().forms) {
        const zv::JsonValue* outcome = form.find("outcome");
        const zv::JsonValue* key = form.find("key");
        if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
        if (key == nullptr || !key->is_string() || !keys.contains(key->as_string())) continue;
        compare(form.find("q")->as_string(), *key, *form.find("inputs"));
        for (const zv::JsonValue& check : form.find("checks")->items()) {
            compare(check.find("q")->as_string(), *key, *check.find("inputs"));
        }
    }
    for (const auto& [question, answer] : expected) {
        EXPECT_TRUE(seen.contains(question)) << "not documented: " << question;
    }
}

}  // namespace loss_and_gradient_checks
