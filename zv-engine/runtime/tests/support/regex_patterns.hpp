// The compiled pattern of a text for the regex tests; a pattern that does not
// compile fails the test and gives an empty reference.
#pragma once

#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <string>

namespace zv_test {

inline zv::Ref<zv::CompiledPattern> compiled(const std::string& text) {
    auto p = zv::compile_pattern(text);
    EXPECT_TRUE(p) << text << ": " << (p ? "" : p.error().message);
    return p ? *p : zv::Ref<zv::CompiledPattern>();
}

}  // namespace zv_test
