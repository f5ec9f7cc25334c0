#include "core/version.hpp"

#include <gtest/gtest.h>

namespace version_test {

TEST(VersionLine, NamesProgramVersionAndModel) {
    EXPECT_EQ(desktop::version_line(), "ZEVRIK Orbista 1.2.0 (model orbista)");
}

}  // namespace version_test
