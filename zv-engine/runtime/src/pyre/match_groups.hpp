// Group lookups shared by the match operations.
#pragma once

#include <zv/pyre/regex_match.hpp>
#include <zv/base/result.hpp>

#include <cstddef>

namespace zv::match_groups {

// The group number a key names: an Int 0 to group_count, or a Str group
// name; any other key is an Index error.
Result<std::size_t> group_index(const RegexMatch& match, const RuntimeValue& key);

// The group's text as a new Str, or `absent` when it did not take part.
RuntimeValue group_text_or(const RegexMatch& match, std::size_t group, const RuntimeValue& absent);

}  // namespace zv::match_groups
