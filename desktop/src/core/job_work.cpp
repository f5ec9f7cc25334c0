/*
 * Builds the default JobWork from the program's compute, figure and rasterise functions.
 */
#include "core/job_work.hpp"

#include "core/compute_answer.hpp"
#include "core/figure_job.hpp"

namespace desktop {

JobWork default_job_work() {
    return JobWork{.compute = &compute_answer, .figures = &figures_for_answer, .rasterise = &rasterise_svg};
}

}  // namespace desktop
