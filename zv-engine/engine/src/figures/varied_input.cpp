/*
 * Chooses the span and sample points over which one input is varied for a figure, and names that
 * input for titles. input_range picks a span around the current value by the input's kind, then
 * clamps it to its minimum and maximum. input_samples either takes the given samples or spreads
 * points over that span, and always makes sure a point near the current value is present.
 * pick_evenly thins a sample list, and the naming functions give the axis title and the input's
 * name.
 */
#include "zv/figures/varied_input.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/sampling_order.hpp"
#include "zv/figures/text_fitting.hpp"

namespace zv::varied_input {

bool near_value(double sample, double v) {
    // The tolerance is relative, 1e-12 of |v|. Its floor of 1e-300 keeps a near-exact test when v
    // is zero.
    const double scale = std::fabs(v) > 1e-300 ? std::fabs(v) : 1e-300;
    return std::fabs(sample - v) <= scale * 1e-12;
}

}  // namespace zv::varied_input

namespace zv {

std::pair<double, double> input_range(const VariedInput& varied) {
    const double v = varied.value;
    double lo = 0.0;
    double hi = 0.0;
    // The first matching kind wins, and logarithmic applies only to a positive value. Examples:
    // integer 3 gives [0,7] with the low end clamped at 0; integer 10 gives [-10,30]; continuous 2
    // gives [0.5,3.5]; continuous -2 gives [-3.5,-0.5].
    if (varied.stepped) {
        lo = v - 8.0 * varied.step;
        hi = v + 8.0 * varied.step;
    } else if (varied.logarithmic && v > 0.0) {
        lo = v / 10.0;
        hi = v * 10.0;
    } else if (varied.two_sided) {
        const double a = v == 0.0 ? 3.0 : 2.0 * std::fabs(v);
        lo = v - a;
        hi = v + a;
    } else if (varied.integer && v >= 10.0) {
        lo = v - 20.0;
        hi = v + 20.0;
    } else if (varied.integer) {
        const double a = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
        hi = v + a;
        lo = (v >= 0.0 && v - a <= 0.0) ? 0.0 : v - a;
    } else if (v != 0.0) {
        lo = std::min(0.25 * v, 1.75 * v);
        hi = std::max(0.25 * v, 1.75 * v);
    } else {
        lo = -1.0;
        hi = 1.0;
    }
    if (varied.minimum && *varied.minimum > lo) lo = *varied.minimum;
    if (varied.maximum && *varied.maximum < hi) hi = *varied.maximum;
    // When clamping leaves an empty or inverted span, or a NaN, the span is widened upward from
    // lo.
    if (!(hi > lo)) hi = lo + (varied.integer ? 4.0 : 1.0);
    return {lo, hi};
}

std::vector<double> input_samples(const VariedInput& varied, std::size_t n) {
    const double v = varied.value;
    std::vector<double> samples;
    // At most 64 finite samples are kept, in their given order.
    if (varied.samples) {
        for (const double x : *varied.samples) {
            if (samples.size() >= 64) break;
            if (std::isfinite(x)) samples.push_back(x);
        }
    } else {
        const auto [lo, hi] = input_range(varied);
        if (varied.stepped) {
            // Half-width is n/2, kept within 1 to 8, so there are at most 17 points, and only
            // those inside the range are kept.
            std::size_t h = n / 2;
            if (h == 0) h = 1;
            if (h > 8) h = 8;
            const auto half = static_cast<long long>(h);
            for (long long k = -half; k <= half; ++k) {
                const double x = v + static_cast<double>(k) * varied.step;
                if (x >= lo && x <= hi) samples.push_back(x);
            }
        } else if (varied.integer) {
            // Example: range [0,7] has count 8. With n=3, stride is 3 and taken is 3, giving 0, 3,
            // 6.
            const double count = hi < lo ? 1.0 : std::floor(hi - lo) + 1.0;
            double stride = std::ceil(count / static_cast<double>(n == 0 ? 1 : n));
            if (stride < 1.0) stride = 1.0;
            const double taken = std::ceil(count / stride);
            for (double i = 0.0; i < taken; i += 1.0) samples.push_back(lo + i * stride);
        } else {
            // Dividing by n-1 makes the ends land on lo and hi. For n=1 only lo is produced, and
            // for n=0 nothing is.
            const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
            for (std::size_t i = 0; i < n; ++i) {
                const double at = static_cast<double>(i);
                samples.push_back(varied.logarithmic && lo > 0.0 ? lo * std::pow(hi / lo, at / last)
                                                                 : lo + (hi - lo) * at / last);
            }
        }
    }
    bool holds_value = false;
    for (const double x : samples) holds_value = holds_value || varied_input::near_value(x, v);
    // A missing current value is added and the samples re-sorted. When the value is present, given
    // samples keep their given order.
    if (!holds_value) {
        samples.push_back(v);
        sort_samples(std::span<double>(samples), [](double x) { return x; });
    } else if (!varied.samples) {
        sort_samples(std::span<double>(samples), [](double x) { return x; });
    }
    return samples;
}

std::vector<double> pick_evenly(std::span<const double> values, std::size_t n) {
    if (n >= values.size() || n < 2) return std::vector<double>(values.begin(), values.end());
    std::vector<double> picked;
    picked.reserve(n);
    // Integer division spreads the picks over the list. For example, 10 values with n=4 pick
    // indices 0, 3, 6, 9. When n is below 2 or at least the list size, every value is returned.
    for (std::size_t i = 0; i < n; ++i) picked.push_back(values[i * (values.size() - 1) / (n - 1)]);
    return picked;
}

std::string input_axis_title(const VariedInput& varied, std::size_t label_limit) {
    return truncate_title(capitalise_first(varied.label), label_limit) + unit_part(varied.unit);
}

std::string varied_input_name(const VariedInput& varied) {
    if (varied.text) return "the number in " + varied.name;
    if (varied.place == VariedPlace::Scalar) return varied.name;
    if (!varied.matrix_entry) return varied.name + "[" + std::to_string(varied.index + 1) + "]";
    // A row length of 0 is treated as 1. With row length 3, index 5 reads [2,3].
    const std::size_t row_length = varied.row_length == 0 ? 1 : varied.row_length;
    return varied.name + "[" + std::to_string(varied.index / row_length + 1) + "," +
           std::to_string(varied.index % row_length + 1) + "]";
}

}  // namespace zv
