// Checks of a failure's kind and message.
#pragma once

#include <zv/base/result.hpp>

#include <gtest/gtest.h>

#include <string>

namespace zv_test {

inline void expect_error(const zv::RuntimeError& error, zv::ErrorKind kind, const std::string& message = {}) {
    EXPECT_EQ(error.kind, kind) << zv::format_runtime_error(error);
    EXPECT_EQ(error.message, message);
}

}  // namespace zv_test
