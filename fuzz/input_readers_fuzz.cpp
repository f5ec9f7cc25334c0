// Typed reading of one request input: vectors, matrices and edges written as
// text (or as JSON), and the single-value types. The first byte picks the
// declared type and whether the rest is read as JSON.
#include "fuzz_targets.hpp"

#include "fuzz_bytes.hpp"

#include <zv/json/json.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/request/coerce_input.hpp>
#include <zv/request/input_from_json.hpp>
#include <zv/request/input_value.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

int fuzz::input_readers(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 8> kTypes = {"vector", "matrix", "edges", "integer",
                                                          "number", "boolean", "choice", "text"};
    fuzz::FuzzBytes bytes(data, size);
    const std::uint8_t selector = bytes.take_byte();
    zv::InputSpec spec;
    spec.symbol = "x";
    spec.kind = "number";
    spec.type = kTypes[selector % kTypes.size()];
    spec.choices = {"macro", "micro", "weighted"};
    if (selector & 0x10) spec.min_length = 2;
    if (selector & 0x20) spec.max_length = 5;
    const std::string text(bytes.rest());
    if (selector & 0x80) {
        auto json = zv::parse_json(text);
        if (!json) return 0;
        (void)zv::coerce_input(spec, zv::input_from_json(*json));
        return 0;
    }
    (void)zv::coerce_input(spec, zv::text_input(text));
    return 0;
}
