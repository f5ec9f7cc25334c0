// Regular expressions: a pattern, a subject and a replacement template from
// any bytes; the first byte picks the pattern method. Backtracking is bounded
// by the runtime's limits, so every call must end in a value or an error.
#include "fuzz_targets.hpp"

#include "fuzz_bytes.hpp"

#include <zv/py/call_method.hpp>
#include <zv/py/value.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/pyre/pattern_methods.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

int fuzz::regex(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::string_view, 7> kMethods = {"match", "search", "fullmatch", "findall",
                                                                 "split", "sub",    "subn"};
    fuzz::FuzzBytes bytes(data, size);
    const std::string_view method = kMethods[bytes.take_byte() % kMethods.size()];
    const std::string_view pattern_text = bytes.take_text('\0');
    const std::string_view subject = bytes.take_text('\0');
    const std::string_view replacement = bytes.rest();

    auto pattern = zv::compile_pattern(pattern_text);
    if (!pattern) return 0;
    const zv::RuntimeValue subject_value = zv::str_value(subject);
    if (method == "sub" || method == "subn") {
        const std::array<zv::RuntimeValue, 2> args = {zv::str_value(replacement), subject_value};
        (void)zv::pattern_method(**pattern, method, args);
        return 0;
    }
    const std::array<zv::RuntimeValue, 1> args = {subject_value};
    auto result = zv::pattern_method(**pattern, method, args);
    // A match object answers for its groups as well.
    if (result && result->kind() == zv::ValueKind::Match) {
        (void)zv::call_method(*result, "groups", zv::MethodArgs{});
        (void)zv::call_method(*result, "span", zv::MethodArgs{});
    }
    return 0;
}
