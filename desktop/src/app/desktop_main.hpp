// The program's entry after the runtime has started: the console modes, or
// the window until the user closes it.
#pragma once

namespace desktop {

// The process's exit code: 0 normally, 1 when the self-test fails or the
// window cannot be opened.
int desktop_main(int argc, const char* const* argv);

}  // namespace desktop
