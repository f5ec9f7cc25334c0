// The program's name and version as the command line prints them.
#pragma once

#include <string>

namespace desktop {

std::string version_line();

}  // namespace desktop
