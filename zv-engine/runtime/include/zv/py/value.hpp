// The one value type of the runtime: a kind tag and its payload, with
// Python's value semantics.
#pragma once

#include <zv/base/complex_parts.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/bignum/small_rational.hpp>
#include <zv/py/payload.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Tags 0..17 in this order; the numbers are part of the contract.
enum class ValueKind : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    BigInt = 3,
    Float = 4,
    Complex = 5,
    Fraction = 6,
    Str = 7,
    List = 8,
    Tuple = 9,
    Dict = 10,
    Set = 11,
    Function = 12,
    Pattern = 13,
    Match = 14,
    Expr = 15,
    Poly = 16,
    Mpf = 17,
};

class RuntimeValue;
struct BigIntPayload;
struct FractionPayload;
struct StrPayload;
struct ListCell;
struct TupleCell;
struct DictCell;
struct FunctionPayload;

class RuntimeValue {
public:
    RuntimeValue() noexcept : kind_(ValueKind::None), c_{0.0, 0.0} {}
    RuntimeValue(const RuntimeValue& other) noexcept : kind_(other.kind_), c_(other.c_) {
        if (holds_payload()) retain_payload(p_);
    }
    RuntimeValue(RuntimeValue&& other) noexcept : kind_(other.kind_), c_(other.c_) {
        other.kind_ = ValueKind::None;
    }
    RuntimeValue& operator=(const RuntimeValue& other) noexcept {
        RuntimeValue copy(other);
        swap(copy);
        return *this;
    }
    RuntimeValue& operator=(RuntimeValue&& other) noexcept {
        RuntimeValue moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~RuntimeValue() {
        if (holds_payload()) release_payload(p_);
    }
    void swap(RuntimeValue& other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(c_, other.c_);
    }

    static RuntimeValue make_bool(bool b) noexcept {
        RuntimeValue v;
        v.kind_ = ValueKind::Bool;
        v.b_ = b;
        return v;
    }
    static RuntimeValue make_int(std::int64_t n) noexcept {
        RuntimeValue v;
        v.kind_ = ValueKind::Int;
        v.i_ = n;
        return v;
    }
    static RuntimeValue make_float(double x) noexcept {
        RuntimeValue v;
        v.kind_ = ValueKind::Float;
        v.f_ = x;
        return v;
    }
    static RuntimeValue make_complex(double re, double im) noexcept {
        RuntimeValue v;
        v.kind_ = ValueKind::Complex;
        v.c_ = {re, im};
        return v;
    }
    // Takes over a fresh payload (count one) of a shared kind.
    static RuntimeValue adopt_payload(ValueKind kind, Payload* fresh) noexcept {
        RuntimeValue v;
        v.kind_ = kind;
        v.p_ = fresh;
        return v;
    }

    ValueKind kind() const noexcept { return kind_; }
    bool is(ValueKind k) const noexcept { return kind_ == k; }
    bool holds_payload() const noexcept {
        return kind_ >= ValueKind::BigInt && kind_ != ValueKind::Float && kind_ != ValueKind::Complex;
    }

    bool as_bool() const noexcept { return b_; }
    std::int64_t as_int() const noexcept { return i_; }
    double as_float() const noexcept { return f_; }
    double real() const noexcept { return c_.re; }
    double imag() const noexcept { return c_.im; }
    Payload* payload() const noexcept { return holds_payload() ? p_ : nullptr; }

    const BigInteger& as_bigint() const noexcept;
    const ExactRational& as_fraction() const noexcept;
    // The word-sized parts of a Fraction that has them, else nullptr.
    const SmallRational* small_fraction() const noexcept;
    const std::string& as_str() const noexcept;
    const StrPayload& str_payload() const noexcept;
    ListCell& list_cell() const noexcept;  // List and Set
    const TupleCell& tuple_cell() const noexcept;
    DictCell& dict_cell() const noexcept;
    const FunctionPayload& function() const noexcept;

    // The payload of a kind whose type is defined by a later module
    // (Pattern, Match, Expr, Poly, Mpf).
    template <class T>
    const T& payload_as() const noexcept {
        return static_cast<const T&>(*p_);
    }

private:
    ValueKind kind_;
    union {
        bool b_;
        std::int64_t i_;
        double f_;
        ComplexParts c_;
        Payload* p_;
    };
};

using NativeFunction = std::function<Result<RuntimeValue>(std::span<const RuntimeValue>)>;

struct BigIntPayload final : Payload {
    explicit BigIntPayload(BigInteger v) : value(std::move(v)) {}
    BigInteger value;
};

// A Fraction whose parts fit a machine word keeps them inline and makes its
// GMP form only when asked for it, so that arithmetic on small fractions
// allocates nothing but the payload. Either form is canonical, and a payload
// holds the word form whenever the value fits it.
struct FractionPayload final : Payload {
    explicit FractionPayload(ExactRational v) {
        if (const std::optional<SmallRational> s = small_rational_of(v)) {
            small_ = *s;
            is_small_ = true;
        } else {
            exact_.emplace(std::move(v));
        }
    }
    explicit FractionPayload(SmallRational q) noexcept : small_(q), is_small_(true) {}
    const SmallRational* small() const noexcept { return is_small_ ? &small_ : nullptr; }
    // Made once on first use; values never cross threads.
    const ExactRational& exact() const {
        if (!exact_) exact_.emplace(rational_from_small(small_));
        return *exact_;
    }

private:
    SmallRational small_;
    bool is_small_ = false;
    mutable std::optional<ExactRational> exact_;
};

struct StrPayload final : Payload {
    explicit StrPayload(std::string t) : text(std::move(t)) {}
    std::string text;
    // Characters (code points), counted on first use; the text is immutable.
    std::int64_t char_count() const;
    bool is_ascii() const { return char_count() == static_cast<std::int64_t>(text.size()); }

private:
    mutable std::int64_t cached_count_ = -1;
};

// The borrow flag: 0 free, n > 0 readers, -1 one writer.
struct BorrowFlag {
    std::int64_t state = 0;
};

// The destructors of the three cells release nested containers one at a
// time instead of recursing, so that a list nested a million deep is freed
// without exhausting the stack.
struct ListCell final : Payload {
    ListCell() = default;
    explicit ListCell(std::vector<RuntimeValue> v) : items(std::move(v)) {}
    ~ListCell() override;
    std::vector<RuntimeValue> items;
    BorrowFlag borrow;
};

struct TupleCell final : Payload {
    explicit TupleCell(std::vector<RuntimeValue> v) : items(std::move(v)) {}
    ~TupleCell() override;
    std::vector<RuntimeValue> items;
};

struct DictCell final : Payload {
    DictCell() = default;
    explicit DictCell(std::vector<std::pair<RuntimeValue, RuntimeValue>> v) : items(std::move(v)) {}
    ~DictCell() override;
    std::vector<std::pair<RuntimeValue, RuntimeValue>> items;
    BorrowFlag borrow;
};

struct FunctionPayload final : Payload {
    explicit FunctionPayload(NativeFunction f) : fn(std::move(f)) {}
    NativeFunction fn;
};

// A shared borrow for the length of one read.
class SharedBorrow {
public:
    explicit SharedBorrow(BorrowFlag& flag) : flag_(flag) {
        if (flag_.state < 0) internal_defect("read of a container that is being changed");
        ++flag_.state;
    }
    ~SharedBorrow() { --flag_.state; }
    SharedBorrow(const SharedBorrow&) = delete;
    SharedBorrow& operator=(const SharedBorrow&) = delete;

private:
    BorrowFlag& flag_;
};

// The exclusive borrow for the length of one change.
class ExclusiveBorrow {
public:
    explicit ExclusiveBorrow(BorrowFlag& flag) : flag_(flag) {
        if (flag_.state != 0) internal_defect("change of a container that is held");
        flag_.state = -1;
    }
    ~ExclusiveBorrow() { flag_.state = 0; }
    ExclusiveBorrow(const ExclusiveBorrow&) = delete;
    ExclusiveBorrow& operator=(const ExclusiveBorrow&) = delete;

private:
    BorrowFlag& flag_;
};

inline const BigInteger& RuntimeValue::as_bigint() const noexcept {
    return static_cast<const BigIntPayload*>(p_)->value;
}
inline const ExactRational& RuntimeValue::as_fraction() const noexcept {
    return static_cast<const FractionPayload*>(p_)->exact();
}
inline const SmallRational* RuntimeValue::small_fraction() const noexcept {
    return kind_ == ValueKind::Fraction ? static_cast<const FractionPayload*>(p_)->small() : nullptr;
}
inline const std::string& RuntimeValue::as_str() const noexcept { return static_cast<const StrPayload*>(p_)->text; }
inline const StrPayload& RuntimeValue::str_payload() const noexcept { return *static_cast<const StrPayload*>(p_); }
inline ListCell& RuntimeValue::list_cell() const noexcept { return *static_cast<ListCell*>(p_); }
inline const TupleCell& RuntimeValue::tuple_cell() const noexcept { return *static_cast<const TupleCell*>(p_); }
inline DictCell& RuntimeValue::dict_cell() const noexcept { return *static_cast<DictCell*>(p_); }
inline const FunctionPayload& RuntimeValue::function() const noexcept {
    return *static_cast<const FunctionPayload*>(p_);
}

// Constructors.
inline RuntimeValue none_value() noexcept { return RuntimeValue(); }
inline RuntimeValue bool_value(bool b) noexcept { return RuntimeValue::make_bool(b); }
inline RuntimeValue int_value(std::int64_t n) noexcept { return RuntimeValue::make_int(n); }
inline RuntimeValue float_value(double x) noexcept { return RuntimeValue::make_float(x); }
inline RuntimeValue complex_value(double re, double im) noexcept { return RuntimeValue::make_complex(re, im); }
RuntimeValue str_value(std::string text);
inline RuntimeValue str_value(std::string_view text) { return str_value(std::string(text)); }
inline RuntimeValue str_value(const char* text) { return str_value(std::string(text)); }
RuntimeValue list_value(std::vector<RuntimeValue> items);
// The caller supplies distinct elements in the order wanted.
RuntimeValue set_value(std::vector<RuntimeValue> items);
RuntimeValue float_list_value(std::span<const double> xs);
// The caller supplies distinct keys in the order wanted.
RuntimeValue dict_value(std::vector<std::pair<RuntimeValue, RuntimeValue>> pairs);
RuntimeValue tuple_value(std::vector<RuntimeValue> items);
RuntimeValue fraction_value(ExactRational q);
RuntimeValue fraction_value(SmallRational q);
RuntimeValue int_value_from_bigint(const BigInteger& n);
RuntimeValue function_value(NativeFunction fn);

inline RuntimeValue clone_value(const RuntimeValue& v) noexcept { return v; }
inline void drop_value(RuntimeValue& v) noexcept { v = RuntimeValue(); }

// Properties.
bool value_truthy(const RuntimeValue& v);
bool value_is(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_len(const RuntimeValue& v);
Result<std::vector<RuntimeValue>> iterate_value(const RuntimeValue& v);
std::string_view type_name(const RuntimeValue& v);
std::string_view kind_type_name(ValueKind kind);

// Numeric helpers shared by the operations.
bool is_int_like(const RuntimeValue& v);  // Bool, Int or BigInt
// Bool and Int as a BigInteger; BigInt as itself.
BigInteger int_like_to_bigint(const RuntimeValue& v);

}  // namespace zv
