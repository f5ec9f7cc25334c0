// The figure text made safe for the renderer before it is parsed: numbers of
// position, size and shape attributes clamped, long polylines clipped to the
// box around the picture, and the dark theme's greys.
#include "raster/svg_numbers.hpp"
#include "raster/svg_path_clip.hpp"
#include "raster/svg_preparation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace svg_preparation_test {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

TEST(ClampAttributeNumbers, TokensBeyondTheLimitAreClampedOthersKeptAsWritten) {
    const Case cases[] = {
        {"10,20 1e9,5", "10,20 100000,5"},
        {"-2e5", "-100000"},
        {"1e400", "0"},
        {"-1e400", "0"},
        {"1e5", "1e5"},
        {"100000.0", "100000.0"},
        {"100000.01", "100000"},
        {"1e-99", "1e-99"},
        {"2E+7", "100000"},
        {"10-5", "10-5"},
        {"1.2.3", "1.2.3"},
        {"3em", "3em"},
        {"--5", "--5"},
        {"+", "+"},
        {"12.345", "12.345"},
        {"-250000.5", "-100000"},
        {"abc", "abc"},
        {"", ""},
        {".5 5. 007", ".5 5. 007"},
        {"1e6px", "100000px"},
        {"e9", "e9"},              // no token is open: the letter is copied
        {"1e+", "1e+"},            // an exponent without digits is no number
        {"\xC2\xB5" "1e7", "\xC2\xB5" "100000"},  // non-ASCII bytes are copied
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::clamp_attribute_numbers(c.input), c.expected) << c.input;
}

TEST(SvgNumberText, TwoDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234.5"}, {4520.0, "4520"}, {0.004, "0"}, {-0.004, "-0"},
        {-4000.0, "-4000"}, {12.345, "12.35"}, {0.125, "0.12"}, {100000.0, "100000"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(desktop::svg_number_text(x), text) << x;
}

TEST(ClipPathData, PlainPolylinesAreClippedToTheBoxAroundThePicture) {
    const Case cases[] = {
        {"M96,44 L504,278", "M96,44 L504,278"},
        {"M100,100 L100,1e9", "M100,100 L100,4340"},
        {"M0,0 L5000,0", "M0,0 L4520,0"},
        {"M5000,5000", "M0,0"},
        {"", ""},
        // Out and back in: a fresh move where the path re-enters.
        {"M0,0 L9000,0 L9000,100 L0,100", "M0,0 L4520,0 M4520,100 L0,100"},
        // A segment wholly outside writes nothing.
        {"M0,0 L3001,0 M-9000,-9000 L-9000,9000 M1,1 L2,2", "M0,0 L3001,0 M1,1 L2,2"},
        // Later pairs of an M command are segments.
        {"M0,0 1e4,0", "M0,0 L4520,0"},
        // A start outside the box: the segment's entry point is a move.
        {"M-8000,170 L8000,170", "M-4000,170 L4520,170"},
        {"M0,0 L-1e300,1e300", "M0,0 L-4000,4000"},
        {"M1.005,2 L7000,2", "M1,2 L4520,2"},
        // Not plain polylines: the number rule, which leaves 5000 alone.
        {"M0,0 l5000,0", "M0,0 l5000,0"},
        {"M0,0 L5000", "M0,0 L5000"},
        {"5000,0 L1,1", "5000,0 L1,1"},
        {"M0,0 C1e7,0 0,0 0,0", "M0,0 C100000,0 0,0 0,0"},
        {"M0,0 L1e400,0", "M0,0 L0,0"},
        {"M0,0 L4000,1_0", "M0,0 L4000,1_0"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::clip_path_data(c.input), c.expected) << c.input;
}

TEST(SanitiseSvgAttributes, OnlyListedAttributesAfterASpaceChange) {
    const Case cases[] = {
        {R"~(<rect x="12.345" y="1e6" width="-250000.5" height="abc"/>)~",
         R"~(<rect x="12.345" y="100000" width="-100000" height="abc"/>)~"},
        {R"~(<circle cx="1e9" cy="2" r="1e400"/>)~", R"~(<circle cx="100000" cy="2" r="0"/>)~"},
        {R"~(<line x1="1e6" y1="0" x2="-1e6" y2="0" stroke-width="1e9"/>)~",
         R"~(<line x1="100000" y1="0" x2="-100000" y2="0" stroke-width="1e9"/>)~"},
        {R"~(<text data-x="1e9" font-size="1e9" transform="scale(1e9)">t</text>)~",
         R"~(<text data-x="1e9" font-size="1e9" transform="scale(1e9)">t</text>)~"},
        {R"~(<polyline points="10,1e7 20,30"/>)~", R"~(<polyline points="10,100000 20,30"/>)~"},
        {R"~(<path d="M100,100 L100,1e9"/>)~", R"~(<path d="M100,100 L100,4340"/>)~"},
        {R"~(<ellipse rx="2e6" ry="3"/>)~", R"~(<ellipse rx="100000" ry="3"/>)~"},
        // Not after a space: at the start, or after another character.
        {R"~(x="1e9" <a
x="1e9"/>)~", R"~(x="1e9" <a
x="1e9"/>)~"},
        // Names compare exactly.
        {R"~(<a X="1e9" xx="1e9"/>)~", R"~(<a X="1e9" xx="1e9"/>)~"},
        // A value without its closing mark ends the pass.
        {R"~(<a x="1e9" y="1e9)~", R"~(<a x="100000" y="1e9)~"},
        {R"~(<svg viewBox="0 0 520 340" width="520" height="340">)~",
         R"~(<svg viewBox="0 0 520 340" width="520" height="340">)~"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::sanitise_svg_attributes(c.input), c.expected) << c.input;
}

TEST(SwapDarkGreys, TextualReplacementsInOrder) {
    EXPECT_EQ(desktop::swap_dark_greys(R"~(.t{fill:#85828f} .u{fill:#7f7c8a} .g{stroke:#8a879455} .b{fill:#8a879473})~"),
              R"~(.t{fill:#b4b1bf} .u{fill:#b9b6c4} .g{stroke:#a19eac55} .b{fill:#a19eac73})~");
    // The inks of heat-map numbers turn light.
    EXPECT_EQ(desktop::swap_dark_greys(R"~(<text style="fill:#1d1b26">0</text><text style="fill:#0d0c12">9</text>)~"),
              R"~(<text style="fill:#e8e6ef">0</text><text style="fill:#ffffff">9</text>)~");
    const std::string light = R"~(<text fill="#85828f" x="1e9">a</text>)~";
    EXPECT_EQ(desktop::prepare_svg_text(light, false), R"~(<text fill="#85828f" x="100000">a</text>)~");
    EXPECT_EQ(desktop::prepare_svg_text(light, true), R"~(<text fill="#b4b1bf" x="100000">a</text>)~");
}

}  // namespace
}  // namespace svg_preparation_test
