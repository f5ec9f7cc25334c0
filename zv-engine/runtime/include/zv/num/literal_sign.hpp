// The sign of a number literal, read the one way int(), float() and the
// fraction reader all read it.
#pragma once

#include <string_view>

namespace zv {

// Takes one leading '+' or '-' off `text`; true when it was '-'.
constexpr bool take_sign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

}  // namespace zv
