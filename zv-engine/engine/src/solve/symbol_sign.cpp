// The sign words of relation symbols.
#include "zv/solve/symbol_sign.hpp"

namespace zv {

// Only "nonnegative" and "positive" constrain a value, and any other word never violates. Zero
// breaks "positive" but not "nonnegative". NaN breaks neither, since both comparisons are false.
bool violates_sign(double value, std::string_view sign) {
    if (sign == "nonnegative") return value < 0.0;
    if (sign == "positive") return value <= 0.0;
    return false;
}

std::string_view sign_requirement_words(std::string_view sign) {
    if (sign == "positive") return "greater than zero";
    if (sign == "nonnegative") return "zero or more";
    return "valid";
}

}  // namespace zv
