// Replacing the matches of a compiled pattern: Python's re.sub with a
// template ("\1", "\g<name>", escapes) or a function called with each match.
#pragma once

#include <zv/py/value.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zv {

// `repl` is a Str template or a Function; count <= 0 replaces every match.
// The kind of `repl` and its template are examined only when a match is
// replaced, so a subject without matches comes back unchanged.
Result<RuntimeValue> pattern_sub(const CompiledPattern& pattern, const RuntimeValue& repl, const RuntimeValue& subject,
                                 std::int64_t count = 0);

// The text of group `number` of one match, empty when the group did not take
// part; "re.error: invalid group reference {}" past the group count.
Result<std::string_view> template_group_text(std::size_t group_count, const EngineMatch& match,
                                             std::string_view subject, std::uint64_t number);

}  // namespace zv
