// A JsonValue written as JSON text, for tests that build documents and
// expected values inline: a text that does not parse fails the test and
// gives null.
#pragma once

#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace zv_test {

inline zv::JsonValue json(std::string_view text) {
    auto value = zv::parse_json(text);
    EXPECT_TRUE(value.has_value()) << text << " -> " << (value ? "" : value.error().text());
    return value ? std::move(*value) : zv::JsonValue();
}

}  // namespace zv_test
