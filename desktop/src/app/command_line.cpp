/*
 * Turns the raw process arguments into valid UTF-8 texts and reads the console mode or the
 * window's start options from them; read_command_line works on what argument_texts returns.
 */
#include "app/command_line.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <optional>
#include <string_view>

namespace desktop {

namespace command_line {

// Only whole arguments equal to a or b count; a prefix or "--name=value" form never matches.
bool any_of(std::span<const std::string> arguments, std::string_view a, std::string_view b) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const std::string& argument) { return argument == a || argument == b; });
}

// Looks only at the first occurrence. Gives none when the option is absent or is the last
// argument.
std::optional<std::string> value_after(std::span<const std::string> arguments, std::string_view option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end() || found + 1 == arguments.end()) return std::nullopt;
    return *(found + 1);
}

// Valid text is copied unchanged. Otherwise each decoded code point is re-encoded, and the
// reserved slack allows for replacement characters that are longer than the bytes they replace.
std::string repaired_utf8(std::string_view bytes) {
    if (zv::unicode::is_valid_utf8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + 8);
    for (const char32_t cp : zv::unicode::code_points(bytes)) zv::unicode::append_utf8(text, cp);
    return text;
}

}  // namespace command_line

CommandLine read_command_line(std::span<const std::string> arguments) {
    CommandLine line;
    if (command_line::any_of(arguments, "--version", "-V")) {
        line.mode = ConsoleMode::Version;
    } else if (command_line::any_of(arguments, "--help", "-h")) {
        line.mode = ConsoleMode::Help;
    } else if (command_line::any_of(arguments, "--selftest", "--selftest")) {
        line.mode = ConsoleMode::Selftest;
    } else {
        // The start options are read only when no console mode was found.
        line.options.open = command_line::value_after(arguments, "--open");
        line.options.theme = command_line::value_after(arguments, "--theme");
        line.options.ask = command_line::value_after(arguments, "--ask");
    }
    return line;
}

std::vector<std::string> argument_texts(int argc, const char* const* argv) {
    std::vector<std::string> texts;
    // Starts at 1 to skip the program's path. A null entry becomes an empty text.
    for (int i = 1; i < argc; ++i) texts.push_back(command_line::repaired_utf8(argv[i] == nullptr ? "" : argv[i]));
    return texts;
}

}  // namespace desktop
