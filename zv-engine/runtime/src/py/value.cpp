/*
 * Builds the heap-backed runtime values by handing a newly allocated payload to
 * RuntimeValue::adopt_payload, and answers the generic questions asked of any value: truth,
 * identity, length, iteration, type name and integer conversion. Lists and sets share the ListCell
 * payload and differ only in their ValueKind, so the same code serves both. Reads of list, set and
 * dict cells happen under a SharedBorrow of the cell's borrow, held until the read is done; tuple
 * cells are read without one. int_value_from_bigint keeps integers in their smallest form,
 * returning an Int whenever the value fits in 64 bits.
 */
#include <zv/py/value.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/poly.hpp>
#include <zv/unicode/unicode.hpp>

namespace zv {

// Counts code points rather than bytes and caches the answer; a negative cached_count_ means the
// text has not been counted yet. Example: "né" is three UTF-8 bytes but counts as 2.
std::int64_t StrPayload::char_count() const {
    if (cached_count_ < 0) cached_count_ = static_cast<std::int64_t>(unicode::count_code_points(text));
    return cached_count_;
}

RuntimeValue str_value(std::string text) {
    return RuntimeValue::adopt_payload(ValueKind::Str, new StrPayload(std::move(text)));
}

RuntimeValue list_value(std::vector<RuntimeValue> items) {
    return RuntimeValue::adopt_payload(ValueKind::List, new ListCell(std::move(items)));
}

// Items are stored in the order given; nothing here removes duplicates.
RuntimeValue set_value(std::vector<RuntimeValue> items) {
    return RuntimeValue::adopt_payload(ValueKind::Set, new ListCell(std::move(items)));
}

RuntimeValue float_list_value(std::span<const double> xs) {
    std::vector<RuntimeValue> items;
    items.reserve(xs.size());
    for (double x : xs) items.push_back(float_value(x));
    return list_value(std::move(items));
}

RuntimeValue dict_value(std::vector<std::pair<RuntimeValue, RuntimeValue>> pairs) {
    return RuntimeValue::adopt_payload(ValueKind::Dict, new DictCell(std::move(pairs)));
}

RuntimeValue tuple_value(std::vector<RuntimeValue> items) {
    return RuntimeValue::adopt_payload(ValueKind::Tuple, new TupleCell(std::move(items)));
}

RuntimeValue fraction_value(ExactRational q) {
    return RuntimeValue::adopt_payload(ValueKind::Fraction, new FractionPayload(std::move(q)));
}

RuntimeValue fraction_value(SmallRational q) {
    return RuntimeValue::adopt_payload(ValueKind::Fraction, new FractionPayload(q));
}

// Example: 5 comes back as an Int, while 2^63 stays a BigInt. Because of this, a BigInt built here
// never holds zero.
RuntimeValue int_value_from_bigint(const BigInteger& n) {
    if (const auto small = bigint_to_i64(n)) return int_value(*small);
    return RuntimeValue::adopt_payload(ValueKind::BigInt, new BigIntPayload(n));
}

RuntimeValue function_value(NativeFunction fn) {
    return RuntimeValue::adopt_payload(ValueKind::Function, new FunctionPayload(std::move(fn)));
}

// Zero numbers, None and empty containers are false, in the manner of Python truth; kinds with no
// notion of emptiness are true.
bool value_truthy(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::None: return false;
        case ValueKind::Bool: return v.as_bool();
        case ValueKind::Int: return v.as_int() != 0;
        // A BigInt made by int_value_from_bigint is outside the int64 range and therefore
        // non-zero.
        case ValueKind::BigInt: return true;
        case ValueKind::Float: return v.as_float() != 0.0;  // NaN is true
        // -0.0 == 0.0, so a complex with both parts signed zero is also false.
        case ValueKind::Complex: return !(v.real() == 0.0 && v.imag() == 0.0);
        case ValueKind::Fraction:
            if (const SmallRational* q = v.small_fraction()) return q->numerator != 0;
            return sgn(v.as_fraction()) != 0;
        case ValueKind::Str: return !v.as_str().empty();
        case ValueKind::List:
        case ValueKind::Set: {
            ListCell& cell = v.list_cell();
            SharedBorrow borrow(cell.borrow);
            return !cell.items.empty();
        }
        case ValueKind::Dict: {
            DictCell& cell = v.dict_cell();
            SharedBorrow borrow(cell.borrow);
            return !cell.items.empty();
        }
        case ValueKind::Tuple: return !v.tuple_cell().items.empty();
        case ValueKind::Poly: return !poly_is_zero(v.payload_as<Poly>());
        case ValueKind::Expr: return !expr_is_zero_number(v.payload_as<Expr>());
        case ValueKind::Mpf: return !mpfr_zero_p(v.payload_as<MpFloat>().value);
        case ValueKind::Function:
        case ValueKind::Pattern:
        case ValueKind::Match: return true;
    }
    // Reached only for a kind value outside the named enumerators.
    return true;
}

// A cheap identity test: kinds must match, heap kinds compare payload pointers, and every other
// kind answers false.
bool value_is(const RuntimeValue& a, const RuntimeValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::None: return true;
        case ValueKind::Bool: return a.as_bool() == b.as_bool();
        // Equal Ints count as identical only within -5..256, CPython's well-known cached small
        // integers. For example, 7 is 7 is true, while 1000 is 1000 is false.
        case ValueKind::Int: return a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
        case ValueKind::Str:
        case ValueKind::List:
        case ValueKind::Tuple:
        case ValueKind::Dict:
        case ValueKind::Set: return a.payload() == b.payload();
        default: return false;
    }
}

// Str length is in code points through the cached char_count. Kinds without a length give a
// TypeError.
Result<RuntimeValue> value_len(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Str: return int_value(v.str_payload().char_count());
        case ValueKind::List:
        case ValueKind::Set: {
            ListCell& cell = v.list_cell();
            SharedBorrow borrow(cell.borrow);
            return int_value(static_cast<std::int64_t>(cell.items.size()));
        }
        case ValueKind::Dict: {
            DictCell& cell = v.dict_cell();
            SharedBorrow borrow(cell.borrow);
            return int_value(static_cast<std::int64_t>(cell.items.size()));
        }
        case ValueKind::Tuple: return int_value(static_cast<std::int64_t>(v.tuple_cell().items.size()));
        default: return type_error("object has no len()");
    }
}

// Returns a snapshot vector, so changes to a list or dict made while the caller iterates do not
// affect the loop. A Str is split into one Str per character, and a Dict yields its keys in stored
// order.
Result<std::vector<RuntimeValue>> iterate_value(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Str: {
            std::vector<RuntimeValue> out;
            for (std::string& ch : unicode::split_chars(v.as_str())) out.push_back(str_value(std::move(ch)));
            return out;
        }
        case ValueKind::List:
        case ValueKind::Set: {
            ListCell& cell = v.list_cell();
            SharedBorrow borrow(cell.borrow);
            // The copy is taken while the borrow is still held.
            return cell.items;
        }
        case ValueKind::Tuple: return v.tuple_cell().items;
        case ValueKind::Dict: {
            DictCell& cell = v.dict_cell();
            SharedBorrow borrow(cell.borrow);
            std::vector<RuntimeValue> keys;
            keys.reserve(cell.items.size());
            for (const auto& [key, value] : cell.items) keys.push_back(key);
            return keys;
        }
        default: return type_error("object is not iterable");
    }
}

std::string_view kind_type_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "NoneType";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int:
        // Int and BigInt are both reported as "int", so the size split stays invisible to type
        // names.
        case ValueKind::BigInt: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Complex: return "complex";
        case ValueKind::Fraction: return "Fraction";
        case ValueKind::Str: return "str";
        case ValueKind::List: return "list";
        case ValueKind::Tuple: return "tuple";
        case ValueKind::Dict: return "dict";
        case ValueKind::Set: return "set";
        case ValueKind::Function: return "function";
        case ValueKind::Pattern: return "re.Pattern";
        case ValueKind::Match: return "re.Match";
        case ValueKind::Expr: return "Expr";
        case ValueKind::Poly: return "Poly";
        case ValueKind::Mpf: return "mpf";
    }
    return "object";
}

std::string_view type_name(const RuntimeValue& v) { return kind_type_name(v.kind()); }

bool is_int_like(const RuntimeValue& v) {
    return v.is(ValueKind::Bool) || v.is(ValueKind::Int) || v.is(ValueKind::BigInt);
}

// Non-integer kinds give 0 instead of an error, so callers must check is_int_like first.
BigInteger int_like_to_bigint(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool: return BigInteger(v.as_bool() ? 1 : 0);
        case ValueKind::Int: return bigint_from_i64(v.as_int());
        case ValueKind::BigInt: return v.as_bigint();
        default: return BigInteger(0);
    }
}

}  // namespace zv
