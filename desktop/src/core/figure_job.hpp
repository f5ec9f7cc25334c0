// The figures of a solved answer: drawn by the answer figures from the
// request (starting from the answer the compute step kept on this thread),
// passed through their list text, and each rasterised. Runs on the worker
// thread that computed the answer, right after it.
#pragma once

#include "core/raster_figure.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/json/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop {

// The request's figure budget: a JSON number written as an optional "+" and
// ASCII digits only, within 64 bits; anything else gives none.
std::optional<std::uint64_t> figure_budget(const zv::JsonValue* budget);

// The request's time hint in milliseconds: a JSON number that reads as a
// finite double above zero; anything else gives none.
std::optional<double> figure_time_hint(const zv::JsonValue* ms);

// At most four figures, in the order they were drawn, each rasterised at
// `scale` in the theme; a figure the rasteriser cannot draw has no image. An
// unreadable request gives none. Only the first 64 inputs are used.
std::vector<RasterFigure> figures_for_answer(const orbista::BuiltinModel& model, std::string_view request_text,
                                             bool dark, float scale);

// The figures of a figure list text, each rasterised; none when the text is
// not a JSON array.
std::vector<RasterFigure> raster_figures_of_list(std::string_view list_text, bool dark, float scale);

}  // namespace desktop
