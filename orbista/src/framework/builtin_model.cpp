#include <orbista/framework/builtin_model.hpp>
#include <orbista/framework/dispatch.hpp>

#include <zv/base/result.hpp>
#include <zv/pack/model_pack_loader.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace orbista {

namespace builtin_model_impl {

// The error text as a quoted debug string, escaped as runtime error messages
// are ("Other(\"...\")" without its frame).
std::string quoted(std::string_view text) {
    const std::string framed = zv::format_runtime_error(zv::RuntimeError{zv::ErrorKind::Other, std::string(text)});
    constexpr std::string_view prefix = "Other(";
    return framed.substr(prefix.size(), framed.size() - prefix.size() - 1);
}

}  // namespace builtin_model_impl

zv::TextResult<zv::ModelPack> load_model_data_text(std::string_view text) {
    zv::TextResult<zv::ModelPack> pack = zv::load_model_pack(text);
    if (pack) pack->native = &solve_native;
    return pack;
}

void stop_on_invalid_model_data(std::string_view error) {
    const std::string line = "the bundled model data is valid: " + builtin_model_impl::quoted(error) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // No thread can go on without the model, and a worker cannot end alone.
    std::_Exit(EXIT_FAILURE);
}

zv::ModelPack load_model_data() {
    zv::TextResult<zv::ModelPack> pack = load_model_data_text(embedded_model_data());
    if (!pack) stop_on_invalid_model_data(pack.error());
    return std::move(*pack);
}

const zv::ModelPack& builtin_model() {
    // One load per process; a concurrent first caller waits for it. The pack
    // is never destroyed: detached workers may still read it while main returns.
    static const zv::ModelPack* const pack = new zv::ModelPack(load_model_data());
    return *pack;
}

}  // namespace orbista
