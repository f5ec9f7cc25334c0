// The model descriptors of the built-in models: one slot per entry of the
// built-in model table, filled on the first use of that model and kept for
// the life of the process.
#pragma once

#include <orbista/framework/builtin_model.hpp>
#include <zv/descriptor/model_descriptor.hpp>

#include <cstddef>
#include <span>

namespace desktop {

// The program's table of built-in models, fixed at build time.
std::span<const orbista::BuiltinModel> builtin_models();

// The descriptor of built-in model i (0 for orbista). The first call for i
// reads that model's descriptor text; one that does not read leaves the
// empty descriptor, silently. Every later call returns the same record. An i
// beyond the table is a programming error and stops the program.
const zv::ModelDescriptor& model_descriptor(std::size_t i);

}  // namespace desktop
