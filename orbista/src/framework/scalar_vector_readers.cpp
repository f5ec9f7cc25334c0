// The readers of scalars and vectors.
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "reader_support.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfmt/format_spec.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbista {

namespace scalar_vector_readers_impl {

// Whole numbers within the doubles' exact integers, as require_whole_number
// gives them back (an Int; int(float(x)) is x itself there), without the
// conversions; nullopt for any other value, which takes the general road.
std::optional<zv::RuntimeValue> small_whole_number(const zv::RuntimeValue& x) {
    // Every integer up to 2^53 in size is exactly a double, so values inside this bound convert
    // without loss either way.
    constexpr std::int64_t limit = std::int64_t{1} << 53;
    if (x.is(zv::ValueKind::Int)) {
        // An Int beyond ±2^53 is left to the general road.
        if (x.as_int() > limit || x.as_int() < -limit) return std::nullopt;
        return x;
    }
    if (!x.is(zv::ValueKind::Float)) return std::nullopt;
    const double value = x.as_float();
    // The negated comparison also turns NaN away; e.g. 3.0 becomes the Int 3, while 2.5, infinity
    // and 1e20 go to the general road.
    if (!(std::fabs(value) <= static_cast<double>(limit)) || value != std::trunc(value)) return std::nullopt;
    return zv::int_value(static_cast<std::int64_t>(value));
}

}  // namespace scalar_vector_readers_impl

using reader_support::count_text;
using reader_support::has_at_least;
using reader_support::passes_number_test;

// Succeeds when the number test passes; an error from the test itself, such as a BigInt's
// Overflow, is passed on in place of the finite message.
zv::Status require_finite(std::string_view name, const zv::RuntimeValue& value) {
    const bool passes = TRY(passes_number_test(value));
    if (passes) return {};
    return ensure(false, concat_texts({name, " must be a finite number"}));
}

zv::Status require_finite(std::string_view name, std::span<const zv::RuntimeValue> values) {
    // Stops at the first element that fails, so only that one is reported.
    for (const zv::RuntimeValue& value : values) TRY_STATUS(require_finite(name, value));
    return {};
}

zv::Result<zv::RuntimeValue> require_whole_number(std::string_view name, const zv::RuntimeValue& x) {
    if (std::optional<zv::RuntimeValue> whole = scalar_vector_readers_impl::small_whole_number(x)) return *whole;
    TRY_STATUS(require_finite(name, x));
    const zv::RuntimeValue as_float = TRY(zv::value_float(x));
    zv::RuntimeValue whole = TRY(zv::value_int(as_float));
    TRY_STATUS(ensure(zv::values_equal(as_float, whole), concat_texts({name, " must be a whole number"})));
    return whole;
}

// Returns a new List of at least count Floats; every element passes the number test before any is
// converted, and the first that fails is reported under "every value in" the name.
zv::Result<zv::RuntimeValue> read_number_vector(std::string_view name, const zv::RuntimeValue& values,
                                                std::int64_t count) {
    const bool long_enough = TRY(has_at_least(values, count));
    // Messages are made only for a value that fails.
    if (!long_enough) TRY_STATUS(ensure(false, concat_texts({name, " needs at least ", count_text(count), " values"})));
    // Sequences made only of finite Floats are copied as they stand.
    if (std::optional<zv::RuntimeValue> floats = reader_support::finite_float_list(values)) return std::move(*floats);
    const std::vector<zv::RuntimeValue> elements = shortcuts::items_of(values);
    for (const zv::RuntimeValue& element : elements) {
        if (!TRY(passes_number_test(element))) TRY_STATUS(require_finite(concat_texts({"every value in ", name}), element));
    }
    std::vector<zv::RuntimeValue> floats;
    floats.reserve(elements.size());
    for (const zv::RuntimeValue& element : elements) floats.push_back(TRY(zv::value_float(element)));
    return zv::list_value(std::move(floats));
}

// Returns a new List with one Int per element after the length check; each element tries the quick
// whole-number test first, then require_whole_number, whose error stops the read.
zv::Result<zv::RuntimeValue> read_label_vector(std::string_view name, const zv::RuntimeValue& values,
                                               std::int64_t count) {
    const bool long_enough = TRY(has_at_least(values, count));
    if (!long_enough) TRY_STATUS(ensure(false, concat_texts({name, " needs at least ", count_text(count), " labels"})));
    const std::vector<zv::RuntimeValue> elements = shortcuts::items_of(values);
    // The name for a message is made only when an element needs the general road.
    std::optional<std::string> element_name;
    std::vector<zv::RuntimeValue> labels;
    labels.reserve(elements.size());
    for (const zv::RuntimeValue& element : elements) {
        if (std::optional<zv::RuntimeValue> whole = scalar_vector_readers_impl::small_whole_number(element)) {
            labels.push_back(std::move(*whole));
            continue;
        }
        if (!element_name) element_name = concat_texts({"every label in ", name});
        labels.push_back(TRY(require_whole_number(*element_name, element)));
    }
    return zv::list_value(std::move(labels));
}

// Reads the labels as read_label_vector does, then each must be a member of the Tuple (0, 1); the
// first that is not ends the scan with the 0-or-1 message.
zv::Result<zv::RuntimeValue> read_binary_labels(std::string_view name, const zv::RuntimeValue& values,
                                                std::int64_t count) {
    zv::RuntimeValue labels = TRY(read_label_vector(name, values, count));
    const zv::RuntimeValue binary = zv::tuple_value({zv::int_value(0), zv::int_value(1)});
    bool all_binary = true;
    for (const zv::RuntimeValue& label : shortcuts::items_of(labels)) {
        const bool member = TRY(zv::value_contains(binary, label));
        if (!member) {
            all_binary = false;
            break;
        }
    }
    if (!all_binary) TRY_STATUS(ensure(false, concat_texts({"every label in ", name, " must be 0 or 1"})));
    return labels;
}

// Compares the runtime lengths of a and b; a failure of either length call is passed on before any
// message is made.
zv::Status require_same_length(const zv::RuntimeValue& a, const zv::RuntimeValue& b, std::string_view name_a,
                               std::string_view name_b) {
    const zv::RuntimeValue length_a = TRY(zv::value_len(a));
    const zv::RuntimeValue length_b = TRY(zv::value_len(b));
    if (zv::values_equal(length_a, length_b)) return {};
    return ensure(false, concat_texts({name_a, " and ", name_b, " must have the same length"}));
}

// Each labelling needs at least two distinct values, counted through a set; b is examined only
// when a passes, and one message covers both cases.
zv::Status require_two_clusters(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    auto has_two = [](const zv::RuntimeValue& labelling) -> zv::Result<bool> {
        const zv::RuntimeValue distinct = TRY(zv::set_from_iterable(labelling));
        const zv::RuntimeValue size = TRY(zv::value_len(distinct));
        return zv::value_le(zv::int_value(2), size);
    };
    bool both = TRY(has_two(a));
    if (both) both = TRY(has_two(b));
    return ensure(both, "each labelling must have at least two clusters");
}

// Reads each value of the mapping as a number vector, named by its key formatted with an empty
// spec, and rebuilds a mapping from the results. That mapping is accepted only when all lengths
// are one value; an empty mapping fails too, as its set of lengths is empty.
zv::Result<zv::RuntimeValue> require_common_length(const zv::RuntimeValue& named_vectors) {
    const zv::RuntimeValue items = TRY(zv::call_method(named_vectors, "items", {}));
    std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>> entries;
    for (const zv::RuntimeValue& item : TRY(zv::iterate_value(items))) {
        const std::vector<zv::RuntimeValue> pair = TRY(zv::iterate_value(item));
        // An item that does not unpack into exactly a key and a value stops the read.
        if (pair.size() != 2) return zv::value_error("unpack");
        const std::string name = TRY(zv::value_format(pair[0], ""));
        entries.emplace_back(pair[0], TRY(read_number_vector(name, pair[1], 1)));
    }
    zv::RuntimeValue checked = zv::dict_value(std::move(entries));
    const zv::RuntimeValue vectors = TRY(zv::call_method(checked, "values", {}));
    std::vector<zv::RuntimeValue> lengths;
    for (const zv::RuntimeValue& vector : TRY(zv::iterate_value(vectors))) lengths.push_back(TRY(zv::value_len(vector)));
    const zv::RuntimeValue distinct = TRY(zv::set_from_iterable(zv::list_value(std::move(lengths))));
    const zv::RuntimeValue count = TRY(zv::value_len(distinct));
    if (!zv::values_equal(count, zv::int_value(1))) {
        // The keys of named_vectors are joined with ", " to name the vectors in the message.
        const zv::RuntimeValue names = TRY(zv::call_method(zv::str_value(", "), "join", {named_vectors}));
        if (!false) TRY_STATUS(ensure(false, concat_texts({"the vectors (", names.as_str(), ") must have the same length"})));
    }
    return checked;
}

// y_true is read before y_pred, so its errors come first; both need count values and then the same
// length.
zv::Result<zv::RuntimeValue> read_regression_pair(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred,
                                                  std::int64_t count) {
    zv::RuntimeValue t = TRY(read_number_vector("y_true", y_true, count));
    zv::RuntimeValue p = TRY(read_number_vector("y_pred", y_pred, count));
    TRY_STATUS(require_same_length(t, p, "y_true", "y_pred"));
    return zv::tuple_value({std::move(t), std::move(p)});
}

zv::Result<zv::RuntimeValue> to_fraction(const zv::RuntimeValue& x) { return zv::value_fraction(x); }

// Yields start, start + step, and so on while short of stop in the step's direction; e.g. step 3,
// start 0, stop 10 gives 0, 3, 6, 9, and step 0 gives an empty list.
std::vector<zv::RuntimeValue> range_list(std::int64_t step, std::int64_t start, std::int64_t stop) {
    std::vector<zv::RuntimeValue> values;
    if (step == 0) return values;
    for (std::int64_t value = start; step > 0 ? value < stop : value > stop;) {
        values.push_back(zv::int_value(value));
        // A next value beyond the 64-bit range would also lie beyond stop.
        if (__builtin_add_overflow(value, step, &value)) break;
    }
    return values;
}

}  // namespace orbista
