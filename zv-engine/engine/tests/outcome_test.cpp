// Outcome codes: the text of every outcome, comparison with a code as
// written, and printing by the code text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "zv/solve/outcome.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv::outcome_test {
namespace {

// Pairs each code with the exact text it must print as; both tests walk this table, so a code left
// out of it is never checked.
struct Code {
    Outcome outcome;
    std::string_view text;
};

constexpr Code kCodes[] = {
    {Outcome::Solved, "SOLVED"},
    {Outcome::NeedsInput, "NEEDS_INPUT"},
    {Outcome::InvalidInput, "INVALID_INPUT"},
    {Outcome::InternalError, "INTERNAL_ERROR"},
    {Outcome::OutOfScope, "OUT_OF_SCOPE"},
    {Outcome::Ambiguous, "AMBIGUOUS"},
    {Outcome::UnrecognizedFormat, "UNRECOGNIZED_FORMAT"},
    {Outcome::NoSolution, "NO_SOLUTION"},
    {Outcome::MissingInput, "MISSING_INPUT"},
};

// Every listed code must give its own text through outcome_text, through == and != in both operand
// orders, through operator<< and through gtest's printer, which is the text that appears in
// failure messages.
TEST(OutcomeCodes, TextComparisonAndPrinting) {
    for (const Code& c : kCodes) {
        EXPECT_EQ(outcome_text(c.outcome), c.text);
        EXPECT_TRUE(c.outcome == c.text);
        EXPECT_TRUE(c.text == c.outcome);
        EXPECT_FALSE(c.outcome != c.text);
        std::ostringstream streamed;
        streamed << c.outcome;
        EXPECT_EQ(streamed.str(), c.text);
        EXPECT_EQ(::testing::PrintToString(c.outcome), c.text);
        for (const Code& other : kCodes) {
            // A row is skipped only against itself, so each code must compare unequal to the text
            // of every other code in the table.
            if (other.outcome != c.outcome) {
                EXPECT_FALSE(c.outcome == other.text) << c.text << " vs " << other.text;
            }
        }
    }
    // A code is compared byte for byte.
    EXPECT_FALSE(Outcome::Solved == "solved");
    // A trailing space is enough to break equality, so no trimming happens before the comparison.
    EXPECT_FALSE(Outcome::Solved == "SOLVED ");
    EXPECT_FALSE(Outcome::Solved == "");
}

TEST(OutcomeCodes, JsonFormWritesTheCodeText) {
    for (const Code& c : kCodes) {
        // The expected JSON is compared as a whole string, so key order, the absence of spaces and
        // the null value and unit of a failure are all fixed here.
        const std::string json = solve_result_json(failure_answer(c.outcome, "m"));
        EXPECT_EQ(json, R"({"outcome":")" + std::string(c.text) + R"(","message":"m","value":null,"unit":null})");
    }
}

}  // namespace
}  // namespace zv::outcome_test
