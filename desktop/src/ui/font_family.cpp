/*
 * Keeps one family's fonts sorted by ascending size so that at() can pick the font nearest in
 * ratio; drawn_at() falls back to ImGui's current font when the family has none.
 */
#include "ui/font_family.hpp"

#include <algorithm>
#include <cmath>

namespace desktop {

void FontFamily::add(ImFont* font) {
    const auto place = std::upper_bound(fonts_.begin(), fonts_.end(), font,
                                        [](const ImFont* a, const ImFont* b) { return a->FontSize < b->FontSize; });
    fonts_.insert(place, font);
}

ImFont* FontFamily::at(float size) const {
    ImFont* best = nullptr;
    float best_distance = 0.0f;
    for (ImFont* font : fonts_) {
        // The distance is the log of the size ratio, so 16 against 14 scores about 0.134 and
        // against 18 about 0.118, and 18 wins.
        const float distance = std::abs(std::log(size / font->FontSize));
        // Ascending sizes: on a tie the later, larger one wins.
        if (best == nullptr || distance <= best_distance) {
            best = font;
            best_distance = distance;
        }
    }
    return best;
}

ImFont* FontFamily::drawn_at(float size) const {
    ImFont* font = at(size);
    return font != nullptr ? font : ImGui::GetFont();
}

}  // namespace desktop
