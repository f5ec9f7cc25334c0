// Small readers the method dispatcher shares with the builtins: an optional
// end position, the integer value behind bit_length, and the exact value of
// a polynomial.
#include <zv/py/builtins.hpp>

#include <zv/py/subscript.hpp>

namespace zv {

Result<std::optional<std::int64_t>> optional_int_argument(std::span<const RuntimeValue> args) {
    if (args.size() < 3 || args[2].is(ValueKind::None)) return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(TRY(read_index(args[2])));
}

std::optional<BigInteger> int_sign_magnitude(const RuntimeValue& v) {
    if (!is_int_like(v)) return std::nullopt;
    return int_like_to_bigint(v);
}

ExactRational poly_eval_exact(std::span<const ExactRational> coefficients, const ExactRational& x) {
    ExactRational acc = 0;
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it) acc = acc * x + *it;
    return acc;
}

}  // namespace zv
