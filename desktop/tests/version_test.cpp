// The names the program shows: version and usage lines, window title and
// program name, and the title of a catalogue that lacks the built-in model.
#include "core/catalogue.hpp"
#include "core/version.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace version_test {

TEST(VersionLine, NamesProgramVersionAndModel) {
    EXPECT_EQ(desktop::version_line(), "ZEVRIK Orbista 1.2.0 (model orbista)");
    EXPECT_EQ(desktop::app_version(), "1.2.0");
}

TEST(ProgramNames, TitleNameAndUsage) {
    EXPECT_EQ(desktop::window_title(), "ZEVRIK Orbista");
    EXPECT_EQ(desktop::program_name(), "zevrik-orbista");
    EXPECT_EQ(desktop::usage_line(),
              "usage: zevrik-orbista [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | "
              "--selftest | --version");
}

TEST(ProgramNames, ACatalogueWithoutTheModelGivesTheBrandAlone) {
    EXPECT_EQ(desktop::window_title_for({}, "orbista"), "ZEVRIK");
    std::vector<zv::IndexModel> others(1);
    others[0].id = "other";
    others[0].display = "Other";
    EXPECT_EQ(desktop::window_title_for(others, "orbista"), "ZEVRIK");
    EXPECT_EQ(desktop::window_title_for(others, "other"), "ZEVRIK Other");
}

}  // namespace version_test
