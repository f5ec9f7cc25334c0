// Checks of one result as gtest assertion results, with the value or error
// it gave in the failure message: EXPECT_TRUE(gives(r, ValueKind::Int, "3")).
#pragma once

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zv_test {

// A result of the given kind whose repr is the given text (the repr tells
// -0.0 from 0.0, and a Fraction from an int).
inline ::testing::AssertionResult gives(const zv::Result<zv::RuntimeValue>& r, zv::ValueKind kind,
                                        std::string_view repr) {
    if (!r) return ::testing::AssertionFailure() << "failed with " << zv::format_runtime_error(r.error());
    if (r->kind() != kind || zv::value_repr(*r) != repr) {
        return ::testing::AssertionFailure()
               << "gave " << zv::kind_type_name(r->kind()) << " (kind " << static_cast<int>(r->kind()) << ") "
               << zv::value_repr(*r) << ", expected kind " << static_cast<int>(kind) << " " << repr;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult fails_with(const zv::Result<zv::RuntimeValue>& r, zv::ErrorKind kind,
                                             std::string_view message = {}) {
    if (r) return ::testing::AssertionFailure() << "gave " << zv::value_repr(*r);
    const zv::RuntimeError expected{kind, std::string(message)};
    if (r.error() != expected) {
        return ::testing::AssertionFailure()
               << "failed with " << zv::format_runtime_error(r.error()) << ", expected "
               << zv::format_runtime_error(expected);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zv_test
