// translate: each character looked up in a dict table by its code point.
#include <zv/py/compare.hpp>
#include <zv/py/str_methods.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>
#include <unordered_map>

namespace zv {

namespace str_translate {

constexpr std::size_t no_entry = static_cast<std::size_t>(-1);

// Appends what the table maps one character to.
Status apply_entry(std::string& out, const RuntimeValue& mapped) {
    switch (mapped.kind()) {
        case ValueKind::None: return {};
        case ValueKind::Str:
            if (mapped.as_str().size() > kTextByteLimit - out.size()) return text_too_large_error();
            out += mapped.as_str();
            return {};
        case ValueKind::Int: {
            // Range-checked as 64 bits: a narrowing cast first would wrap
            // 2**32 + 98 round to 'b'.
            const std::int64_t cp = mapped.as_int();
            if (cp < 0 || cp > 0x10FFFF || !unicode::is_scalar_value(static_cast<char32_t>(cp)))
                return value_error("chr() arg not in range");
            unicode::append_utf8(out, static_cast<char32_t>(cp));
            return {};
        }
        // An int beyond 64 bits is an int too, and never a code point.
        case ValueKind::BigInt: return value_error("chr() arg not in range");
        default: return type_error("character mapping must return integer, None or str");
    }
}

}  // namespace str_translate

Result<RuntimeValue> translate_text(std::string_view text, const RuntimeValue& table) {
    if (!table.is(ValueKind::Dict)) return type_error("unsupported operand for translate");
    DictCell& cell = table.dict_cell();
    SharedBorrow borrow(cell.borrow);

    // Each distinct character is looked up once: the scan of the table with
    // values_equal is linear, and texts repeat their characters.
    std::unordered_map<char32_t, std::size_t> entry_of;
    const auto lookup = [&](char32_t cp) {
        const auto [slot, fresh] = entry_of.try_emplace(cp, str_translate::no_entry);
        if (fresh) {
            const RuntimeValue key = int_value(static_cast<std::int64_t>(cp));
            for (std::size_t i = 0; i < cell.items.size(); ++i) {
                if (values_equal(cell.items[i].first, key)) {
                    slot->second = i;
                    break;
                }
            }
        }
        return slot->second;
    };

    std::string out;
    out.reserve(text.size());
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const std::size_t entry = lookup(*it);
        if (entry == str_translate::no_entry) {
            if (it.next_offset() - it.offset() > kTextByteLimit - out.size()) return text_too_large_error();
            out += text.substr(it.offset(), it.next_offset() - it.offset());
            continue;
        }
        TRY_STATUS(str_translate::apply_entry(out, cell.items[entry].second));
    }
    return str_value(std::move(out));
}

}  // namespace zv
