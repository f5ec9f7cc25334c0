/*
 * Reports the model identifier as the fixed string "orbista".
 */
#include <orbista/model_identity.hpp>

namespace orbista {

std::string_view model_id() { return "orbista"; }

}  // namespace orbista
