// Reading the command line: the console modes (version, usage, self-test) and
// the window's start options.
#pragma once

#include "core/app_start.hpp"

#include <span>
#include <string>
#include <vector>

namespace desktop {

enum class ConsoleMode { None, Version, Help, Selftest };

struct CommandLine {
    ConsoleMode mode = ConsoleMode::None;
    StartOptions options;  // read only when mode is None
};

// The arguments after the program's own path. Each mode is looked for over
// all arguments before the next: version ("--version", "-V") wins over help
// ("--help", "-h"), both over "--selftest". Otherwise "--open", "--theme"
// and "--ask" each take the argument after their first occurrence, whatever
// it looks like; anything else is ignored.
CommandLine read_command_line(std::span<const std::string> arguments);

// The process's arguments after its path, as UTF-8 texts: a byte that does
// not start a well-formed sequence becomes U+FFFD, so that every text the
// window shows or the reader reads is valid.
std::vector<std::string> argument_texts(int argc, const char* const* argv);

}  // namespace desktop
