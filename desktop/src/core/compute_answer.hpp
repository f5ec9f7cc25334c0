// The one place where the desktop asks the engine for an answer: a filled
// form written as a request text, solved, and read back into the record the
// capability page shows; and the figures of a solved answer, rasterised.
// Both run on worker threads only.
#pragma once

#include "core/capability_form.hpp"
#include "core/job_work.hpp"
#include "core/raster_figure.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// {"key","inputs","target"} written compactly: every non-blank row but the
// target's, its trimmed value as a JSON string, with the trimmed unit after
// one space when the row's kind takes a unit.
std::string form_request_text(const CapabilityForm& form);

// Solves the form and reads the answer back. Never fails: every outcome of
// the engine is an answer.
ComputeResult compute_answer(const orbista::BuiltinModel& model, const CapabilityForm& form);

// At most four figures of the request's answer, each rasterised at `scale`;
// a figure that cannot be rasterised has no image.
std::vector<RasterFigure> figures_for_answer(const orbista::BuiltinModel& model, std::string_view request_text,
                                             bool dark, float scale);

}  // namespace desktop
