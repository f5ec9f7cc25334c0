// A complex number as its two parts: the pair the runtime's Complex values,
// the complex arithmetic and the engine's formula evaluators share.
#pragma once

namespace zv {

// Real and imaginary part.
struct ComplexParts {
    double re = 0.0;
    double im = 0.0;
    friend bool operator==(const ComplexParts&, const ComplexParts&) = default;
};

}  // namespace zv
