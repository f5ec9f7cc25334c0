// The self-test's report: the header, the per-model table, the lists of
// what failed, the ASK, MATH and SUMMARY lines, and the verdict.
#pragma once

#include "core/selftest_checks.hpp"
#include "core/selftest_worker.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

// The records of every model added up, their lists joined in record order.
struct SelftestTotals {
    std::uint64_t capabilities = 0;
    std::uint64_t solved = 0;
    std::uint64_t figures = 0;
    std::uint64_t capabilities_with_figures = 0;
    std::uint64_t explained = 0;
    std::vector<std::string> not_answered;
    std::vector<std::string> crashed;
    std::vector<std::string> figures_not_drawn;
    double slowest_ms = 0.0;
    std::string slowest_name;
};

using SelftestRecords = std::vector<std::pair<std::uint64_t, SelftestResult>>;

// Workers: the processors reported, at most 8; 2 when none is reported.
unsigned selftest_thread_count(unsigned processors);

// "{title} 1.2.0 self-test: {models} models"
std::string selftest_header(std::string_view title, std::size_t models);

// The table of the ordered records (one row per record, named by
// `model_ids` at the record's index) followed by the lists: the first 40
// not answered, every crashed capability, the first 40 figures not drawn.
// `totals` receives the sums.
std::string selftest_table(const SelftestRecords& records, std::span<const std::string_view> model_ids,
                           SelftestTotals& totals);

std::string ask_line(const AskCheck& check);

// The first 20 formula failures and the MATH line.
std::string math_lines(const MathCheck& check);

// Every capability solved, nothing crashed, every figure drawn and every
// formula typeset.
bool selftest_passed(const SelftestTotals& totals, const MathCheck& math);

std::string summary_line(std::size_t models, const SelftestTotals& totals, double seconds, unsigned threads,
                         bool passed);

}  // namespace desktop
