// Running one program over a haystack under the backtracking limits. An
// attempt first runs with a small step limit per start position, which
// ordinary patterns never reach; only the position that needs more is tried
// again on its own, with growing limits counted against the budget of the
// whole call, so a pattern that backtracks heavily at every position fails
// once the call has spent its budget instead of running for subject length
// times the attempt limit. Steps alone do not bound the time: the work meter
// does, from the engine's report at every item of the pattern.
#include "match_runner.hpp"

#include <zv/base/thread_cpu_time.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/unicode/unicode.hpp>

#include <pcre2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace zv::match_runner {

namespace runner_limits {

// The depth and memory limits, set once; each runner copies them and sets its
// own step limit before every attempt.
pcre2_match_context* base_context() {
    static pcre2_match_context* const context = [] {
        pcre2_match_context* c = pcre2_match_context_create(nullptr);
        if (c) {
            pcre2_set_match_limit(c, kRegexBacktrackLimit);
            pcre2_set_depth_limit(c, kRegexStackLimit);
            pcre2_set_heap_limit(c, kRegexStackMemoryLimitKiB);
        }
        return c;
    }();
    return context;
}

RuntimeError match_failure(int code) {
    switch (code) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_CALLOUT: return regex_error(kBacktrackLimitDescription);
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT: return regex_error(kStackLimitDescription);
        default: return regex_error("Error executing regex: " + regex_program::engine_message(code));
    }
}

// The engine's report before every item of the pattern. Only this refuses
// a callout, so the engine's callout error always means the time ran out.
// The first report of each try says where the try begins: in a subject that
// is not valid UTF-8 the engine matches stretch by stretch between the
// ill-formed bytes, and takes an anchored attempt that fails in one stretch,
// or that starts at an ill-formed byte, on to the beginning of the next.
// Such a try is no match of an attempt anchored elsewhere.
int on_report(pcre2_callout_block* block, void* data) {
    const auto* reports = static_cast<const ItemReports*>(data);
    if ((block->callout_flags & PCRE2_CALLOUT_STARTMATCH) != 0 && reports->pinned_start &&
        block->start_match != *reports->pinned_start) {
        return PCRE2_ERROR_NOMATCH;
    }
    return reports->meter->charge_report(block->current_position) ? 0 : PCRE2_ERROR_CALLOUT;
}

// Blocks from this size on are the engine's backtracking frames growing.
constexpr PCRE2_SIZE kFramesBlockSize = 64 * 1024;
constexpr std::size_t kPageStride = 4096;

// The engine's memory. Growing its frames copies them, work that no item
// reports, so a block is charged by its size; and its pages are faulted in
// here, on the meter's excluded time: the stack's memory limit bounds that
// work, and a loaded machine can make it many times slower than the rest.
// Once the time has run out the engine gets no more.
void* charged_allocation(PCRE2_SIZE size, void* meter_data) {
    auto* meter = static_cast<regex_work_meter::WorkMeter*>(meter_data);
    if (!meter->charge(size)) return nullptr;
    if (size < kFramesBlockSize) return std::malloc(size);
    const std::chrono::nanoseconds before = thread_cpu_time();
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block) {
        for (std::size_t at = 0; at < size; at += kPageStride) block[at] = 0;
    }
    meter->exclude(thread_cpu_time() - before);
    return block;
}

void release(void* block, void*) { std::free(block); }

bool starts_anchored(ProgramAnchoring anchoring) {
    return anchoring == ProgramAnchoring::Start || anchoring == ProgramAnchoring::StartAndEnd;
}

bool ends_anchored(ProgramAnchoring anchoring) {
    return anchoring == ProgramAnchoring::End || anchoring == ProgramAnchoring::StartAndEnd;
}

}  // namespace runner_limits

MatchRunner::MatchRunner(const RegexProgram& program)
    : program_(program),
      memory_(pcre2_general_context_create(&runner_limits::charged_allocation, &runner_limits::release, &meter_)),
      data_(program.code() && memory_
                ? pcre2_match_data_create_from_pattern(program.code(), static_cast<pcre2_general_context*>(memory_))
                : nullptr),
      context_(runner_limits::base_context() ? pcre2_match_context_copy(runner_limits::base_context()) : nullptr) {
    // The runner is neither copied nor moved, so the meter and the reports
    // stay where the engine is told to find them.
    if (context_) pcre2_set_callout(static_cast<pcre2_match_context*>(context_), &runner_limits::on_report, &reports_);
}

MatchRunner::~MatchRunner() {
    pcre2_match_data_free(static_cast<pcre2_match_data*>(data_));
    pcre2_general_context_free(static_cast<pcre2_general_context*>(memory_));
    pcre2_match_context_free(static_cast<pcre2_match_context*>(context_));
}

int MatchRunner::attempt(std::string_view haystack, std::size_t start, std::uint32_t options,
                         std::uint32_t step_limit) {
    const bool valid = program_.valid_code() != nullptr && haystack_valid(haystack);
    // The engine checks an ill-formed subject from the start offset on at
    // every attempt.
    const std::uint64_t checked_bytes = valid ? 0 : haystack.size() - std::min(start, haystack.size());
    meter_.begin_attempt(haystack.size(), start);
    if (!meter_.charge(regex_work_meter::kAttemptUnits + checked_bytes)) return PCRE2_ERROR_CALLOUT;
    auto* context = static_cast<pcre2_match_context*>(context_);
    pcre2_set_match_limit(context, step_limit);
    reports_.pinned_start = (options & PCRE2_ANCHORED) != 0 || runner_limits::starts_anchored(program_.anchoring())
                                ? std::optional<std::size_t>(start)
                                : std::nullopt;
    const char* subject = haystack.data() ? haystack.data() : "";
    const auto* code = valid ? program_.valid_code() : program_.code();
    if (valid) options |= PCRE2_NO_UTF_CHECK;
    const int code_of_attempt = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), haystack.size(), start,
                                            options, static_cast<pcre2_match_data*>(data_), context);
    // Memory refused for want of time reads as the time running out.
    return meter_.exhausted() ? PCRE2_ERROR_CALLOUT : code_of_attempt;
}

Result<int> MatchRunner::counted_attempt(std::string_view haystack, std::size_t position) {
    std::uint64_t limit = std::uint64_t{kRegexUncountedSteps} * 4;
    while (true) {
        const std::uint64_t remaining = kRegexCallBacktrackLimit - counted_steps_;
        const auto allowed = static_cast<std::uint32_t>(std::min({limit, std::uint64_t{kRegexBacktrackLimit}, remaining}));
        if (allowed == 0) return Failure(runner_limits::match_failure(PCRE2_ERROR_MATCHLIMIT));
        const int code = attempt(haystack, position, PCRE2_ANCHORED, allowed);
        // What the attempt spent is not reported: its limit bounds it.
        counted_steps_ += allowed;
        if (code != PCRE2_ERROR_MATCHLIMIT) return code;
        if (allowed == kRegexBacktrackLimit || allowed == remaining) {
            return Failure(runner_limits::match_failure(PCRE2_ERROR_MATCHLIMIT));
        }
        limit *= 4;
    }
}

bool MatchRunner::haystack_valid(std::string_view haystack) {
    if (haystack.data() != checked_haystack_.data() || haystack.size() != checked_haystack_.size()) {
        checked_haystack_ = haystack;
        haystack_valid_ = unicode::is_valid_utf8(haystack);
    }
    return haystack_valid_;
}

Result<std::optional<EngineMatch>> MatchRunner::outcome(int code) const {
    if (code == PCRE2_ERROR_NOMATCH) return std::optional<EngineMatch>();
    if (code < 0) return Failure(runner_limits::match_failure(code));
    auto* data = static_cast<pcre2_match_data*>(data_);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    EngineMatch found;
    found.groups.resize(pairs);
    // Groups past the last one that took part are left unset by the engine.
    for (std::uint32_t g = 0; g < pairs; ++g) {
        const PCRE2_SIZE s = ovector[2 * g];
        const PCRE2_SIZE e = ovector[2 * g + 1];
        if (static_cast<int>(g) < code && s != PCRE2_UNSET && e != PCRE2_UNSET) found.groups[g] = {true, s, e};
    }
    return std::optional<EngineMatch>(std::move(found));
}

Result<std::optional<EngineMatch>> MatchRunner::run(std::string_view haystack, std::size_t start, bool anchored) {
    if (!data_ || !context_ || !program_.code()) return Failure(runner_limits::match_failure(PCRE2_ERROR_NOMEMORY));
    const bool one_position = anchored || runner_limits::starts_anchored(program_.anchoring());
    // Nothing matches an ill-formed byte, and the engine takes the end of the
    // stretch before one for the end of the haystack: a match that must run
    // from `start` to the end cannot pass one.
    if (one_position && runner_limits::ends_anchored(program_.anchoring()) && !haystack_valid(haystack) &&
        !unicode::is_valid_utf8(haystack.substr(std::min(start, haystack.size())))) {
        return std::optional<EngineMatch>();
    }
    // \G holds only at the start offset, which the retry of one position
    // would move: such a pattern keeps one attempt with the attempt limit.
    if (program_.asserts_start_point() && !one_position) {
        return outcome(attempt(haystack, start, 0, kRegexBacktrackLimit));
    }
    std::size_t from = start;
    while (true) {
        // Every position from `from` on, each within the uncounted steps.
        const int code = attempt(haystack, from, one_position ? PCRE2_ANCHORED : 0, kRegexUncountedSteps);
        if (code != PCRE2_ERROR_MATCHLIMIT) return outcome(code);
        // Some position needs more: the positions before it cannot match, so
        // walk to it one position at a time and give it counted steps.
        std::size_t position = from;
        while (true) {
            int at_position = attempt(haystack, position, PCRE2_ANCHORED, kRegexUncountedSteps);
            const bool counted = at_position == PCRE2_ERROR_MATCHLIMIT;
            if (counted) at_position = TRY(counted_attempt(haystack, position));
            if (at_position != PCRE2_ERROR_NOMATCH || one_position) return outcome(at_position);
            position = next_char_offset(haystack, position);
            if (position > haystack.size()) return std::optional<EngineMatch>();
            if (counted) break;
        }
        from = position;
    }
}

std::size_t next_char_offset(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return offset + 1;
    return offset + unicode::decode_at(text, offset).length;
}

}  // namespace zv::match_runner
