// Identity of the domain model this library carries.
#pragma once

#include <string_view>

namespace orbista {

std::string_view model_id();

}  // namespace orbista
