#include "app/selftest.hpp"

#include <cstdio>

namespace desktop {

int run_selftest() {
    // The checks are not part of this build yet; saying so (and failing)
    // keeps a script from mistaking the mode for a pass.
    std::fputs("ZEVRIK self-test: not available in this build.\n", stderr);
    return 1;
}

}  // namespace desktop
