/*
 * Treats an empty unit and "1" alike as no unit. Two such units match each other, and neither gets
 * a printed suffix like " m" or part like " (m)".
 */
#include "zv/figures/figure_units.hpp"

namespace zv {

bool shows_no_unit(std::string_view unit) { return unit.empty() || unit == "1"; }

bool same_figure_unit(std::string_view a, std::string_view b) {
    if (shows_no_unit(a) || shows_no_unit(b)) return shows_no_unit(a) && shows_no_unit(b);
    return a == b;
}

std::string unit_suffix(std::string_view unit) {
    if (shows_no_unit(unit)) return std::string();
    std::string out = " ";
    out += unit;
    return out;
}

std::string unit_part(std::string_view unit) {
    if (shows_no_unit(unit)) return std::string();
    std::string out = " (";
    out += unit;
    out += ')';
    return out;
}

}  // namespace zv
