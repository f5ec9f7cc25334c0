// Test support: the documented "SOLVED" questions of the built-in model,
// solved with the inputs their forms state and compared with answers worked
// out independently, so that the documented examples cannot drift from what
// the procedures compute.
#pragma once

#include "procedure_solve_support.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace documented_answers {

// Every "SOLVED" form whose key is one of `keys` is solved with its stated
// inputs and must give the answer text (procedure_test::answer_text) that
// `expected` holds for its question; a form missing from the table fails, and
// so does a table entry that no form documents.
inline void expect_documented_answers(const std::set<std::string>& keys,
                                      const std::map<std::string, std::string>& expected) {
    std::set<std::string> seen;
    for (const zv::JsonValue& form : orbista::builtin_model().forms) {
        const zv::JsonValue* outcome = form.find("outcome");
        const zv::JsonValue* key = form.find("key");
        if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
        if (key == nullptr || !key->is_string() || !keys.contains(key->as_string())) continue;
        const std::string question = form.find("q")->as_string();
        SCOPED_TRACE(question);
        zv::JsonValue request = zv::JsonValue::object();
        request.append_member("key", *key);
        request.append_member("inputs", *form.find("inputs"));
        const zv::SolveResult answer = zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
        const auto wanted = expected.find(question);
        if (wanted == expected.end()) {
            ADD_FAILURE() << "no expected answer for this documented question; it gives "
                          << procedure_test::answer_text(answer);
            continue;
        }
        seen.insert(question);
        EXPECT_EQ(procedure_test::answer_text(answer), wanted->second);
    }
    for (const auto& [question, answer] : expected) {
        EXPECT_TRUE(seen.contains(question)) << "not documented as solved: " << question;
    }
}

// The checks of the documented "SOLVED" question `question`, each solved with
// the inputs it states, must give the answer texts of `expected`, in the
// order the form lists its checks.
inline void expect_documented_check_answers(const std::string& question, const std::vector<std::string>& expected) {
    SCOPED_TRACE(question);
    for (const zv::JsonValue& form : orbista::builtin_model().forms) {
        const zv::JsonValue* q = form.find("q");
        const zv::JsonValue* checks = form.find("checks");
        if (q == nullptr || !q->is_string() || q->as_string() != question || checks == nullptr) continue;
        ASSERT_TRUE(checks->is_array());
        ASSERT_EQ(checks->items().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const zv::JsonValue& check = checks->items()[i];
            SCOPED_TRACE(check.find("q")->as_string());
            zv::JsonValue request = zv::JsonValue::object();
            request.append_member("key", *form.find("key"));
            request.append_member("inputs", *check.find("inputs"));
            const zv::SolveResult answer = zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
            EXPECT_EQ(procedure_test::answer_text(answer), expected[i]);
        }
        return;
    }
    ADD_FAILURE() << "not documented as solved with checks";
}

}  // namespace documented_answers
