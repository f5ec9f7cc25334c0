// Output values of a procedure computation become JSON.
#include <zv/py/boundary.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/operators.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zv {

namespace boundary {

// Negative zero is written as zero; NaN and the infinities become null.
JsonValue float_json(double x) { return JsonValue::number(x + 0.0); }

// The containers open on the current conversion path: one met again inside
// itself becomes null instead of recursing without end, and so does one
// nested beyond the depth limit.
class JsonWriter {
public:
    // Dispatches on the value kind. Machine integers and booleans map to JSON directly. Fractions
    // and mpf values are rounded to a double. Lists, sets, tuples and dicts go through
    // container(), which does the cycle and depth checks. Functions, patterns and matches have no
    // JSON form and become null.
    JsonValue convert(const RuntimeValue& v) {
        switch (v.kind()) {
            case ValueKind::None: return JsonValue::null();
            case ValueKind::Bool: return JsonValue::boolean(v.as_bool());
            case ValueKind::Int: return JsonValue::integer(v.as_int());
            case ValueKind::BigInt: {
                // If the digit text cannot be produced, the result is null instead of an error; so
                // is text that number_literal rejects.
                const Result<std::string> digits = int_text_limited(v.as_bigint());
                if (!digits) return JsonValue::null();
                return JsonValue::number_literal(*digits).value_or(JsonValue::null());
            }
            case ValueKind::Float: return float_json(v.as_float());
            case ValueKind::Complex: {
                JsonValue out = JsonValue::object();
                // Each part follows the float_json rules, so a complex with a NaN real part and an
                // imaginary part of -0.0 becomes {"re": null, "im": 0}.
                out.append_member("re", float_json(v.real()));
                out.append_member("im", float_json(v.imag()));
                return out;
            }
            case ValueKind::Fraction: return float_json(fraction_to_double(v));
            case ValueKind::Str: return JsonValue::string(v.as_str());
            case ValueKind::List:
            case ValueKind::Set:
            case ValueKind::Tuple:
            case ValueKind::Dict: return container(v);
            case ValueKind::Expr: return expr_json(v);
            case ValueKind::Poly: return poly_json(v);
            case ValueKind::Mpf: return float_json(mpf_to_double(v.payload_as<MpFloat>()));
            case ValueKind::Function:
            case ValueKind::Pattern:
            case ValueKind::Match: return JsonValue::null();
        }
        // Reached only for a kind value outside the cases listed above.
        return JsonValue::null();
    }

private:
    // Payloads of the containers being converted right now, from the outermost inward. Its size is
    // the current nesting depth.
    std::vector<const Payload*> open_;

    JsonValue container(const RuntimeValue& v) {
        const Payload* payload = v.payload();
        // The depth test comes before the cycle test. Only the container at the limit becomes
        // null; its siblings are still converted.
        if (open_.size() >= kJsonOutputMaxDepth) return JsonValue::null();
        // Identity is by payload pointer. If a is a list holding itself, it converts to [null]. A
        // list that holds the same other list twice still converts both copies in full, because
        // the first is popped before the second is reached.
        if (std::find(open_.begin(), open_.end(), payload) != open_.end()) return JsonValue::null();
        open_.push_back(payload);
        JsonValue out;
        switch (v.kind()) {
            case ValueKind::List:
            case ValueKind::Set: {
                ListCell& cell = v.list_cell();
                // The shared borrow stays held while every item is read and converted.
                SharedBorrow borrow(cell.borrow);
                out = array(cell.items);
                break;
            }
            case ValueKind::Tuple: out = array(v.tuple_cell().items); break;
            // Only Dict reaches here, since convert sends no other kinds to container().
            default: {
                DictCell& cell = v.dict_cell();
                SharedBorrow borrow(cell.borrow);
                out = object(cell.items);
            }
        }
        // Popping on the way out limits the cycle test to the current path, not to every container
        // seen so far.
        open_.pop_back();
        return out;
    }

    JsonValue array(const std::vector<RuntimeValue>& items) {
        JsonValue out = JsonValue::array();
        out.reserve(items.size());
        for (const RuntimeValue& item : items) out.push_back(convert(item));
        return out;
    }

    // Keys by their str form; when two keys give the same text, the member
    // keeps the first one's place and takes the later value.
    JsonValue object(const std::vector<std::pair<RuntimeValue, RuntimeValue>>& items) {
        // Two parallel vectors keep the members in first-seen order, and place maps a name to its
        // index. For example, {1: 'a', '1': 'b'} gives the single member "1": "b".
        std::vector<std::string> names;
        std::vector<JsonValue> values;
        names.reserve(items.size());
        values.reserve(items.size());
        std::unordered_map<std::string, std::size_t> place;
        for (const auto& [key, value] : items) {
            std::string name = value_str(key);
            // The value is converted before the duplicate check, so a value that is later
            // overwritten is still converted once.
            JsonValue converted = convert(value);
            if (const auto found = place.find(name); found != place.end()) {
                values[found->second] = std::move(converted);
                continue;
            }
            place.emplace(name, names.size());
            names.push_back(std::move(name));
            values.push_back(std::move(converted));
        }
        JsonValue out = JsonValue::object();
        out.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) out.append_member(std::move(names[i]), std::move(values[i]));
        return out;
    }

    static JsonValue expr_json(const RuntimeValue& v) {
        const Expr& e = v.payload_as<Expr>();
        // Only a symbol-free expression that evaluates numerically becomes a number (pi gives
        // 3.14159...). Otherwise the result is its text.
        if (collect_symbols(e).empty()) {
            if (const std::optional<double> x = expr_to_float(e)) return float_json(*x);
        }
        return JsonValue::string(value_str(v));
    }

    // The polynomial as the expression sum of its terms, in expression text.
    static JsonValue poly_json(const RuntimeValue& v) {
        const Result<Ref<Expr>> e = value_to_expr(v);
        // If the polynomial cannot be turned into an expression, its own str form is used instead.
        if (!e) return JsonValue::string(value_str(v));
        return JsonValue::string(value_str(expr_value(*e)));
    }
};

}  // namespace boundary

// Each call uses a fresh writer, so the open path starts empty.
JsonValue value_to_json(const RuntimeValue& v) { return boundary::JsonWriter().convert(v); }

}  // namespace zv
