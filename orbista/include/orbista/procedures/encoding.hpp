// Label encoding and one-hot encoding of a list of category words.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Input: categories, one text of comma-separated words, optionally inside one
// pair of brackets ("[red, green, red]"). Gives {"categories": [str],
// "counts": [int], "codes": [int], "one_hot": [[int]]}.
zv::Result<zv::RuntimeValue> ml_one_hot_encoding(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_one_hot_encoding_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
