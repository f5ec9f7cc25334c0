// A question in words asked of the built-in model: whatever the bytes, the
// answer has an outcome and a message, and it writes as JSON that reads back.
// An answer may end in "INTERNAL_ERROR" by design (the checked run refuses an
// output that is not a number), so that outcome is no finding here.
#include "fuzz_targets.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/ask/ask_question.hpp>
#include <zv/json/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace ask_question_fuzz {

bool has_text(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() && !value->as_string().empty();
}

}  // namespace ask_question_fuzz

int fuzz::ask_question(const std::uint8_t* data, std::size_t size) {
    namespace aq = ::ask_question_fuzz;
    const std::string_view question(reinterpret_cast<const char*>(data), size);
    const zv::AskResult result = zv::ask_question(orbista::builtin_model(), question);
    if (!result.is_object() || !aq::has_text(result, "outcome") || !aq::has_text(result, "message")) std::abort();
    if (!zv::parse_json(zv::write_json(result))) std::abort();
    return 0;
}
