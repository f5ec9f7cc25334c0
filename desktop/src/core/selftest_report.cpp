/*
 * Builds the self-test's text report from the worker records and the two checks. selftest_table
 * writes the column header and one row per record, and at the same time sums the records into the
 * caller's SelftestTotals. It then lists failures from the joined lists. selftest_passed and
 * summary_line read those totals, so selftest_table must run before them. ask_line and math_lines
 * format the check results. Every line goes through the printf-style printed helper.
 */
#include "core/selftest_report.hpp"

#include "core/version.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace desktop {

namespace selftest_report_impl {

// Upper bound on workers, however many processors are reported.
constexpr unsigned max_threads = 8;
constexpr unsigned threads_when_unknown = 2;
// Caps on listed entries. Crashed capabilities have no cap and are always listed in full.
constexpr std::size_t listed_not_answered = 40;
constexpr std::size_t listed_figures_not_drawn = 40;
constexpr std::size_t listed_formula_failures = 20;

// printf into a text; every use here is a short line.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    // The sizing pass with a null buffer returns the length without the terminating null. It uses
    // up the argument list, which is why a copy was taken for the second pass.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A negative length (an encoding error) yields an empty text.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The string holds length characters and the final null lands at data()[size()], so
    // text.size() + 1 bytes is exactly room enough.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// The share of `count` in `total` in percent; 0 for an empty total.
double percent(std::uint64_t count, std::uint64_t total) {
    // Example: 3 of 4 gives 75.0. A zero total divides by 1, and since the count is then also 0
    // the share is 0.
    return static_cast<double>(count) * 100.0 / static_cast<double>(total == 0 ? 1 : total);
}

// Widens to unsigned long long so that %llu matches whatever type std::uint64_t is on the
// platform.
unsigned long long wide(std::uint64_t n) { return n; }

void list_lines(std::string& out, const char* label, const std::vector<std::string>& entries, std::size_t limit) {
    // Writes at most limit entries, in order, each as "  label: entry".
    for (std::size_t i = 0; i < entries.size() && i < limit; ++i) out += "  " + std::string(label) + ": " + entries[i] + "\n";
}

}  // namespace selftest_report_impl

unsigned selftest_thread_count(unsigned processors) {
    // Examples: 0 processors gives 2 workers, 16 gives 8, and 4 gives 4.
    if (processors == 0) return selftest_report_impl::threads_when_unknown;
    return std::min(processors, selftest_report_impl::max_threads);
}

std::string selftest_header(std::string_view title, std::size_t models) {
    return std::string(title) + " " + std::string(app_version()) + " self-test: " + std::to_string(models) +
           " models\n";
}

std::string selftest_table(const SelftestRecords& records, std::span<const std::string_view> model_ids,
                           SelftestTotals& totals) {
    using selftest_report_impl::printed;
    using selftest_report_impl::wide;
    std::string out = printed("%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
    for (const auto& [index, record] : records) {
        // A record whose index lies beyond model_ids gets an empty name rather than an error.
        const std::string id = index < model_ids.size() ? std::string(model_ids[index]) : std::string();
        out += printed("%-26s %5llu %7llu %8llu %8llu %9.0f\n", id.c_str(), wide(record.capabilities),
                       wide(record.solved), wide(record.figures), wide(record.explained), record.total_ms);
        // Sums are added onto whatever totals already holds, so the caller passes a fresh one.
        totals.capabilities += record.capabilities;
        totals.solved += record.solved;
        totals.figures += record.figures;
        totals.capabilities_with_figures += record.capabilities_with_figures;
        totals.explained += record.explained;
        auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        append(totals.not_answered, record.not_answered);
        append(totals.crashed, record.crashed);
        append(totals.figures_not_drawn, record.figures_not_drawn);
        // The strict comparison keeps the earlier record on a tie; with ordered records, the model
        // with the lower index wins.
        if (record.slowest_ms > totals.slowest_ms) {
            totals.slowest_ms = record.slowest_ms;
            totals.slowest_name = record.slowest_name;
        }
    }
    selftest_report_impl::list_lines(out, "not answered", totals.not_answered,
                                     selftest_report_impl::listed_not_answered);
    selftest_report_impl::list_lines(out, "crashed", totals.crashed, totals.crashed.size());
    selftest_report_impl::list_lines(out, "figure not drawn", totals.figures_not_drawn,
                                     selftest_report_impl::listed_figures_not_drawn);
    return out;
}

std::string ask_line(const AskCheck& check) {
    using selftest_report_impl::percent;
    using selftest_report_impl::wide;
    return selftest_report_impl::printed(
        "ASK example_questions=%llu read_as_own_capability=%llu (%.1f%%) own_in_top6=%llu (%.1f%%)\n",
        wide(check.example_questions), wide(check.read_as_own), percent(check.read_as_own, check.example_questions),
        wide(check.own_in_top6), percent(check.own_in_top6, check.example_questions));
}

std::string math_lines(const MathCheck& check) {
    using selftest_report_impl::wide;
    std::string out;
    selftest_report_impl::list_lines(out, "formula not typeset", check.failures,
                                     selftest_report_impl::listed_formula_failures);
    out += selftest_report_impl::printed(
        "MATH formulas=%llu typeset=%llu (%.2f%%) shown_as_text=%llu conditions=%llu "
        "conditions_with_typeset_math=%llu failed=%llu\n",
        wide(check.formulas), wide(check.typeset), selftest_report_impl::percent(check.typeset, check.formulas),
        wide(check.formulas - check.typeset), wide(check.conditions), wide(check.conditions_typeset),
        wide(check.failures.size()));
    return out;
}

bool selftest_passed(const SelftestTotals& totals, const MathCheck& math) {
    // Missing and crashed capabilities never raise solved, so solved equal to capabilities rules
    // out any not-answered line. The ask check plays no part in the verdict.
    return totals.solved == totals.capabilities && totals.crashed.empty() && totals.figures_not_drawn.empty() &&
           math.failures.empty();
}

std::string summary_line(std::size_t models, const SelftestTotals& totals, double seconds, unsigned threads,
                         bool passed) {
    using selftest_report_impl::wide;
    return selftest_report_impl::printed(
        "SUMMARY models=%zu capabilities=%llu solved=%llu not_answered=%zu crashed=%zu figures=%llu "
        "(capabilities with figures %llu) figures_not_drawn=%zu explained=%llu slowest=%.0fms (%s) total=%.1fs "
        "threads=%u => %s\n",
        models, wide(totals.capabilities), wide(totals.solved), totals.not_answered.size(), totals.crashed.size(),
        wide(totals.figures), wide(totals.capabilities_with_figures), totals.figures_not_drawn.size(),
        wide(totals.explained), totals.slowest_ms, totals.slowest_name.c_str(), seconds, threads,
        passed ? "PASS" : "FAIL");
}

}  // namespace desktop
