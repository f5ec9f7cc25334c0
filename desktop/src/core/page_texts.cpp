/*
 * Builds the display strings and layout numbers of the capability page from plain values. It uses
 * lookups in fixed tables, number formatting with snprintf, UTF-8 aware truncation, and column and
 * size arithmetic on the available width.
 */
#include "core/page_texts.hpp"

#include "core/catalogue.hpp"

#include <zv/descriptor/catalogue_index.hpp>

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace desktop::page_texts {

constexpr std::size_t shown_value_limit = 1500;

// Fixed-point text with decimals digits after the point, rounded by snprintf.
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The byte length of the first `count` code points of UTF-8 text (the whole
// text when it has fewer).
std::size_t prefix_bytes(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte that does not continue a sequence starts a code point.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Returns where the code point after the first count ones starts. E.g. "añb" with
            // count 2: a is at 0, ñ at 1 and 2, b at 3, so the result is 3.
            if (seen == count) return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace desktop::page_texts

namespace desktop {

std::string_view outcome_badge(std::string_view outcome) {
    static constexpr std::pair<std::string_view, std::string_view> badges[] = {
        {"SOLVED", "Answer"},
        {"AMBIGUOUS", "More than one reading"},
        {"NO_SOLUTION", "No admissible answer"},
        {"OUT_OF_SCOPE", "Outside this model"},
        {"MISSING_INPUT", "A value is missing"},
        {"INVALID_INPUT", "An input cannot be used"},
        {"UNRECOGNIZED_FORMAT", "Not understood"},
    };
    // Linear search; an unknown or empty outcome falls through to "Not computed".
    for (const auto& [code, badge] : badges)
        if (code == outcome) return badge;
    return "Not computed";
}

std::string elapsed_text(double elapsed_ms) {
    // E.g. 0.456 gives "0.46 ms", 12.34 gives "12.3 ms" and 250.6 gives "251 ms".
    const int decimals = elapsed_ms < 1.0 ? 2 : elapsed_ms < 100.0 ? 1 : 0;
    return page_texts::fixed(elapsed_ms, decimals) + " ms";
}

std::string shown_value_text(std::string_view value_text) {
    const std::size_t cut = page_texts::prefix_bytes(value_text, page_texts::shown_value_limit);
    // A text of exactly 1500 code points is kept whole, with no ellipsis.
    if (cut == value_text.size()) return std::string(value_text);
    return std::string(value_text.substr(0, cut)) + " \u2026";
}

std::string copied_value_text(const ValueLine& line) {
    return line.unit.empty() ? line.exact_text : line.exact_text + " " + line.unit;
}

std::string read_values_line(const std::vector<ReadInput>& inputs) {
    if (inputs.empty()) return {};
    std::string text = "Read from the question: ";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ReadInput& input = inputs[i];
        if (i > 0) text += ", ";
        text += input.name + " = " + input.value_text;
        if (!input.unit_text.empty()) text += " " + input.unit_text;
    }
    return text + ".";
}

std::string reading_link_text(const SearchHit& hit, std::string_view page_model_id) {
    if (hit.model_id == page_model_id) return hit.title;
    return hit.title + " (" + hit.model_display + ")";
}

std::vector<const SearchHit*> other_readings(const AskRead& record, std::string_view page_model_id,
                                             std::string_view page_key) {
    std::vector<const SearchHit*> others;
    const auto consider = [&](const SearchHit& hit) {
        // The result holds pointers into record and is valid only as long as record lives.
        if (hit.model_id != page_model_id || hit.key != page_key) others.push_back(&hit);
    };
    consider(record.hit);
    for (const SearchHit& hit : record.alternatives) consider(hit);
    return others;
}

std::string capability_model_line(std::string_view model_id, std::string_view topic) {
    const zv::IndexModel* model = zv::find_index_model(catalogue_index(), model_id);
    const std::string display = model != nullptr ? model->display : std::string(model_id);
    return zv::unicode::to_upper(display + " \u00b7 " + std::string(topic));
}

int form_columns(float available_width) {
    // E.g. 700 points gives floor(2.12) = 2; anything under 330 gives 0, raised to 1; 1500 gives
    // 4, lowered to 3.
    return std::clamp(static_cast<int>(std::floor(available_width / 330.0f)), 1, 3);
}

int figure_columns(float available_width) { return available_width >= 900.0f ? 2 : 1; }

ShownSize shown_figure_size(float available_width, std::uint32_t pixels_wide, std::uint32_t pixels_high) {
    // A zero-width image gives a zero size instead of a division by zero.
    if (pixels_wide == 0) return {};
    // 0.8 of the pixel width is 1.6 times the document width of a scale-2 raster. E.g. 1000 by 500
    // pixels with 600 points of room gives min(600, 800) = 600 wide and 300 high.
    const float width = std::min(available_width, 0.8f * static_cast<float>(pixels_wide));
    return {width, width * static_cast<float>(pixels_high) / static_cast<float>(pixels_wide)};
}

}  // namespace desktop
