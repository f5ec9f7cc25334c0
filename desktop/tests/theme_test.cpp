// The themes: the palettes, the selection background made from the accent,
// the toolkit colours and shapes after apply_theme, the text styles that
// survive a switch, and the About window's catalogue line.
#include "core/about_text.hpp"
#include "core/catalogue.hpp"
#include "core/palette.hpp"
#include "core/theme_values.hpp"
#include "ui/search_panel.hpp"
#include "ui/theme.hpp"

#include <gtest/gtest.h>

#include <imgui.h>
#include <zv/figures/theme_colours.hpp>

#include <cstdint>
#include <cstring>
#include <string>

namespace theme_test {
namespace {

using desktop::Rgba8;

// Each palette position is a fixed colour; palette_for hands back one of the two shared palette
// objects, which the address comparisons check, so callers see the same instance for a theme and
// never a separate one.
TEST(Palette, PositionsOfBothThemes) {
    EXPECT_EQ(desktop::dark_palette.background(), (Rgba8{0x12, 0x11, 0x17, 255}));
    EXPECT_EQ(desktop::dark_palette.foreground(), (Rgba8{232, 230, 239, 255}));
    EXPECT_EQ(desktop::dark_palette.accent(), (Rgba8{255, 92, 147, 255}));
    EXPECT_EQ(desktop::dark_palette.inset(), (Rgba8{20, 19, 26, 255}));
    EXPECT_EQ(desktop::light_palette.panel(), (Rgba8{238, 236, 243, 255}));
    EXPECT_EQ(desktop::light_palette.muted(), (Rgba8{107, 104, 120, 255}));
    EXPECT_EQ(desktop::light_palette.red(), (Rgba8{180, 58, 42, 255}));
    EXPECT_EQ(&desktop::palette_for(true), &desktop::dark_palette);
    EXPECT_EQ(&desktop::palette_for(false), &desktop::light_palette);
}

// The figures choose their colours for the card they are shown on and for
// the window's text colour that the dark theme swaps their ink to.
TEST(Palette, FiguresAreShownOnTheBackgroundTheyChooseTheirColoursFor) {
    // For each theme the palette's surface must match the figure background byte for byte, with
    // alpha fixed at 255, so a figure's card blends into the panel around it.
    for (const bool dark : {false, true}) {
        const desktop::Palette& palette = desktop::palette_for(dark);
        const zv::SrgbColour background = zv::figure_background(dark);
        EXPECT_EQ(palette.surface(), (Rgba8{static_cast<std::uint8_t>(background.red),
                                            static_cast<std::uint8_t>(background.green),
                                            static_cast<std::uint8_t>(background.blue), 255}));
    }
    // The light theme's window text is the figures' own ink colour.
    const zv::SrgbColour ink = *zv::read_hex_colour(zv::text_ink);
    EXPECT_EQ(desktop::light_palette.foreground(), (Rgba8{static_cast<std::uint8_t>(ink.red),
                                                          static_cast<std::uint8_t>(ink.green),
                                                          static_cast<std::uint8_t>(ink.blue), 255}));
    // The dark theme's window text is that same ink after the figures' dark-theme swap, so text
    // inside and outside figures match in both themes.
    const zv::SrgbColour swapped = *zv::read_hex_colour(zv::with_dark_theme_colours(std::string(zv::text_ink)));
    EXPECT_EQ(desktop::dark_palette.foreground(), (Rgba8{static_cast<std::uint8_t>(swapped.red),
                                                         static_cast<std::uint8_t>(swapped.green),
                                                         static_cast<std::uint8_t>(swapped.blue), 255}));
}

TEST(ThemeValues, SelectionBackgroundIsTheAccentScaled) {
    EXPECT_EQ(desktop::theme_visuals(false).selection_background, (Rgba8{56, 12, 28, 64}));
    // Both backgrounds are premultiplied: each colour channel is at most the alpha.
    EXPECT_EQ(desktop::theme_visuals(true).selection_background, (Rgba8{115, 41, 66, 115}));
    // The highlighted search result: 0.22 of the dark accent, 0.10 of the light.
    EXPECT_EQ(desktop::selected_hit_fill(desktop::dark_palette, true), (Rgba8{56, 20, 32, 56}));
    // The light highlight is the light accent scaled by 0.10, alpha included.
    EXPECT_EQ(desktop::selected_hit_fill(desktop::light_palette, false), (Rgba8{22, 5, 11, 26}));
    // unpremultiply divides each colour channel by alpha: 64 at alpha 128 gives 64 × 255 / 128 =
    // 127.5, rounded to 128.
    EXPECT_EQ(desktop::unpremultiply(Rgba8{64, 0, 0, 128}), (Rgba8{128, 0, 0, 128}));
    // A zero alpha yields all zeros rather than a division by zero.
    EXPECT_EQ(desktop::unpremultiply(Rgba8{5, 6, 7, 0}), (Rgba8{0, 0, 0, 0}));
}

// A fresh context per test, so each test starts from the toolkit's default style; it is destroyed
// even when an assertion fails.
class Theme : public ::testing::Test {
protected:
    Theme() : context_(ImGui::CreateContext()) {}
    ~Theme() override { ImGui::DestroyContext(context_); }

    static ImVec4 colour(ImGuiCol index) { return ImGui::GetStyle().Colors[index]; }
    // Each channel is compared as its byte over 255, so apply_theme must turn the same bytes into
    // floats in the same way for the checks to match.
    static void expect_colour(ImGuiCol index, Rgba8 expected) {
        const ImVec4 c = colour(index);
        EXPECT_FLOAT_EQ(c.x, expected.r / 255.0f) << index;
        EXPECT_FLOAT_EQ(c.y, expected.g / 255.0f) << index;
        EXPECT_FLOAT_EQ(c.z, expected.b / 255.0f) << index;
        EXPECT_FLOAT_EQ(c.w, expected.a / 255.0f) << index;
    }

private:
    ImGuiContext* context_;
};

// Dark is applied first, then light on the same style, so the second call must overwrite every
// colour checked after the first.
TEST_F(Theme, DarkAndLightVisuals) {
    ImGuiStyle& style = ImGui::GetStyle();
    desktop::apply_theme(style, true);
    EXPECT_TRUE(desktop::style_is_dark(style));
    expect_colour(ImGuiCol_Text, desktop::rgb_hex(0xe8e6ef));
    expect_colour(ImGuiCol_WindowBg, desktop::rgb_hex(0x1d1c25));
    expect_colour(ImGuiCol_ButtonHovered, desktop::rgb_hex(0x464646));
    // The toolkit takes an unpremultiplied colour, so the premultiplied selection background is
    // converted before it is stored.
    expect_colour(ImGuiCol_TextSelectedBg, desktop::unpremultiply(Rgba8{115, 41, 66, 115}));
    EXPECT_EQ(style.WindowRounding, 10.0f);
    EXPECT_EQ(style.FrameRounding, 6.0f);
    EXPECT_EQ(style.PopupRounding, 6.0f);

    desktop::apply_theme(style, false);
    EXPECT_FALSE(desktop::style_is_dark(style));
    expect_colour(ImGuiCol_Text, desktop::rgb_hex(0x1d1b26));
    expect_colour(ImGuiCol_WindowBg, desktop::rgb_hex(0xffffff));
    expect_colour(ImGuiCol_ButtonActive, desktop::rgb_hex(0xa5a5a5));
    expect_colour(ImGuiCol_TextSelectedBg, desktop::unpremultiply(Rgba8{56, 12, 28, 64}));
}

// Text fields are filled with the extreme background in every state, and
// every window is outlined with the window stroke.
TEST_F(Theme, TextFieldFillsAndWindowOutlines) {
    struct Case {
        bool dark;
        std::uint32_t extreme, window_stroke;
    };
    ImGuiStyle& style = ImGui::GetStyle();
    // The extreme background and window stroke of each theme, checked against all three frame fill
    // states.
    for (const Case& c : {Case{true, 0x14131a, 0x3c3c3c}, Case{false, 0xfaf9fc, 0xbebebe}}) {
        desktop::apply_theme(style, c.dark);
        for (const ImGuiCol fill : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive})
            expect_colour(fill, desktop::rgb_hex(c.extreme));
        expect_colour(ImGuiCol_Border, desktop::rgb_hex(c.window_stroke));
        EXPECT_EQ(style.WindowBorderSize, 1.0f);
        EXPECT_EQ(style.PopupBorderSize, 1.0f);
    }
}

// The whole style is compared byte for byte: apply_theme must write the same values whatever style
// it starts from, including one left by the other theme.
TEST_F(Theme, ApplyingTwiceOrSwitchingBackGivesTheSameStyle) {
    ImGuiStyle& style = ImGui::GetStyle();
    desktop::apply_theme(style, true);
    const ImGuiStyle once = style;
    desktop::apply_theme(style, true);
    EXPECT_EQ(std::memcmp(&once, &style, sizeof style), 0);
    desktop::apply_theme(style, false);
    desktop::apply_theme(style, true);
    EXPECT_EQ(std::memcmp(&once, &style, sizeof style), 0);
}

// Dark, light, dark: spacing and padding are theme-independent and must come back unchanged after
// each switch.
TEST_F(Theme, TextStylesSurviveASwitch) {
    ImGuiStyle& style = ImGui::GetStyle();
    for (const bool dark : {true, false, true}) {
        desktop::apply_theme(style, dark);
        EXPECT_EQ(style.ItemSpacing.x, 8.0f);
        EXPECT_EQ(style.ItemSpacing.y, 7.0f);
        EXPECT_EQ(style.FramePadding.x, 10.0f);
        // A button of the button text size is at least 26 points high.
        EXPECT_GE(desktop::text_styles.button + 2 * style.FramePadding.y, 26.0f);
    }
}

// group_thousands puts a comma before every third digit from the right; the largest unsigned
// 64-bit value checks the longest input.
TEST(AboutText, GroupsAndCatalogueLine) {
    struct Case {
        std::uint64_t n;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{107, "107"}, Case{999, "999"}, Case{1000, "1,000"}, Case{3438, "3,438"},
                          Case{1000000, "1,000,000"}, Case{18446744073709551615ull, "18,446,744,073,709,551,615"}})
        EXPECT_EQ(desktop::group_thousands(c.n), c.text);
    // Given the whole index, catalogue_line counts models and capabilities.
    EXPECT_EQ(desktop::catalogue_line(desktop::catalogue_index()), "39 models, 3,438 capabilities.");
    const std::vector<zv::IndexModel>& all = desktop::catalogue_index();
    // The lookup yields null for an unknown id, and the assertion stops the test before that
    // pointer is used.
    const zv::IndexModel* orbista = zv::find_index_model(all, "orbista");
    ASSERT_NE(orbista, nullptr);
    // A span of exactly one model gives the single-model sentence instead, with its topic count
    // and model version.
    EXPECT_EQ(desktop::catalogue_line(std::span(orbista, 1)),
              "107 capabilities in 14 topics (model version 1.0.3). The app with every ZEVRIK model is at "
              "https://zevrik.example.");
}

}  // namespace
}  // namespace theme_test
