// Readers of the records inside the model data document, shared by the pack
// loader. Each gives its record or the first error text.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zv/base/text_failure.hpp"
#include "zv/pack/json_fields.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/pack/model_pack_loader.hpp"

namespace zv::pack_detail {

// The elements of the array under the key; empty for anything else.
std::span<const JsonValue> record_list(const JsonValue& object, std::string_view key);

// The node under the key, or JSON null when the key is absent (which the
// formula reader refuses as "an expression node must be an object").
const JsonValue& member_or_null(const JsonValue& object, std::string_view key);

TextResult<Kind> read_kind(std::string name, const JsonValue& object);
TextResult<Procedure> read_procedure(const JsonValue& object);

}  // namespace zv::pack_detail
