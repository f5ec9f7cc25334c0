// The texts of the About window that are computed from the catalogue.
#pragma once

#include <zv/descriptor/catalogue_index.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace desktop {

// The count with a comma between groups of three digits from the right:
// 3438 gives 3,438.
std::string group_thousands(std::uint64_t count);

// "{M} models, {C} capabilities." over the whole catalogue; for a catalogue
// of one model its capabilities, topics and version and the family's web
// site.
std::string catalogue_line(std::span<const zv::IndexModel> catalogue);

// Where the product family and its maker are found.
inline constexpr char family_site[] = "https://zevrik.example";
inline constexpr char contact_line[] = "https://zevrik.example \u00b7 hello@zevrik.example \u00b7 support@zevrik.example";

}  // namespace desktop
