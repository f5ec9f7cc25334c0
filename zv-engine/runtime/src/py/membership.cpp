// `needle in container`: substring, dict key or element, found by a linear
// scan with values_equal (element first, needle second).
#include "method_support.hpp"
#include <zv/py/subscript.hpp>

#include <zv/py/compare.hpp>

#include <string>
#include <vector>

namespace zv {

Result<bool> value_contains(const RuntimeValue& container, const RuntimeValue& needle) {
    switch (container.kind()) {
        case ValueKind::Str:
            if (!needle.is(ValueKind::Str)) return type_error("a str is required");
            // Byte search is exact for well-formed UTF-8: a character's
            // encoding never matches inside another's.
            return container.as_str().find(needle.as_str()) != std::string::npos;
        case ValueKind::Dict: {
            DictCell& cell = container.dict_cell();
            SharedBorrow borrow(cell.borrow);
            for (const auto& [key, value] : cell.items)
                if (values_equal(key, needle)) return true;
            return false;
        }
        case ValueKind::List:
        case ValueKind::Set: {
            // Equality only reads (shared borrows), so the cell is scanned in
            // place rather than copied.
            ListCell& cell = container.list_cell();
            SharedBorrow borrow(cell.borrow);
            return method_detail::holds_equal(cell.items, needle);
        }
        case ValueKind::Tuple: return method_detail::holds_equal(container.tuple_cell().items, needle);
        default: return method_detail::holds_equal(TRY(iterate_value(container)), needle);
    }
}

}  // namespace zv
