#include "core/catalogue.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace desktop {

std::vector<zv::IndexModel> read_catalogue_or_stop(std::string_view text) {
    zv::JsonRead<std::vector<zv::IndexModel>> models = zv::read_catalogue_index(text);
    if (!models) {
        const std::string line = "the bundled index is valid: " + models.error().text() + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        // The first reader may be a worker thread, which cannot end alone.
        std::_Exit(EXIT_FAILURE);
    }
    return std::move(*models);
}

const std::vector<zv::IndexModel>& catalogue_index() {
    // Read once; never destroyed, since detached workers may still read it
    // while main returns.
    static const std::vector<zv::IndexModel>* const models =
        new std::vector<zv::IndexModel>(read_catalogue_or_stop(embedded_catalogue_index()));
    return *models;
}

}  // namespace desktop
