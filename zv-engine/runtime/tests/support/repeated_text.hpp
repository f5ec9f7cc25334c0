// A text made of one piece written many times, for the tests of long texts
// and deep nesting.
#pragma once

#include <string>
#include <string_view>

namespace zv_test {

inline std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace zv_test
