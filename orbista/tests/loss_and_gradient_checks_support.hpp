// Test support for the loss, activation and gradient procedures: every
// documented "SOLVED" question of the given keys and every one of its checks
// is solved with the inputs the model data states for it and compared with an
// answer worked out independently, so that neither the documented examples
// nor their one-value variations can drift from what the procedures compute.
#pragma once

#include "procedure_solve_support.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace loss_and_gradient_checks {

// `expected` maps each question (a documented one or a check) to its answer
// text (procedure_test::answer_text). A question without an entry fails, and
// so does an entry that no form of these keys documents.
inline void expect_documented_questions_and_checks(const std::set<std::string>& keys,
                                                   const std::map<std::string, std::string>& expected) {
    std::set<std::string> seen;
    auto compare = [&](const zv_test::StatedQuestion& stated) {
        SCOPED_TRACE(stated.question);
        const std::string answer =
            procedure_test::answer_text(zv::solve(orbista::builtin_model(), stated.request));
        const auto wanted = expected.find(stated.question);
        if (wanted == expected.end()) {
            ADD_FAILURE() << "no expected answer for this question; it gives " << answer;
            return;
        }
        seen.insert(stated.question);
        EXPECT_EQ(answer, wanted->second);
    };
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        if (!keys.contains(form.key)) continue;
        compare({form.question, form.request});
        for (const zv_test::StatedQuestion& check : form.checks) compare(check);
    }
    for (const auto& [question, answer] : expected) {
        EXPECT_TRUE(seen.contains(question)) << "not documented: " << question;
    }
}

}  // namespace loss_and_gradient_checks
