// The methods of dicts. Keys are found by a scan in insertion order with
// values_equal (the stored key on the left) under a shared borrow; the
// exclusive borrow is taken only around a change, after the scan.
#include <zv/py/call_method.hpp>

#include "method_support.hpp"

#include <zv/py/subscript.hpp>
#include <zv/py/text_forms.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace zv {

namespace dict_methods {

using namespace method_detail;
using Entry = std::pair<RuntimeValue, RuntimeValue>;

std::optional<std::size_t> find_key(DictCell& cell, const RuntimeValue& key) {
    SharedBorrow borrow(cell.borrow);
    for (std::size_t i = 0; i < cell.items.size(); ++i)
        if (values_equal(cell.items[i].first, key)) return i;
    return std::nullopt;
}

std::optional<RuntimeValue> value_of_key(DictCell& cell, const RuntimeValue& key) {
    SharedBorrow borrow(cell.borrow);
    for (const auto& [stored, value] : cell.items)
        if (values_equal(stored, key)) return value;
    return std::nullopt;
}

Result<RuntimeValue> get_value(DictCell& cell, MethodArgs args) {
    const RuntimeValue key = TRY(method_argument(args, 0, "get"));
    if (std::optional<RuntimeValue> found = value_of_key(cell, key)) return std::move(*found);
    return args.size() > 1 ? args[1] : none_value();
}

Result<RuntimeValue> pop_entry(DictCell& cell, MethodArgs args) {
    const RuntimeValue key = TRY(method_argument(args, 0, "pop"));
    const std::optional<std::size_t> at = find_key(cell, key);
    if (!at) {
        if (args.size() > 1) return args[1];
        return key_error(value_repr(key));
    }
    Entry taken = take_item(cell, *at);
    return std::move(taken.second);
}

// The value of k as subscripting finds it; when there is none, d is stored
// under k as item assignment does, and returned. d is needed only then.
Result<RuntimeValue> set_default(const RuntimeValue& receiver, DictCell& cell, MethodArgs args) {
    const RuntimeValue key = TRY(method_argument(args, 0, "setdefault"));
    if (std::optional<RuntimeValue> found = value_of_key(cell, key)) return std::move(*found);
    const RuntimeValue fallback = TRY(method_argument(args, 1, "setdefault"));
    TRY_STATUS(value_setitem(receiver, key, fallback));
    return fallback;
}

// keys(), values() and items(): a list of one value made from each entry.
template <class FromEntry>
RuntimeValue list_of_entries(DictCell& cell, FromEntry from_entry) {
    SharedBorrow borrow(cell.borrow);
    std::vector<RuntimeValue> out;
    out.reserve(cell.items.size());
    for (const Entry& entry : cell.items) out.push_back(from_entry(entry));
    return list_value(std::move(out));
}

RuntimeValue keys_of(DictCell& cell) {
    return list_of_entries(cell, [](const Entry& e) { return e.first; });
}
RuntimeValue values_of(DictCell& cell) {
    return list_of_entries(cell, [](const Entry& e) { return e.second; });
}
RuntimeValue items_of(DictCell& cell) {
    return list_of_entries(cell, [](const Entry& e) { return tuple_value({e.first, e.second}); });
}

// Each pair of other is stored as item assignment does: an equal key keeps
// its place and takes the new value, a new key is appended. The pairs are
// read from a snapshot, since each store needs the receiver's exclusive
// borrow and other may be the receiver itself.
Result<RuntimeValue> update_from(const RuntimeValue& receiver, MethodArgs args) {
    const RuntimeValue other = TRY(method_argument(args, 0, "update"));
    if (!other.is(ValueKind::Dict)) return unsupported_error("dict.update with a non-dict");
    // Every pair would be stored onto itself; a key that equals nothing (a
    // NaN) must not be appended a second time.
    if (same_cell(receiver, other)) return none_value();
    for (auto& [key, value] : snapshot_of(other.dict_cell()))
        TRY_STATUS(value_setitem(receiver, key, std::move(value)));
    return none_value();
}

}  // namespace dict_methods

Result<RuntimeValue> dict_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    if (!receiver.is(ValueKind::Dict)) return call_method(receiver, name, args);
    DictCell& cell = receiver.dict_cell();
    switch (name.size()) {
        case 3:
            if (name == "get") return dict_methods::get_value(cell, args);
            if (name == "pop") return dict_methods::pop_entry(cell, args);
            break;
        case 4:
            if (name == "keys") return dict_methods::keys_of(cell);
            if (name == "copy") return dict_value(method_detail::snapshot_of(cell));
            break;
        case 5:
            if (name == "items") return dict_methods::items_of(cell);
            if (name == "clear") return method_detail::replace_items(cell, {});
            break;
        case 6:
            if (name == "values") return dict_methods::values_of(cell);
            if (name == "update") return dict_methods::update_from(receiver, args);
            break;
        case 10:
            if (name == "setdefault") return dict_methods::set_default(receiver, cell, args);
            break;
        default: break;
    }
    return method_detail::unknown_method("method .", name);
}

}  // namespace zv
