// Fixed text metrics for testing the formula typesetter without a GUI
// toolkit: every character is half the size wide, and the first baseline lies
// 0.8 of the size below the top of the text (none for the empty text).
#pragma once

#include <zv/typeset/math_layout.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>
#include <string_view>

namespace zv_test {

class FakeTextLayout final : public zv::TextLayout {
public:
    zv::LaidOutText layout_text(std::string_view text, std::string_view family, float size,
                                zv::Rgba colour) const override {
        zv::LaidOutText laid;
        laid.text = std::string(text);
        laid.family = std::string(family);
        laid.size = size;
        laid.colour = colour;
        laid.width = 0.5f * size * static_cast<float>(zv::unicode::count_code_points(text));
        if (!text.empty()) laid.first_baseline = 0.8f * size;
        return laid;
    }
};

inline constexpr zv::Rgba fake_math_colour = 0x112233ff;
inline constexpr zv::Rgba fake_prose_colour = 0x445566ff;

// A context over one shared FakeTextLayout.
inline zv::MathContext fake_math_context() {
    static const FakeTextLayout layout;
    return zv::MathContext{layout, fake_math_colour, fake_prose_colour};
}

}  // namespace zv_test
