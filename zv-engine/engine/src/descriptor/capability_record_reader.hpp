// Reading one CapData from the descriptor document (part of reading the
// descriptor; any error fails the whole document).
#pragma once

#include <zv/descriptor/capability_record.hpp>
#include <zv/json/json_cursor.hpp>

namespace zv::capability_record_reader {

JsonRead<CapData> read_cap_data(JsonCursor& cursor);

}  // namespace zv::capability_record_reader
