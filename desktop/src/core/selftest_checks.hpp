// The two checks the self-test runs on its calling thread after the workers:
// every worked-example question asked in words, and every formula of the
// model descriptor laid out (nothing drawn) with the program's fonts.
#pragma once

#include "core/ask_in_words.hpp"

#include <zv/base/text_failure.hpp>
#include <zv/descriptor/model_descriptor.hpp>
#include <zv/typeset/text_layout.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct AskCheck {
    std::uint64_t example_questions = 0;
    std::uint64_t read_as_own = 0;  // the reader named the question's own capability
    std::uint64_t own_in_top6 = 0;  // ... or offered it among its alternatives
};

// Asks the worked-example question of every capability of the descriptor
// that has one.
AskCheck ask_check(const zv::ModelDescriptor& descriptor, std::string_view model_id,
                   const std::function<AskRecord(std::string_view question)>& ask);

struct MathCheck {
    std::uint64_t formulas = 0;  // capabilities with equation runs or a formula tree
    std::uint64_t typeset = 0;
    std::uint64_t conditions = 0;
    std::uint64_t conditions_typeset = 0;
    // "{model}/{key}: {error}" and "{model}/{key} (condition): {error}", in
    // byte order.
    std::vector<std::string> failures;
};

struct TypesetSize {
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

// The checked tree laid out at `size` as a display formula: its size, or the
// checker's error, or "empty or not finite: {w} x {a}+{d}" for a box that is
// not finite or not wider than 0.
zv::TextResult<TypesetSize> typeset_check(const zv::TextLayout& fonts, const zv::MathNode& formula, float size);

// Every capability formula at 21.0 and every condition formula at 15.5.
MathCheck math_check(const zv::ModelDescriptor& descriptor, std::string_view model_id, const zv::TextLayout& fonts);

// The shortest decimal that reads back as the same single-precision value,
// without an exponent; "NaN", "inf" or "-inf" when not finite.
std::string shortest_float_text(float value);

}  // namespace desktop
