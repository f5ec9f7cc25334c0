#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/py/size_limits.hpp>
#include <zv/pyre/regex.hpp>
#include <zv/sym/poly.hpp>
#include <zv/sym/print.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zv {

std::string int_to_text(std::int64_t n) {
    char buffer[24];
    const int length = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
    return std::string(buffer, static_cast<std::size_t>(length));
}

namespace text_forms {

std::string bigint_digits(const BigInteger& n) {
    std::string text(mpz_sizeinbase(n.get_mpz_t(), 10) + 2, '\0');
    mpz_get_str(text.data(), 10, n.get_mpz_t());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

}  // namespace text_forms

Result<std::string> int_text_limited(const BigInteger& n) {
    const std::uint64_t bits = bigint_bit_length(n);
    const auto limit_error = [] {
        return value_error("Exceeds the limit (4300 digits) for integer string conversion; "
                           "use sys.set_int_max_str_digits() to increase the limit");
    };
    // Beyond 14288 bits there are surely more than 4300 digits; below 14285
    // surely not; only the band between needs the digits counted.
    if (bits > 14288) return limit_error();
    std::string text = text_forms::bigint_digits(n);
    if (bits >= 14285) {
        const std::size_t digits = text.size() - (text[0] == '-' ? 1 : 0);
        if (digits > static_cast<std::size_t>(kIntMaxStrDigits)) return limit_error();
    }
    return text;
}

std::string str_repr(std::string_view text) {
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c == quote) {
                    out += '\\';
                    out += c;
                } else if (byte < 0x20 || byte == 0x7F) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[byte >> 4];
                    out += hex[byte & 0xF];
                } else {
                    out += c;  // non-ASCII bytes pass through unchanged
                }
        }
    }
    out += quote;
    return out;
}

std::string complex_repr(double re, double im) {
    const std::string im_text = complex_part_text(im);
    if (re == 0.0 && !std::signbit(re)) return im_text + "j";
    std::string out = "(" + complex_part_text(re);
    if (im_text.empty() || im_text[0] != '-') out += '+';
    out += im_text;
    out += "j)";
    return out;
}

std::string fraction_repr(const ExactRational& q) {
    return "Fraction(" + text_forms::bigint_digits(q.get_num()) + ", " + text_forms::bigint_digits(q.get_den()) + ")";
}

std::string fraction_str(const ExactRational& q) {
    if (rational_is_integer(q)) return text_forms::bigint_digits(q.get_num());
    return text_forms::bigint_digits(q.get_num()) + "/" + text_forms::bigint_digits(q.get_den());
}

namespace text_forms {

// How many containers deep printing goes; a deeper container prints as
// "...", so that repr of any value, however nested, never exhausts the stack.
constexpr std::size_t kMaxReprDepth = 1000;

// The containers open on the current printing path, as a stack with a small
// open-addressing set beside it, so that the test "is this one already open?"
// does not walk the whole path. Entries leave in the reverse order they came
// in; clearing the most recent entry's slot therefore never cuts the probe
// run of an entry still present.
class OpenContainers {
public:
    std::size_t depth() const { return path_.size(); }

    bool contains(const Payload* p) const {
        if (slots_.empty()) return false;
        for (std::size_t i = home(p);; i = (i + 1) & (kSlots - 1)) {
            if (slots_[i] == nullptr) return false;
            if (slots_[i] == p) return true;
        }
    }

    void open(const Payload* p) {
        if (slots_.empty()) slots_.assign(kSlots, nullptr);
        std::size_t i = home(p);
        while (slots_[i] != nullptr) i = (i + 1) & (kSlots - 1);
        slots_[i] = p;
        path_.push_back(i);
    }

    void close() {
        slots_[path_.back()] = nullptr;
        path_.pop_back();
    }

private:
    // Twice the depth limit: the table is never more than half full.
    static constexpr std::size_t kSlots = 2048;
    static_assert(kSlots >= 2 * kMaxReprDepth && (kSlots & (kSlots - 1)) == 0);

    std::vector<const Payload*> slots_;  // allocated with the first container
    std::vector<std::size_t> path_;      // the slot of each open container, outermost first

    static std::size_t home(const Payload* p) {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 53);  // the top 11 bits
    }
};

// Writes the repr of a value into one growing text. A container met again
// while it is still open prints as "[...]", "(...)" or "{...}" (as Python
// does), so a list that holds itself cannot recurse without end.
class ReprWriter {
public:
    void write(const RuntimeValue& v) {
        switch (v.kind()) {
            case ValueKind::List:
            case ValueKind::Set:
            case ValueKind::Dict:
            case ValueKind::Tuple: write_container(v); break;
            default: out_ += scalar_repr(v);
        }
    }

    std::string take() { return std::move(out_); }

private:
    std::string out_;
    OpenContainers open_;

    void write_container(const RuntimeValue& v) {
        const Payload* payload = v.payload();
        if (open_.contains(payload)) {
            switch (v.kind()) {
                case ValueKind::List: out_ += "[...]"; return;
                case ValueKind::Tuple: out_ += "(...)"; return;
                default: out_ += "{...}"; return;
            }
        }
        // Too deep, or the text already as long as a text may be (a value
        // sharing its sublists can have an exponentially long repr): the
        // container prints as "..." and the text stays bounded.
        if (open_.depth() >= kMaxReprDepth || out_.size() > kTextByteLimit) {
            out_ += "...";
            return;
        }
        open_.open(payload);
        switch (v.kind()) {
            case ValueKind::List: {
                ListCell& cell = v.list_cell();
                SharedBorrow borrow(cell.borrow);
                out_ += '[';
                write_joined(cell.items);
                out_ += ']';
                break;
            }
            case ValueKind::Set: {
                ListCell& cell = v.list_cell();
                SharedBorrow borrow(cell.borrow);
                if (cell.items.empty()) {
                    out_ += "set()";
                } else {
                    out_ += '{';
                    write_joined(cell.items);
                    out_ += '}';
                }
                break;
            }
            case ValueKind::Tuple: {
                const auto& items = v.tuple_cell().items;
                out_ += '(';
                write_joined(items);
                if (items.size() == 1) out_ += ',';
                out_ += ')';
                break;
            }
            default: {
                DictCell& cell = v.dict_cell();
                SharedBorrow borrow(cell.borrow);
                out_ += '{';
                bool first = true;
                for (const auto& [key, value] : cell.items) {
                    if (!first) out_ += ", ";
                    first = false;
                    write(key);
                    out_ += ": ";
                    write(value);
                }
                out_ += '}';
            }
        }
        open_.close();
    }

    void write_joined(std::span<const RuntimeValue> items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ", ";
            if (out_.size() > kTextByteLimit) {
                out_ += "...";
                return;
            }
            write(items[i]);
        }
    }

    static std::string scalar_repr(const RuntimeValue& v) {
        switch (v.kind()) {
            case ValueKind::None: return "None";
            case ValueKind::Bool: return v.as_bool() ? "True" : "False";
            case ValueKind::Int: return int_to_text(v.as_int());
            case ValueKind::BigInt: {
                auto text = int_text_limited(v.as_bigint());
                if (text) return *text;
                return "<int of " + std::to_string(bigint_bit_length(v.as_bigint())) + " bits>";
            }
            case ValueKind::Float: return float_repr(v.as_float());
            case ValueKind::Complex: return complex_repr(v.real(), v.imag());
            case ValueKind::Fraction: return fraction_repr(v.as_fraction());
            case ValueKind::Str: return str_repr(v.as_str());
            case ValueKind::Function: return "<function>";
            case ValueKind::Mpf: return "mpf('" + float_repr(mpf_to_double(v.payload_as<MpFloat>())) + "')";
            case ValueKind::Pattern: return pattern_repr(pattern_of(v));
            case ValueKind::Match: return match_repr(regex_match_of(v));
            case ValueKind::Expr: return expr_to_text(v.payload_as<Expr>());
            case ValueKind::Poly: {
                const Poly& p = v.payload_as<Poly>();
                return "Poly(" + expr_to_text(*poly_to_expr(p)) + ", " + p.generator + ", domain='QQ')";
            }
            default: return "";
        }
    }
};

}  // namespace text_forms

std::string value_repr(const RuntimeValue& v) {
    text_forms::ReprWriter writer;
    writer.write(v);
    return writer.take();
}

std::string value_str(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Str: return v.as_str();
        case ValueKind::Fraction: return fraction_str(v.as_fraction());
        default: return value_repr(v);
    }
}

std::vector<std::string> repr_elements(std::span<const RuntimeValue> values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(value_repr(v));
    return out;
}

}  // namespace zv
