// The rewriting steps of the expression reader: characters, brackets,
// powers of function names, implicit multiplication.
#include <zv/symparse/expression_reader.hpp>

#include <zv/base/text_lists.hpp>
#include <zv/pyre/regex.hpp>

#include <array>
#include <string>
#include <vector>

namespace zv {

namespace expression_reader_rewrite {

// At most this many sin**2(...) forms are rewritten in one text, and any after the fourth are left
// as written for the later steps.
constexpr int kFunctionPowerRewrites = 4;

// Longest first, so that the alternation tries arcsin before sin.
constexpr std::array<std::string_view, 19> kPowerFunctionNames = {
    "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "sqrt",
    "sin",    "cos",    "tan",    "sec",  "csc",  "cot",  "exp",  "log",  "ln"};

// Names written with a "*" before a following "(" (x(...) is a product).
constexpr std::array<std::string_view, 6> kImplicitFactorNames = {"x", "y", "z", "t", "e", "pi"};

// Function names a letter run is left alone for.
constexpr std::array<std::string_view, 19> kFunctionNames = {
    "ln",   "sin",  "cos",  "tan",  "sec",  "csc",  "cot",  "exp",    "log",   "sinh",
    "cosh", "tanh", "asin", "acos", "atan", "sqrt", "arcsin", "arccos", "arctan"};

// Exact, case-sensitive comparison against each entry in turn.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view text) {
    for (const auto n : names)
        if (n == text) return true;
    return false;
}

// Copies the text between non-overlapping occurrences of `from`, scanning left to right, so
// replace_all("a^b^c", "^", "**") gives "a**b**c". The search resumes after each replaced
// occurrence, so a `to` that contains `from` is not replaced again.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(from, start);
        if (at == std::string::npos) break;
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

// The pairs are applied one after another, each over the whole text, so "x²" becomes "x**2" and
// "2·x" becomes "2*x". Every brace and square bracket then becomes a round one, which can be done
// byte by byte because these ASCII bytes never occur inside a multi-byte UTF-8 character.
std::string replace_characters(std::string text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kReplacements{{
        {"^", "**"},
        {"\u2212", "-"},
        {"\u00b7", "*"},
        {"\u00d7", "*"},
        {"\u03c0", "pi"},
        {"\u00b2", "**2"},
        {"\u00b3", "**3"},
        {"\u03b8", "theta"},
    }};
    for (const auto& [from, to] : kReplacements) text = replace_all(std::move(text), from, to);
    for (char& c : text) {
        if (c == '{' || c == '[') c = '(';
        if (c == '}' || c == ']') c = ')';
    }
    return text;
}

// Group 1 captures the function name and group 2 the exponent digits, and the match ends just
// after the "(" that opens the argument.
std::string function_power_pattern() {
    std::vector<std::string> names(kPowerFunctionNames.begin(), kPowerFunctionNames.end());
    return "\\b(" + join_texts(names, "|") + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
}

// sin**2(x) as (sin(x))**2: one rewrite, or false when there is nothing (more) to do.
bool rewrite_one_function_power(std::string& text, const CompiledPattern& pattern) {
    const RuntimeValue subject = str_value(text);
    const Result<RuntimeValue> found = pattern_match(pattern, MatchMode::Search, subject);
    if (!found || !found->is(ValueKind::Match)) return false;
    const RegexMatch& match = regex_match_of(*found);
    const std::size_t s = match.spans[0].start;
    const std::size_t e = match.spans[0].end;
    const std::string name = text.substr(match.spans[1].start, match.spans[1].end - match.spans[1].start);
    const std::string digits = text.substr(match.spans[2].start, match.spans[2].end - match.spans[2].start);
    // The ")" that closes the "(" at e - 1.
    int depth = 0;
    // The scan starts on that "(" itself, so depth is 1 after the first step. For "sin**2(x+1)+y"
    // the scan stops at the ")" at index 10, and the text becomes "(sin(x+1))**2+y".
    std::size_t j = e - 1;
    for (; j < text.size(); ++j) {
        if (text[j] == '(') ++depth;
        if (text[j] == ')' && --depth == 0) break;
    }
    // An unclosed argument leaves the text unchanged, and the false return also stops the caller's
    // loop.
    if (j >= text.size()) return false;
    text = text.substr(0, s) + "(" + name + text.substr(e - 1, j - (e - 1) + 1) + ")**" + digits + text.substr(j + 1);
    return true;
}

std::string rewrite_function_powers(std::string text) {
    const Result<Ref<CompiledPattern>> pattern = compile_pattern(function_power_pattern());
    // If the pattern cannot be compiled, this step is skipped and the text passes on unchanged.
    if (!pattern) return text;
    for (int i = 0; i < kFunctionPowerRewrites; ++i) {
        if (!rewrite_one_function_power(text, **pattern)) break;
    }
    return text;
}

// The text written for one run of letters; `paren` tells whether "(" follows.
std::string letter_run(std::string_view run, bool paren) {
    const std::string star = paren ? "*" : "";
    if (listed(kImplicitFactorNames, run)) return std::string(run) + star;
    if (listed(kFunctionNames, run)) return std::string(run);
    if (run.find_first_not_of("xyzte") != std::string_view::npos) return std::string(run);
    std::string out;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0) out += '*';
        out += run[i];
    }
    return out + star;
}

std::string rewrite_letter_runs(const std::string& text) {
    const Result<Ref<CompiledPattern>> pattern = compile_pattern("[A-Za-z_]+");
    if (!pattern) return text;
    const Result<std::vector<EngineMatch>> runs = collect_matches(**pattern, text);
    if (!runs) return text;
    std::string out;
    std::size_t copied = 0;
    for (const EngineMatch& m : *runs) {
        const GroupSpan& span = m.groups[0];
        out.append(text, copied, span.start - copied);
        // Only a "(" directly after the run counts, so "x (y)" gets no star from this step.
        const bool paren = span.end < text.size() && text[span.end] == '(';
        out += letter_run(std::string_view(text).substr(span.start, span.end - span.start), paren);
        copied = span.end;
    }
    out.append(text, copied);
    return out;
}

}  // namespace expression_reader_rewrite

// Any failure, whether in compiling or in substituting, yields the input text unchanged.
std::string regex_replace_all(std::string_view pattern, std::string_view replacement, std::string_view text) {
    const Result<Ref<CompiledPattern>> compiled = compile_pattern(pattern);
    if (!compiled) return std::string(text);
    const Result<RuntimeValue> replaced = pattern_sub(**compiled, str_value(replacement), str_value(text));
    if (!replaced || !replaced->is(ValueKind::Str)) return std::string(text);
    return replaced->as_str();
}

// The order matters: brackets and "²" must already be plain "(" and "**2" when the function-power
// and letter-run steps look for them, and letter runs are split before the digit rule runs.
std::string rewrite_expression_text(std::string_view trimmed) {
    std::string text = expression_reader_rewrite::replace_characters(std::string(trimmed));
    text = expression_reader_rewrite::rewrite_function_powers(std::move(text));
    text = expression_reader_rewrite::rewrite_letter_runs(text);
    // A digit followed by a letter or "(" gets a "*" unless the letter starts an exponent. So
    // "3(x)" becomes "3*(x)" and "2e*x" becomes "2*e*x", while "1e5" stays one number because the
    // lookahead sees "e5".
    text = regex_replace_all("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
    // A ")" followed by a name, a digit or "(" gets a "*", so "(x+1)(x-1)" becomes "(x+1)*(x-1)".
    // The ")**2" written by the function-power step is left untouched.
    text = regex_replace_all("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);
    return text;
}

}  // namespace zv
