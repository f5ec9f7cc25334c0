// The rows a decision stump's split search starts from.
#include "stump_rows.hpp"

#include <orbista/framework/shared_readers.hpp>

#include <cstdint>

namespace orbista::stump_rows {

using zv::RuntimeValue;

RuntimeValue stump_all_rows(std::int64_t n) { return zv::list_value(range_list(1, 0, n)); }

}  // namespace orbista::stump_rows
