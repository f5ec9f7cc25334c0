// Unit texts and quantity texts: a unit that reads has a finite, non-zero
// scale (a conversion to SI and back must not turn into inf, 0 or NaN).
#include "fuzz_targets.hpp"

#include <zv/request/input_value.hpp>
#include <zv/request/split_quantity.hpp>
#include <zv/units/unit_text.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

int fuzz::unit_text(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto unit = zv::parse_unit_text(text)) {
        if (!std::isfinite(unit->scale) || unit->scale == 0.0) std::abort();
    }
    (void)zv::split_quantity(zv::text_input(std::string(text)), "m");
    return 0;
}
