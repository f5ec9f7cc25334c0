/*
 * Formats the About window's catalogue figures: catalogue_line sums the capability counts over all
 * models and prints the total through group_thousands.
 */
#include "core/about_text.hpp"

namespace desktop {

std::string group_thousands(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // 1234567 gets commas before 2 and 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string catalogue_line(std::span<const zv::IndexModel> catalogue) {
    std::uint64_t capabilities = 0;
    for (const zv::IndexModel& model : catalogue) capabilities += zv::capability_count(model);
    if (catalogue.size() == 1) {
        const zv::IndexModel& model = catalogue.front();
        return group_thousands(capabilities) + " capabilities in " + std::to_string(model.topics.size()) +
               " topics (model version " + model.version + "). The app with every ZEVRIK model is at " + family_site +
               ".";
    }
    return std::to_string(catalogue.size()) + " models, " + group_thousands(capabilities) + " capabilities.";
}

}  // namespace desktop
