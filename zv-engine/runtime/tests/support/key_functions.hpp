// Key functions for the tests of sorting, min and max by key.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/value.hpp>

#include <cstdint>
#include <span>

namespace zv_test {

// The key len(x) of a text, counting its calls.
inline zv::RuntimeValue length_key(int* calls) {
    return zv::function_value([calls](std::span<const zv::RuntimeValue> args) -> zv::Result<zv::RuntimeValue> {
        ++*calls;
        return zv::int_value(static_cast<std::int64_t>(args[0].as_str().size()));
    });
}

}  // namespace zv_test
