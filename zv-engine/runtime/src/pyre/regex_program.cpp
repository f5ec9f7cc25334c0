// The PCRE2 side of compiling: programs with UTF and Unicode properties, and
// the engine's own texts for its error codes.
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

std::uint32_t anchoring_options(ProgramAnchoring anchoring) {
    switch (anchoring) {
        case ProgramAnchoring::Unanchored: return 0;
        case ProgramAnchoring::Start: return PCRE2_ANCHORED;
        case ProgramAnchoring::StartAndEnd: return PCRE2_ANCHORED | PCRE2_ENDANCHORED;
        case ProgramAnchoring::End: return PCRE2_ENDANCHORED;
    }
    return 0;
}

// Whether the text holds the escape \G anywhere (also inside \Q...\E, which
// only costs that program the position-by-position retry).
bool mentions_start_point(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') continue;
        if (text[i + 1] == 'G') return true;
        ++i;
    }
    return false;
}

}  // namespace regex_program

RuntimeError regex_error(std::string_view detail) {
    return RuntimeError{ErrorKind::Other, "re.error: " + std::string(detail)};
}

RegexProgram::RegexProgram(RegexProgram&& other) noexcept
    : code_(std::exchange(other.code_, nullptr)),
      valid_code_(std::exchange(other.valid_code_, nullptr)),
      anchoring_(other.anchoring_),
      asserts_start_point_(other.asserts_start_point_) {}

RegexProgram& RegexProgram::operator=(RegexProgram&& other) noexcept {
    if (this != &other) {
        pcre2_code_free(code_);
        pcre2_code_free(valid_code_);
        code_ = std::exchange(other.code_, nullptr);
        valid_code_ = std::exchange(other.valid_code_, nullptr);
        anchoring_ = other.anchoring_;
        asserts_start_point_ = other.asserts_start_point_;
    }
    return *this;
}

RegexProgram::~RegexProgram() {
    pcre2_code_free(code_);
    pcre2_code_free(valid_code_);
}

Result<RegexProgram> compile_program(std::string_view translated, ProgramAnchoring anchoring) {
    // The anchors are options rather than wrapping text, so that a trailing
    // verbose-mode comment cannot swallow a closing parenthesis.
    // Every item reports to the runner before it runs, so that the time of
    // a call is measured while the engine works (see regex_work_meter.hpp).
    const std::uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_AUTO_CALLOUT | regex_program::anchoring_options(anchoring);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    const auto* text = reinterpret_cast<PCRE2_SPTR>(translated.data() ? translated.data() : "");
    pcre2_code* code = pcre2_compile(text, translated.size(), options | PCRE2_MATCH_INVALID_UTF, &error_code,
                                     &error_offset, regex_program::compile_context());
    if (!code) return Failure(regex_error(regex_program::engine_message(error_code)));
    // Matching with the invalid-UTF option checks the subject from the start
    // offset to its end at every attempt; a valid subject is checked once and
    // matched with this second program instead.
    pcre2_code* valid_code =
        pcre2_compile(text, translated.size(), options, &error_code, &error_offset, regex_program::compile_context());
    return RegexProgram(code, anchoring, regex_program::mentions_start_point(translated), valid_code);
}

Result<std::optional<EngineMatch>> program_captures(const RegexProgram& program, std::string_view haystack,
                                                    std::size_t start, bool anchored) {
    match_runner::MatchRunner runner(program);
    return runner.run(haystack, start, anchored);
}

}  // namespace zv
