// Runs one engine program repeatedly over a haystack, reusing one block of
// match data (the loops of findall, split and collect_matches call it often),
// and walks successive matches one at a time, so that split never holds
// every match of a long subject at once. Substitution collects them all
// first: its replacements may call back into procedure code, which must not
// run before the whole subject is known to match without an engine failure.
#pragma once

#include "regex_work_meter.hpp"

#include <zv/pyre/compiled_pattern.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv::regex_program {

// The engine's own text for one of its error codes.
std::string engine_message(int code);

}  // namespace zv::regex_program

namespace zv::match_runner {

// What the engine reports to before every item of a pattern: the call's
// meter, and during an anchored attempt the one offset its try may begin at.
struct ItemReports {
    regex_work_meter::WorkMeter* meter = nullptr;
    std::optional<std::size_t> pinned_start;
};

class MatchRunner {
public:
    explicit MatchRunner(const RegexProgram& program);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    // The leftmost match starting at or after `start` (exactly at `start`
    // when `anchored`), nullopt for none, or the engine's failure. Every run
    // of one runner draws on the same call budgets (kRegexCallBacktrackLimit
    // and kRegexCallTimeLimit).
    Result<std::optional<EngineMatch>> run(std::string_view haystack, std::size_t start, bool anchored = false);

private:
    // The engine's return code for one attempt under a step limit per start
    // position.
    int attempt(std::string_view haystack, std::size_t start, std::uint32_t options, std::uint32_t step_limit);
    // The code of an anchored attempt at `position` that needs more than the
    // uncounted steps: limits growing fourfold up to the attempt limit, each
    // counted in full against the call budget; the backtracking failure when
    // either limit is reached.
    Result<int> counted_attempt(std::string_view haystack, std::size_t position);
    // The match, none, or the failure that a return code stands for.
    Result<std::optional<EngineMatch>> outcome(int code) const;
    // Whether the haystack is valid UTF-8 (checked once per haystack).
    bool haystack_valid(std::string_view haystack);

    const RegexProgram& program_;
    // The time of every attempt of this runner, one call's worth; first, as
    // the engine's memory reports to it.
    regex_work_meter::WorkMeter meter_;
    ItemReports reports_{&meter_, std::nullopt};
    void* memory_;   // pcre2_general_context: the engine's allocations, charged to the meter
    // The haystack last seen, and whether it is valid UTF-8 (checked once).
    std::string_view checked_haystack_;
    bool haystack_valid_ = false;
    void* data_;     // pcre2_match_data
    void* context_;  // pcre2_match_context: the limits of this runner's attempts
    std::uint64_t counted_steps_ = 0;
};

// The byte offset one character after `offset` (one byte at or past the end).
std::size_t next_char_offset(std::string_view text, std::size_t offset);

// Successive matches over a whole subject, one at a time: after an empty
// match the search moves one character on, and an empty match that ends where
// the previous match ended is skipped.
class SuccessiveMatches {
public:
    SuccessiveMatches(const RegexProgram& program, std::string_view subject) : runner_(program), subject_(subject) {}

    // The next match, nullopt at the end, or the engine's failure.
    Result<std::optional<EngineMatch>> next();

private:
    MatchRunner runner_;
    std::string_view subject_;
    std::size_t start_ = 0;
    std::optional<std::size_t> previous_end_;
};

// Calls use(match), which returns a Status, for each successive match of the
// pattern over the subject, or for the first `limit` of them when limit > 0.
// The matches after those are still searched for: a failure anywhere in the
// subject fails the call.
template <class Use>
Status for_each_successive_match(const CompiledPattern& pattern, std::string_view subject, std::int64_t limit,
                                 Use use) {
    SuccessiveMatches successive(pattern.search_program, subject);
    std::int64_t used = 0;
    while (std::optional<EngineMatch> found = TRY(successive.next())) {
        if (limit > 0 && used >= limit) continue;
        ++used;
        TRY_STATUS(use(*found));
    }
    return {};
}

}  // namespace zv::match_runner
