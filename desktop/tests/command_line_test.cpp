// Reading the command line: which console mode wins, which argument each
// option takes, and arguments that are not UTF-8.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace command_line_test {
namespace {

using desktop::ConsoleMode;
using Args = std::vector<std::string>;
using Opt = std::optional<std::string>;

struct Case {
    Args args;
    ConsoleMode mode;
    Opt open, theme, ask;
};

TEST(CommandLine, ModesAndOptions) {
    const Case cases[] = {
        {{}, ConsoleMode::None, {}, {}, {}},
        {{"-V"}, ConsoleMode::Version, {}, {}, {}},
        {{"--version"}, ConsoleMode::Version, {}, {}, {}},
        {{"-v", "--Version", "--HELP"}, ConsoleMode::None, {}, {}, {}},
        {{"--help", "--version"}, ConsoleMode::Version, {}, {}, {}},
        {{"--selftest", "-h"}, ConsoleMode::Help, {}, {}, {}},
        {{"--selftest", "--version"}, ConsoleMode::Version, {}, {}, {}},
        {{"--ask", "q", "--selftest"}, ConsoleMode::Selftest, {}, {}, {}},
        {{"--open", "orbista/ml_adam_step"}, ConsoleMode::None, "orbista/ml_adam_step", {}, {}},
        {{"x", "--open"}, ConsoleMode::None, {}, {}, {}},
        {{"--ask", "--open", "x"}, ConsoleMode::None, "x", {}, "--open"},
        {{"--theme", "dark", "--theme", "light"}, ConsoleMode::None, {}, "dark", {}},
        {{"--theme", "DARK"}, ConsoleMode::None, {}, "DARK", {}},
        {{"--ask", ""}, ConsoleMode::None, {}, {}, ""},
        {{"--ask", "  spaced  ", "--open", "a/b", "--other"}, ConsoleMode::None, "a/b", {}, "  spaced  "},
        // An option's value is taken whatever it looks like, even a mode's
        // name after the modes were looked for.
        {{"--open", "-x"}, ConsoleMode::None, "-x", {}, {}},
    };
    for (const Case& c : cases) {
        const desktop::CommandLine line = desktop::read_command_line(c.args);
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "]";
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.options.open, c.open) << shown;
        EXPECT_EQ(line.options.theme, c.theme) << shown;
        EXPECT_EQ(line.options.ask, c.ask) << shown;
    }
}

TEST(CommandLine, ArgumentsBecomeValidUtf8) {
    const char* argv[] = {"/path/to/program", "--ask", "caf\xc3\xa9 \xff\xfe end", "\xe2\x82", nullptr};
    const std::vector<std::string> texts = desktop::argument_texts(4, argv);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "--ask");
    EXPECT_EQ(texts[1], "caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd end");
    // A truncated sequence: each byte that starts no well-formed sequence
    // reads as one replacement character.
    EXPECT_EQ(texts[2], "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace command_line_test
