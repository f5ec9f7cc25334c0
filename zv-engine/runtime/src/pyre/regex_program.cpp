// The PCRE2 side: compiling programs with UTF and Unicode properties, and
// running them interpreted under the backtracking limits.
#include "match_runner.hpp"

#include <zv/pyre/compiled_pattern.hpp>
#include <zv/unicode/unicode.hpp>

#include <pcre2.h>

#include <string>
#include <utility>

namespace zv {
namespace regex_program {

std::string engine_message(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// Built once and only read afterwards, so every thread may use them.
pcre2_compile_context* compile_context() {
    static pcre2_compile_context* const context = [] {
        pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
        if (c) pcre2_set_newline(c, PCRE2_NEWLINE_LF);
        return c;
    }();
    return context;
}

pcre2_match_context* match_context() {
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

std::uint32_t anchoring_options(ProgramAnchoring anchoring) {
    switch (anchoring) {
        case ProgramAnchoring::Unanchored: return 0;
        case ProgramAnchoring::Start: return PCRE2_ANCHORED;
        case ProgramAnchoring::StartAndEnd: return PCRE2_ANCHORED | PCRE2_ENDANCHORED;
        case ProgramAnchoring::End: return PCRE2_ENDANCHORED;
    }
    return 0;
}

RuntimeError match_failure(int code) {
    switch (code) {
        case PCRE2_ERROR_MATCHLIMIT: return regex_error(kBacktrackLimitDescription);
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT: return regex_error(kStackLimitDescription);
        default: return regex_error("Error executing regex: " + engine_message(code));
    }
}

}  // namespace regex_program

RuntimeError regex_error(std::string_view detail) {
    return RuntimeError{ErrorKind::Other, "re.error: " + std::string(detail)};
}

RegexProgram::RegexProgram(RegexProgram&& other) noexcept
    : code_(std::exchange(other.code_, nullptr)), anchoring_(other.anchoring_) {}

RegexProgram& RegexProgram::operator=(RegexProgram&& other) noexcept {
    if (this != &other) {
        pcre2_code_free(code_);
        code_ = std::exchange(other.code_, nullptr);
        anchoring_ = other.anchoring_;
    }
    return *this;
}

RegexProgram::~RegexProgram() { pcre2_code_free(code_); }

Result<RegexProgram> compile_program(std::string_view translated, ProgramAnchoring anchoring) {
    // The anchors are options rather than wrapping text, so that a trailing
    // verbose-mode comment cannot swallow a closing parenthesis.
    const std::uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | regex_program::anchoring_options(anchoring);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    const char* text = translated.data() ? translated.data() : "";
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), translated.size(), options, &error_code,
                                     &error_offset, regex_program::compile_context());
    if (!code) return Failure(regex_error(regex_program::engine_message(error_code)));
    return RegexProgram(code, anchoring);
}

namespace match_runner {

MatchRunner::MatchRunner(const RegexProgram& program)
    : program_(program),
      data_(program.code() ? pcre2_match_data_create_from_pattern(program.code(), nullptr) : nullptr) {}

MatchRunner::~MatchRunner() { pcre2_match_data_free(static_cast<pcre2_match_data*>(data_)); }

Result<std::optional<EngineMatch>> MatchRunner::run(std::string_view haystack, std::size_t start, bool anchored) {
    auto* data = static_cast<pcre2_match_data*>(data_);
    if (!data || !program_.code()) return Failure(regex_program::match_failure(PCRE2_ERROR_NOMEMORY));
    const char* subject = haystack.data() ? haystack.data() : "";
    const int rc = pcre2_match(program_.code(), reinterpret_cast<PCRE2_SPTR>(subject), haystack.size(), start,
                               anchored ? PCRE2_ANCHORED : 0, data, regex_program::match_context());
    if (rc == PCRE2_ERROR_NOMATCH) return std::optional<EngineMatch>();
    if (rc < 0) return Failure(regex_program::match_failure(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    EngineMatch found;
    found.groups.resize(pairs);
    // Groups past the last one that took part are left unset by the engine.
    for (std::uint32_t g = 0; g < pairs; ++g) {
        const PCRE2_SIZE s = ovector[2 * g];
        const PCRE2_SIZE e = ovector[2 * g + 1];
        if (static_cast<int>(g) < rc && s != PCRE2_UNSET && e != PCRE2_UNSET) found.groups[g] = {true, s, e};
    }
    return std::optional<EngineMatch>(std::move(found));
}

std::size_t next_char_offset(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return offset + 1;
    return offset + unicode::decode_at(text, offset).length;
}

}  // namespace match_runner

Result<std::optional<EngineMatch>> program_captures(const RegexProgram& program, std::string_view haystack,
                                                    std::size_t start, bool anchored) {
    match_runner::MatchRunner runner(program);
    return runner.run(haystack, start, anchored);
}

}  // namespace zv
