// A capability request as a JSON document, read and solved against the
// built-in model; every answer must write as JSON that reads back.
#include "fuzz_targets.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>
#include <zv/solve/solve_result.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

int fuzz::solve_request(const std::uint8_t* data, std::size_t size) {
    auto document = zv::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    const zv::SolveResult answer = zv::solve(orbista::builtin_model(), zv::read_solve_request(*document));
    if (!zv::parse_json(zv::solve_result_json(answer))) std::abort();
    return 0;
}
