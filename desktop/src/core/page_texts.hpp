// The texts and sizes of the capability page that do not need the GUI
// toolkit: the answer's badge, value and timing texts, what "Copy" puts on
// the clipboard, the lines of the reading cards, and the column counts and
// picture sizes of the form and the figures.
#pragma once

#include "core/ask_in_words.hpp"
#include "core/computed_answer.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The badge of an outcome: "Answer" for "SOLVED", a phrase for the other
// known outcomes, "Not computed" for anything else.
std::string_view outcome_badge(std::string_view outcome);

// "{:.2} ms" below 1, "{:.1} ms" below 100, else "{:.0} ms".
std::string elapsed_text(double elapsed_ms);

// The value as a chip shows it: at most 1500 characters (code points), a
// longer one cut there and followed by " …".
std::string shown_value_text(std::string_view value_text);

// What "Copy" puts on the clipboard: every digit, then " " and the unit when
// there is one.
std::string copied_value_text(const ValueLine& line);

// "Read from the question: a = 1 kg, b = 2." of the read inputs; empty when
// there are none.
std::string read_values_line(const std::vector<ReadInput>& inputs);

// A link to another reading or a closest capability: the title alone when
// the hit belongs to `page_model_id`, else "{title} ({model display})".
std::string reading_link_text(const SearchHit& hit, std::string_view page_model_id);

// The record's hit, then its alternatives, without the page's own
// capability.
std::vector<const SearchHit*> other_readings(const AskRead& record, std::string_view page_model_id,
                                             std::string_view page_key);

// "{model display} · {topic}" in upper case; the model id stands in for a
// model the catalogue does not list.
std::string capability_model_line(std::string_view model_id, std::string_view topic);

// Form rows per line: one per 330 points, 1 to 3.
int form_columns(float available_width);

// Figures per line: 2 from 900 points, else 1.
int figure_columns(float available_width);

// A figure texture rasterised at scale 2 shown at most 1.6 times its
// document size and never wider than the room it has, in its own
// proportions.
struct ShownSize {
    float width = 0.0f;
    float height = 0.0f;
};
ShownSize shown_figure_size(float available_width, std::uint32_t pixels_wide, std::uint32_t pixels_high);

}  // namespace desktop
