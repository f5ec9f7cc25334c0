// The work a job does on its worker thread: computing a form's answer,
// drawing that answer's figures, and rasterising one figure. The jobs reach
// it through this record so that tests can put their own work in its place.
#pragma once

#include "core/capability_form.hpp"
#include "core/computed_answer.hpp"
#include "core/raster_figure.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ComputeResult {
    ComputedAnswer answer;
    std::string request_text;  // the request the answer was solved from
};

struct JobWork {
    // Every function is called on worker threads, several at a time.
    std::function<ComputeResult(const orbista::BuiltinModel& model, const CapabilityForm& form)> compute;
    std::function<std::vector<RasterFigure>(const orbista::BuiltinModel& model, std::string_view request_text,
                                            bool dark, float scale)>
        figures;
    std::function<std::optional<RasterImage>(std::string_view svg, bool dark, float scale)> rasterise;
};

// compute_answer, figures_for_answer and the figure rasteriser.
JobWork default_job_work();

}  // namespace desktop
