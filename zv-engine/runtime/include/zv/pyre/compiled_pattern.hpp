// Compiled regular expressions with Python's pattern syntax, run by PCRE2
// (UTF, Unicode properties, interpreted), and the per-thread pattern cache.
//
// Failures of every regular-expression operation are Other errors whose
// message begins "re.error: ".
#pragma once

#include <zv/py/payload.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// PCRE2's compiled-code type (8-bit code units), kept out of this header.
struct pcre2_real_code_8;

namespace zv {

// Per match attempt: backtracking steps, and entries of the backtracking stack.
inline constexpr std::uint32_t kRegexBacktrackLimit = 1'000'000;
// Per call (a search, or all the attempts of one findall, split or sub): the
// backtracking steps beyond the first kRegexUncountedSteps of each start
// position. Without it a catastrophic pattern that stays under the attempt
// limit would cost the subject's length times that limit.
inline constexpr std::uint64_t kRegexCallBacktrackLimit = 10ull * kRegexBacktrackLimit;
// Steps a start position may take without being counted: work in proportion
// to the subject, which every scan costs anyway.
inline constexpr std::uint32_t kRegexUncountedSteps = 100;
// Per call, the processor time it may take (measured on its thread): the
// limit, and more per byte of the subject for the linear work of a long one.
// The step counts do not bound the time: the engine scans repeats it has
// made possessive, look-aheads and back-references without counting a step,
// so one step can cost a pass over the whole subject.
inline constexpr std::chrono::milliseconds kRegexCallTimeLimit{40};
inline constexpr std::chrono::nanoseconds kRegexCallTimePerByte{500};
inline constexpr std::uint32_t kRegexStackLimit = 1'000'000;
// The memory the backtracking stack may take in one attempt (KiB). Its frames
// grow with the number of groups, so the entry count alone does not bound it.
// Growing the stack copies it into fresh memory in one piece that no item
// reports, so its largest growth must fit well within the call's time: a
// stack this deep fails at once instead of at the end of the time.
inline constexpr std::uint32_t kRegexStackMemoryLimitKiB = 4 * 1024;

inline constexpr std::string_view kBacktrackLimitDescription =
    "Error executing regex: Max limit for backtracking count exceeded";
inline constexpr std::string_view kStackLimitDescription =
    "Error executing regex: Max stack size exceeded for backtracking";

// Other "re.error: {detail}".
RuntimeError regex_error(std::string_view detail);

// Where a program's matches may begin and end.
enum class ProgramAnchoring : std::uint8_t {
    Unanchored,   // search: anywhere
    Start,        // match: only at the start offset
    StartAndEnd,  // fullmatch: from the start offset to the end of the haystack
    End,          // only matches that end at the end of the haystack
};

// One group of a match: whether it took part, and its byte span.
struct GroupSpan {
    bool matched = false;
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const GroupSpan&, const GroupSpan&) = default;
};

// One result of the engine: spans of groups 0 to group_count, byte offsets
// into the whole subject.
struct EngineMatch {
    std::vector<GroupSpan> groups;
};

struct GroupName {
    std::string name;
    std::size_t number = 0;

    friend bool operator==(const GroupName&, const GroupName&) = default;
};

// One compiled engine program (move-only owner of the PCRE2 code).
class RegexProgram {
public:
    RegexProgram() = default;
    // `code` accepts any subject (ill-formed UTF-8 never matches); `valid_code`,
    // when given, is the same pattern for subjects known to be valid UTF-8,
    // which the engine then need not check again at every attempt.
    RegexProgram(pcre2_real_code_8* code, ProgramAnchoring anchoring, bool asserts_start_point = false,
                 pcre2_real_code_8* valid_code = nullptr) noexcept
        : code_(code), valid_code_(valid_code), anchoring_(anchoring), asserts_start_point_(asserts_start_point) {}
    RegexProgram(RegexProgram&& other) noexcept;
    RegexProgram& operator=(RegexProgram&& other) noexcept;
    RegexProgram(const RegexProgram&) = delete;
    RegexProgram& operator=(const RegexProgram&) = delete;
    ~RegexProgram();

    pcre2_real_code_8* code() const noexcept { return code_; }
    pcre2_real_code_8* valid_code() const noexcept { return valid_code_; }
    ProgramAnchoring anchoring() const noexcept { return anchoring_; }
    // Whether the pattern may hold \G (true only where a search starts): such
    // a program is never tried position by position from a later start.
    bool asserts_start_point() const noexcept { return asserts_start_point_; }

private:
    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_code_8* valid_code_ = nullptr;
    ProgramAnchoring anchoring_ = ProgramAnchoring::Unanchored;
    bool asserts_start_point_ = false;
};

// Compiles one program from an already translated text; a refusal is
// "re.error: " followed by the engine's description.
Result<RegexProgram> compile_program(std::string_view translated, ProgramAnchoring anchoring);

// The leftmost match of `program` in `haystack` that starts at or after
// `start` (exactly at `start` when `anchored`); nullopt for no match. The
// haystack is the subject cut where the search window ends, so look-behind
// sees the text before `start` and "\z" matches at the cut.
Result<std::optional<EngineMatch>> program_captures(const RegexProgram& program, std::string_view haystack,
                                                    std::size_t start, bool anchored = false);

// A pattern compiled once per thread; immutable and shared.
struct CompiledPattern final : Payload {
    RegexProgram search_program;
    RegexProgram match_program;
    RegexProgram fullmatch_program;
    RegexProgram tail_program;
    std::string text;                     // as the caller passed it
    std::vector<GroupName> group_names;   // increasing group number
    std::size_t group_count = 0;          // not counting group 0
};

// Python's pattern syntax rewritten for the engine; "re.error: bad escape
// (end of pattern)" for a trailing backslash.
Result<std::string> translate_pattern(std::string_view text);

// The distinct pattern texts a thread keeps compiled; the oldest is dropped
// to make room for a new one (as Python's re does).
inline constexpr std::size_t kPatternCacheCapacity = 512;

// The cached or newly compiled pattern of the calling thread.
Result<Ref<CompiledPattern>> compile_pattern(std::string_view text);

// The number of patterns cached on the calling thread.
std::size_t thread_pattern_cache_size();

// A Pattern value sharing the compiled pattern.
RuntimeValue pattern_value(const Ref<CompiledPattern>& pattern);
// The compiled pattern of a Pattern value.
const CompiledPattern& pattern_of(const RuntimeValue& value);

// "re.compile('...')".
std::string pattern_repr(const CompiledPattern& pattern);

}  // namespace zv
