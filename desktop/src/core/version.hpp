// The names the program shows: the window title, the program name, and the
// version and usage lines of the command line.
#pragma once

#include <zv/descriptor/catalogue_index.hpp>

#include <span>
#include <string>
#include <string_view>

namespace desktop {

// The application version, "1.2.0" (from the project's version).
std::string_view app_version();

// "ZEVRIK" and the catalogue's display title of the model ("ZEVRIK
// Orbista"), or "ZEVRIK" alone when the catalogue does not list the model.
std::string window_title_for(std::span<const zv::IndexModel> catalogue, std::string_view model_id);

// The window title of the built-in model.
std::string window_title();

// "zevrik-" and the model word, hyphenated: "zevrik-orbista".
std::string program_name();

// "ZEVRIK Orbista 1.2.0 (model orbista)".
std::string version_line();

// usage: zevrik-orbista [--open <model>/<capability>] [--theme dark|light] [--ask "question"] | --selftest | --version
std::string usage_line();

}  // namespace desktop
