/*
 * Reads a JSON number or a {"re", "im"} object as a complex number, accepting only finite parts,
 * and writes one back as text at four digits.
 */
#include "zv/figures/complex_numbers.hpp"

#include <cmath>

#include "zv/figures/answer_outputs.hpp"
#include "zv/num/number_text.hpp"

namespace zv {

std::optional<ComplexNumber> complex_from_json(const JsonValue& value) {
    if (value.is_number()) {
        const std::optional<double> x = finite_json_number(value);
        if (!x) return std::nullopt;
        // A plain real number becomes a complex value with a zero imaginary part.
        return ComplexNumber{*x, 0.0};
    }
    if (!value.is_object()) return std::nullopt;
    const JsonValue* re = value.find("re");
    const JsonValue* im = value.find("im");
    // Members other than re and im are ignored here, unlike in explanation text, where a third
    // member disqualifies the object.
    if (re == nullptr || im == nullptr) return std::nullopt;
    const std::optional<double> re_value = finite_json_number(*re);
    const std::optional<double> im_value = finite_json_number(*im);
    if (!re_value || !im_value) return std::nullopt;
    return ComplexNumber{*re_value, *im_value};
}

std::string complex_text(ComplexNumber z) {
    std::string out = format_number(z.re, 4);
    // A zero imaginary part, including -0.0, prints only the real part, so {3, 0} gives "3" and
    // {3, -2} gives "3 - 2i".
    if (z.im == 0.0) return out;
    out += z.im < 0.0 ? " - " : " + ";
    out += format_number(std::fabs(z.im), 4);
    out += 'i';
    return out;
}

}  // namespace zv
