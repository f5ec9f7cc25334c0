/*
 * Turns a solve request into rasterised figures. figures_for_answer parses the request and reads
 * at most max_inputs inputs. It hands over a cached answer for the request's figure cache key when
 * there is one, draws the figures, and passes their JSON list text to raster_figures_of_list,
 * which rasterises each figure's SVG. figure_budget and figure_time_hint read optional limits for
 * the drawing from the request.
 */
#include "core/figure_job.hpp"

#include <zv/figures/figure_builder.hpp>
#include <zv/figures/figure_records.hpp>
#include <zv/solve/answer_cache.hpp>
#include <zv/solve/solve.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace desktop::figure_job {

// The figures re-solve with at most this many of the request's inputs.
constexpr std::size_t max_inputs = 64;

// A missing or non-string member gives an empty string, so a figure without an svg is still
// listed.
std::string text_member(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

}  // namespace desktop::figure_job

namespace desktop {

std::optional<std::uint64_t> figure_budget(const zv::JsonValue* budget) {
    if (budget == nullptr || !budget->is_number()) return std::nullopt;
    // The number's text is checked instead of its double, so 1e3, 1.0 and -5 all give none, while
    // "+42" gives 42.
    std::string_view text = budget->number_text();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars fails on a value above 2^64 - 1, which gives none rather than a wrapped value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> figure_time_hint(const zv::JsonValue* ms) {
    if (ms == nullptr || !ms->is_number()) return std::nullopt;
    const double value = ms->number_as_double();
    // Zero, negatives and non-finite values give none, for example 0 or -1.
    if (!std::isfinite(value) || value <= 0.0) return std::nullopt;
    return value;
}

std::vector<RasterFigure> raster_figures_of_list(std::string_view list_text, bool dark, float scale) {
    std::vector<RasterFigure> figures;
    const auto list = zv::parse_json(list_text);
    if (!list || !list->is_array()) return figures;
    for (const zv::JsonValue& item : list->items()) {
        RasterFigure figure{figure_job::text_member(item, "slug"), figure_job::text_member(item, "title"),
                            figure_job::text_member(item, "caption"), figure_job::text_member(item, "svg"), nullptr};
        // A figure whose SVG cannot be rasterised keeps a null image but stays in the list, so the
        // order matches the drawn list.
        if (std::optional<RasterImage> image = rasterise_svg(figure.svg, dark, scale))
            figure.image = std::make_shared<const RasterImage>(std::move(*image));
        figures.push_back(std::move(figure));
    }
    return figures;
}

std::vector<RasterFigure> figures_for_answer(const orbista::BuiltinModel& model, std::string_view request_text,
                                             bool dark, float scale) {
    const auto request = zv::parse_json(request_text);
    // An unparsable request gives no figures.
    if (!request) return {};
    zv::SolveRequest read = zv::read_solve_request(*request, figure_job::max_inputs);
    std::optional<zv::HandedAnswer> handed;
    // When the cache has an answer for this request, that answer and its steps are handed to the
    // drawing.
    if (std::optional<zv::CachedAnswer> cached = zv::find_cached_answer(zv::figure_cache_key(*request)))
        handed = zv::HandedAnswer{std::move(cached->answer), cached->steps};
    const std::vector<zv::Figure> drawn =
        zv::draw_figures(model.model(), read.key, read.inputs, read.target, figure_budget(request->find("budget")),
                         figure_time_hint(request->find("ms")), std::move(handed));
    return raster_figures_of_list(zv::figure_list_json(drawn), dark, scale);
}

}  // namespace desktop
