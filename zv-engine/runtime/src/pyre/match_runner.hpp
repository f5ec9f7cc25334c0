// Runs one engine program repeatedly over a haystack, reusing one block of
// match data (the loops of findall, split and collect_matches call it often),
// and walks successive matches one at a time, so that split never holds
// every match of a long subject at once. Substitution collects them all
// first: its replacements may call back into procedure code, which must not
// run before the whole subject is known to match without an engine failure.
#pragma once

#include <zv/pyre/compiled_pattern.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv::match_runner {

class MatchRunner {
public:
    explicit MatchRunner(const RegexProgram& program);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    // The leftmost match starting at or after `start` (exactly at `start`
    // when `anchored`), nullopt for none, or the engine's failure.
    Result<std::optional<EngineMatch>> run(std::string_view haystack, std::size_t start, bool anchored = false);

private:
    const RegexProgram& program_;
    void* data_;  // pcre2_match_data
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
