#include "app/version.hpp"

#include <orbista/model_identity.hpp>

namespace desktop {

std::string version_line() {
    return "ZEVRIK Orbista 1.2.0 (model " + std::string(orbista::model_id()) + ")";
}

}  // namespace desktop
