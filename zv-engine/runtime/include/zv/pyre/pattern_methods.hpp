// The methods of a Pattern value, called by name with positional arguments:
// search, match, fullmatch (string, pos, endpos), findall (string, pos,
// endpos), split (string, maxsplit) and sub (repl, string, count).
#pragma once

#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/base/result.hpp>

#include <string_view>

namespace zv {

// Any other name fails with Unsupported "re.{}".
Result<RuntimeValue> pattern_method(const CompiledPattern& pattern, std::string_view name, MethodArgs args);

}  // namespace zv
