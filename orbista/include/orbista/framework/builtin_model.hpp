// The built-in domain model: its model data, embedded at build time, loaded
// once per process into one ModelPack whose native entry is solve_native, and
// shared read-only by every thread for the rest of the process.
#pragma once

#include <zv/base/text_failure.hpp>
#include <zv/pack/model_pack.hpp>

#include <string_view>

namespace orbista {

// The shared pack. The first call, from any thread, loads it; a concurrent
// caller waits; every call returns the same object. Model data that does not
// load stops the program (see load_model_data).
const zv::ModelPack& builtin_model();

// Reads the embedded model data and installs solve_native as the pack's
// native entry. Runs only inside the one-time initialisation of
// builtin_model. A document that does not load writes
//   the bundled model data is valid: "{error}"
// to standard error and ends the process with a non-zero exit code: nothing
// that needs the model could go on, and a worker thread cannot end alone.
zv::ModelPack load_model_data();

// The same from a given text, without stopping: the pack with its native
// entry set, or the loader's error text.
zv::TextResult<zv::ModelPack> load_model_data_text(std::string_view text);

// Ends the process after writing the message above for `error`.
[[noreturn]] void stop_on_invalid_model_data(std::string_view error);

// The embedded model data document (generated at build time from
// orbista/data).
std::string_view embedded_model_data();

// The embedded model descriptor document (generated at build time from
// orbista/data/descriptor).
std::string_view embedded_descriptor();

// The built-in model as the desktop sees it.
struct BuiltinModel {
    std::string_view id;
    const zv::ModelPack& (*model)();
    // The embedded model descriptor document.
    std::string_view (*descriptor)();
};

inline constexpr BuiltinModel builtin_model_record{"orbista", &builtin_model, &embedded_descriptor};

}  // namespace orbista
