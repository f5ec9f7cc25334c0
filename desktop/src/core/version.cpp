/*
 * Builds the strings the program shows from the first built-in model's id. The window title looks
 * that id up in the catalogue index, the program name hyphenates it, and the version and usage
 * lines are put together from those two.
 */
#include "core/version.hpp"

#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"

#include <algorithm>

namespace desktop {

std::string_view app_version() { return ZV_VERSION; }

std::string window_title_for(std::span<const zv::IndexModel> catalogue, std::string_view model_id) {
    const zv::IndexModel* model = zv::find_index_model(catalogue, model_id);
    return model == nullptr ? std::string("ZEVRIK") : "ZEVRIK " + model->display;
}

std::string window_title() { return window_title_for(catalogue_index(), builtin_models()[0].id); }

// Underscores become hyphens, so an id "a_b" gives "zevrik-a-b".
std::string program_name() {
    std::string word(builtin_models()[0].id);
    std::replace(word.begin(), word.end(), '_', '-');
    return "zevrik-" + word;
}

std::string version_line() {
    return window_title() + " " + std::string(app_version()) + " (model " + std::string(builtin_models()[0].id) + ")";
}

std::string usage_line() {
    return "usage: " + program_name() +
           " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | --version";
}

}  // namespace desktop
