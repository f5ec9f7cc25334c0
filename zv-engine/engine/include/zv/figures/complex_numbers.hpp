// Complex numbers as answers carry them ({"re": .., "im": ..}) and as the
// figures write them.
#pragma once

#include <optional>
#include <string>

#include "zv/json/json.hpp"

namespace zv {

struct ComplexNumber {
    double re = 0.0;
    double im = 0.0;
};

// A finite JSON number x gives (x, 0); an object whose "re" and "im" are
// both finite JSON numbers gives (re, im); anything else nullopt.
std::optional<ComplexNumber> complex_from_json(const JsonValue& value);

// "1.5" when im is zero, else "1.5 + 2i" / "1.5 - 2i" (four significant
// digits each).
std::string complex_text(ComplexNumber z);

}  // namespace zv
