// Test support: the documented "SOLVED" questions of the built-in model,
// solved with the inputs their forms state and compared with answers worked
// out independently, so that the documented examples cannot drift from what
// the procedures compute.
#pragma once

#include "procedure_solve_support.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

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
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        if (!keys.contains(form.key)) continue;
        SCOPED_TRACE(form.question);
        const zv::SolveResult answer = zv::solve(orbista::builtin_model(), form.request);
        const auto wanted = expected.find(form.question);
        if (wanted == expected.end()) {
            ADD_FAILURE() << "no expected answer for this documented question; it gives "
                          << procedure_test::answer_text(answer);
            continue;
        }
        seen.insert(form.question);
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
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        if (form.question != question) continue;
        ASSERT_EQ(form.checks.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(form.checks[i].question);
            const zv::SolveResult answer = zv::solve(orbista::builtin_model(), form.checks[i].request);
            EXPECT_EQ(procedure_test::answer_text(answer), expected[i]);
        }
        return;
    }
    ADD_FAILURE() << "not documented as solved with checks";
}

}  // namespace documented_answers
