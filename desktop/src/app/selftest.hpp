// The "--selftest" mode: every capability's worked example computed, its
// figures drawn and its formulas laid out, with a report on standard output.
#pragma once

namespace desktop {

// The process exit code of the mode: 0 when every check passed, else 1.
int run_selftest();

}  // namespace desktop
