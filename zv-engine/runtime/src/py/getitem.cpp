// obj[key]: positions of texts, lists and tuples, keys of dicts, groups of
// matches; and the index reading rule every integer position goes through.
#include <zv/py/subscript.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex_match.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>

namespace zv {

// A position is read exactly as any 64-bit integer argument is.
Result<std::int64_t> read_index(const RuntimeValue& key) { return value_to_i64(key); }

Result<std::size_t> normalize_index(std::int64_t index, std::size_t length) {
    // Lengths are far below 2**63; index + length cannot overflow for a
    // negative index.
    const auto n = static_cast<std::int64_t>(length);
    if (index < 0) index += n;
    if (index < 0 || index >= n) return index_error();
    return static_cast<std::size_t>(index);
}

namespace getitem {

Result<RuntimeValue> text_item(const StrPayload& str, std::int64_t index) {
    const std::size_t i = TRY(normalize_index(index, static_cast<std::size_t>(str.char_count())));
    if (str.is_ascii()) return str_value(std::string(1, str.text[i]));
    // The position is in range, so the character exists.
    return str_value(unicode::char_at(str.text, i).value_or(std::string()));
}

Result<RuntimeValue> dict_item(const DictCell& cell, const RuntimeValue& key) {
    for (const auto& [stored, value] : cell.items)
        if (values_equal(stored, key)) return value;
    return key_error(value_repr(key));
}

}  // namespace getitem

Result<RuntimeValue> value_getitem(const RuntimeValue& obj, const RuntimeValue& key) {
    switch (obj.kind()) {
        case ValueKind::Str: return getitem::text_item(obj.str_payload(), TRY(read_index(key)));
        case ValueKind::List: {
            const std::int64_t index = TRY(read_index(key));
            ListCell& cell = obj.list_cell();
            SharedBorrow borrow(cell.borrow);
            return cell.items[TRY(normalize_index(index, cell.items.size()))];
        }
        case ValueKind::Tuple: {
            const std::int64_t index = TRY(read_index(key));
            const auto& items = obj.tuple_cell().items;
            return items[TRY(normalize_index(index, items.size()))];
        }
        case ValueKind::Dict: {
            DictCell& cell = obj.dict_cell();
            SharedBorrow borrow(cell.borrow);
            return getitem::dict_item(cell, key);
        }
        case ValueKind::Match: return match_group_value(regex_match_of(obj), key);
        default: return type_error("object is not subscriptable");
    }
}

}  // namespace zv
