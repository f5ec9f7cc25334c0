// The sign words of relation symbols ("any", "positive", "nonnegative"):
// whether a value breaks one, and the words messages use for it.
#pragma once

#include <string_view>

namespace zv {

// Whether v breaks the sign word: "nonnegative" needs v >= 0, "positive"
// v > 0; NaN and any other word break nothing.
bool violates_sign(double value, std::string_view sign);

// The words a message uses for a sign: "greater than zero", "zero or more",
// else "valid".
std::string_view sign_requirement_words(std::string_view sign);

}  // namespace zv
