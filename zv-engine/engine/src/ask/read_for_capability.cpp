// Reading a question against one procedure: the passes in their order over
// one token list, one set of used flags and one map of bound values, then the
// bound inputs and the needs in declared order.
#include "zv/ask/read_for_capability.hpp"

#include <string>
#include <vector>

#include "reading_passes.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/units/dimensions.hpp"

namespace zv::reading_passes {

bool is_numeric_type(std::string_view type) { return type.empty() || type == "integer" || type == "number"; }

bool is_list_type(std::string_view type) { return type == "vector" || type == "matrix" || type == "edges"; }

bool is_dimensioned(const ModelPack& pack, std::string_view kind_name) {
    const Kind* kind = find_kind(pack, kind_name);
    return kind != nullptr && !is_dimensionless(kind->dims);
}

}  // namespace zv::reading_passes

namespace zv::read_for_capability_detail {

// The bound values in declared input order; a required input without one is
// needed.
void list_inputs_and_needs(const Procedure& procedure, reading_passes::ReadingState& state) {
    for (const InputSpec& input : procedure.inputs) {
        if (auto it = state.bound.find(input.symbol); it != state.bound.end()) {
            state.reading.inputs.emplace_back(input.symbol, std::move(it->second));
            state.bound.erase(it);
        } else if (input.required) {
            state.reading.needs.push_back(input.symbol);
        }
    }
}

}  // namespace zv::read_for_capability_detail

namespace zv {

CapabilityReading read_for_capability(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                                      std::span<const QuestionToken> tokens) {
    namespace rp = reading_passes;
    const rp::PassInput in = rp::pass_input(pack, index, procedure, tokens);
    rp::ReadingState state{std::vector<std::uint8_t>(tokens.size(), 0), {}, {}};
    state.reading.key = procedure.key;
    rp::bind_named_values(in, state);
    rp::bind_stated_lists(in, state);
    rp::bind_unnamed_numbers(in, state);
    rp::bind_named_choices(in, state);
    read_for_capability_detail::list_inputs_and_needs(procedure, state);
    rp::add_optional_mentions(in, state.reading);
    rp::add_asked_output(in, state.reading);
    rp::add_foreign_word(in, state.reading);
    rp::add_telling_word(in, state.reading);
    rp::add_asked_phrase(in, state.reading);
    return std::move(state.reading);
}

}  // namespace zv
