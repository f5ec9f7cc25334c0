// The model descriptor of a built-in domain model: per capability its
// presentation record and its two explanation templates.
#pragma once

#include <zv/descriptor/capability_record.hpp>
#include <zv/json/json_cursor.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The explanation templates of one capability; either may be absent.
struct Explain {
    std::optional<std::string> short_template;     // key "short"
    std::optional<std::string> standard_template;  // key "standard"
};

struct ModelDescriptor {
    std::string id;
    std::string dist;
    std::string display;
    std::string version;
    std::map<std::string, CapData, std::less<>> caps;
    std::map<std::string, Explain, std::less<>> explain;

    // The entries under a capability key, or nullptr.
    const CapData* cap(std::string_view key) const;
    const Explain* explanation(std::string_view key) const;
};

// Reads a descriptor document in one pass. The keys "field", "summary" and
// "topics" (or any other undeclared key) are skipped; `id`, `display` and
// `caps` are required. Formula trees are kept as JSON values, unchecked.
JsonRead<ModelDescriptor> read_model_descriptor(std::string_view text);

// The same, with the empty descriptor in place of any error: a descriptor
// that does not read must not stop the program, and nobody is told.
ModelDescriptor read_model_descriptor_or_empty(std::string_view text);

}  // namespace zv
