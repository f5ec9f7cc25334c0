// The one fuzz program: ZV_FUZZ_TARGET names the target it runs (one link
// for every target keeps the sanitizer build small). Two commands stand in
// for fuzzing: --list-targets prints the names, --write-seeds DIR writes the
// starting corpus.
#include "fuzz_targets.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace fuzz_main {

constexpr std::array<NamedTarget, 11> kTargets = {{
        {"expression_reader", &expression_reader},
        {"format_spec", &format_spec},
        {"input_readers", &input_readers},
        {"json_reader", &json_reader},
        {"logic_text", &logic_text},
        {"number_constructors", &number_constructors},
        {"number_text", &number_text},
        {"regex", &regex},
        {"solve_inputs", &solve_inputs},
        {"solve_request", &solve_request},
        {"unit_text", &unit_text},
}};

Target selected = nullptr;

}  // namespace fuzz_main

std::span<const NamedTarget> targets() { return fuzz_main::kTargets; }

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (*argc >= 2 && std::strcmp((*argv)[1], "--list-targets") == 0) {
        for (const fuzz::NamedTarget& target : fuzz::targets()) std::printf("%.*s\n", int(target.name.size()), target.name.data());
        std::exit(0);
    }
    if (*argc >= 3 && std::strcmp((*argv)[1], "--write-seeds") == 0) std::exit(fuzz::write_seed_corpus((*argv)[2]));
    const char* wanted = std::getenv("ZV_FUZZ_TARGET");
    for (const fuzz::NamedTarget& target : fuzz::targets()) {
        if (wanted != nullptr && target.name == wanted) fuzz::fuzz_main::selected = target.run;
    }
    if (fuzz::fuzz_main::selected == nullptr) {
        std::fprintf(stderr, "set ZV_FUZZ_TARGET to one of the targets (--list-targets)\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::fuzz_main::selected(data, size);
}
