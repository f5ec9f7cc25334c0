// The fuzz targets of the one fuzz program: each reads any bytes as the input
// of one reader and aborts when an invariant of that reader breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;
    Target run;
};

int expression_reader(const std::uint8_t* data, std::size_t size);
int format_spec(const std::uint8_t* data, std::size_t size);
int input_readers(const std::uint8_t* data, std::size_t size);
int json_reader(const std::uint8_t* data, std::size_t size);
int logic_text(const std::uint8_t* data, std::size_t size);
int number_constructors(const std::uint8_t* data, std::size_t size);
int number_text(const std::uint8_t* data, std::size_t size);
int regex(const std::uint8_t* data, std::size_t size);
int solve_inputs(const std::uint8_t* data, std::size_t size);
int solve_request(const std::uint8_t* data, std::size_t size);
int unit_text(const std::uint8_t* data, std::size_t size);

// Every target, by name.
std::span<const NamedTarget> targets();

// Writes the starting corpus of every target into dir/<target>/; 0 on
// success.
int write_seed_corpus(const char* dir);

}  // namespace fuzz
