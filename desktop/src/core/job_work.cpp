#include "core/job_work.hpp"

#include "core/compute_answer.hpp"

namespace desktop {

JobWork default_job_work() {
    return JobWork{.compute = &compute_answer,
                   .figures = &figures_for_answer,
                   .rasterise = [](std::string_view svg, bool /*dark*/, float scale) { return rasterise_svg(svg, scale); }};
}

}  // namespace desktop
