// The "--selftest" mode: every capability's worked example computed, its
// figures drawn and its formulas laid out, with a report on standard output.
#pragma once

#include "core/selftest_checks.hpp"

#include <zv/descriptor/model_descriptor.hpp>

#include <string_view>

namespace desktop {

// The process exit code of the mode: 0 when every check passed, else 1.
int run_selftest();

// The formula check in one frame of an off-screen GUI context with the
// program's fonts: no window, no display.
MathCheck math_check_off_screen(const zv::ModelDescriptor& descriptor, std::string_view model_id);

}  // namespace desktop
