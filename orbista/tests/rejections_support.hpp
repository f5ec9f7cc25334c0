// Test support: checks of direct computation calls that the procedures must
// reject with a Value error and a given message, for inputs the engine's
// typed reading never lets through.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rejections {

// The rejection's message, or a note of what came back instead, so that a
// table compares messages with EXPECT_EQ.
inline std::string rejection_of(const zv::Result<zv::RuntimeValue>& result) {
    if (result) return "not rejected";
    if (result.error().kind != zv::ErrorKind::Value) return "not a rejection: " + zv::format_runtime_error(result.error());
    return result.error().message;
}

inline void expect_rejection(const zv::Result<zv::RuntimeValue>& result, const std::string& message) {
    ASSERT_FALSE(result.has_value()) << message << " / got " << zv::value_repr(*result);
    EXPECT_EQ(result.error().kind, zv::ErrorKind::Value) << message;
    EXPECT_EQ(result.error().message, message);
}

// One call of a table, named for the failure trace.
struct LabelledRejection {
    const char* label;
    zv::Result<zv::RuntimeValue> result;
    const char* message;
};

inline void expect_rejections(const std::vector<LabelledRejection>& cases) {
    for (const LabelledRejection& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.result.has_value()) << zv::value_repr(*c.result);
        EXPECT_EQ(c.result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(c.result.error().message, c.message);
    }
}

inline void expect_rejections(const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>>& cases) {
    for (const auto& [result, message] : cases) {
        ASSERT_FALSE(result.has_value()) << message;
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, message);
    }
}

}  // namespace rejections
