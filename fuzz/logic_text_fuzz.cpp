// Truth assignments and logic formulas typed into text inputs: every byte
// range a reader gives lies inside the text, in order and on character
// boundaries, and writing each variable back over itself gives the text.
#include "fuzz_targets.hpp"

#include <zv/figures/logic_inputs.hpp>
#include <zv/figures/logic_readers.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace logic_text_fuzz {

bool on_boundary(std::string_view text, std::size_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace logic_text_fuzz

int fuzz::logic_text(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto assignments = zv::read_boolean_assignments(text)) {
        if (assignments->empty() || assignments->size() > zv::most_logic_variables) std::abort();
        std::size_t previous = 0;
        for (const zv::BooleanAssignment& a : *assignments) {
            if (a.value_start < previous || a.value_end <= a.value_start || a.value_end > text.size()) std::abort();
            previous = a.value_end;
        }
    }
    if (const auto formula = zv::boolean_formula_variables(text)) {
        if (formula->variables.empty() || formula->variables.size() > zv::most_logic_variables) std::abort();
        std::size_t previous = 0;
        for (const zv::VariableOccurrence& o : formula->occurrences) {
            if (o.start < previous || o.end <= o.start || o.end > text.size()) std::abort();
            if (!logic_text_fuzz::on_boundary(text, o.start) || !logic_text_fuzz::on_boundary(text, o.end)) std::abort();
            if (text.substr(o.start, o.end - o.start) != o.name) std::abort();
            previous = o.end;
        }
        // One variable spelled as itself for true and for false: nothing changes.
        const std::vector<std::string> one = {formula->variables.front()};
        const std::vector<std::uint8_t> bit = {1};
        std::vector<zv::VariableOccurrence> same;
        for (const zv::VariableOccurrence& o : formula->occurrences)
            if (o.name == one.front()) same.push_back(o);
        const zv::TruthSpellings itself{one.front(), one.front()};
        if (zv::substitute_variables(text, same, one, bit, itself) != text) std::abort();
    }
    return 0;
}
