// The JSON reader on any bytes; what it reads must write and read back to
// the same text.
#include "fuzz_targets.hpp"

#include <zv/json/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

int fuzz::json_reader(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = zv::parse_json(text);
    if (!parsed) return 0;
    const std::string written = zv::write_json(*parsed);
    auto again = zv::parse_json(written);
    if (!again || zv::write_json(*again) != written) std::abort();
    return 0;
}
