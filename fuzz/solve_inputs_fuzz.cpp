// Structured requests: the first byte picks a procedure of the built-in
// model, the rest gives its inputs in declared order, one text per line, as a
// person types them into the capability's form.
#include "fuzz_targets.hpp"

#include "fuzz_bytes.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/request/input_value.hpp>
#include <zv/solve/solve.hpp>
#include <zv/solve/solve_result.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int fuzz::solve_inputs(const std::uint8_t* data, std::size_t size) {
    const zv::ModelPack& pack = orbista::builtin_model();
    fuzz::FuzzBytes bytes(data, size);
    const zv::Procedure& procedure = pack.procedures[bytes.take_byte() % pack.procedures.size()];
    const std::vector<std::string_view> texts = fuzz::split_pieces(bytes.rest(), '\n');
    zv::RequestInputs inputs;
    for (std::size_t i = 0; i < texts.size() && i < procedure.inputs.size(); ++i) {
        inputs.emplace_back(procedure.inputs[i].symbol, zv::text_input(std::string(texts[i])));
    }
    const zv::SolveResult answer = zv::solve(pack, procedure.key, inputs, std::nullopt);
    if (!zv::parse_json(zv::solve_result_json(answer))) std::abort();
    return 0;
}
