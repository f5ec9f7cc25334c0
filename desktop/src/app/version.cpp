/*
 * Builds the command line's version text from the ZV_VERSION macro and the built-in model's id.
 */
#include "app/version.hpp"

#include <orbista/framework/builtin_model.hpp>

namespace desktop {

std::string version_line() {
    return "ZEVRIK Orbista " ZV_VERSION " (model " + std::string(orbista::builtin_model_record.id) + ")";
}

}  // namespace desktop
