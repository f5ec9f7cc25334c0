// The catalogue index of the product family, embedded at build time and read
// once per process.
#pragma once

#include <zv/descriptor/catalogue_index.hpp>

#include <string_view>
#include <vector>

namespace desktop {

// The embedded index document (generated at build time from
// desktop/data/catalogue).
std::string_view embedded_catalogue_index();

// The models of the catalogue in document order. The first call, from any
// thread, reads the document; a concurrent caller waits; every call returns
// the same list, which is never changed or freed.
const std::vector<zv::IndexModel>& catalogue_index();

// Reads an index document; one that does not read stops the program with
//   the bundled index is valid: {line and column}: {error}
// on standard error: nothing that needs the catalogue could go on.
std::vector<zv::IndexModel> read_catalogue_or_stop(std::string_view text);

}  // namespace desktop
