// The shared input readers of the procedure computations: each returns the
// checked input (often converted to new lists of floats or integers) or
// rejects it through ensure with a message that names the input, so that the
// same fault gets the same message in every procedure. Errors of the runtime
// operations they call pass up unchanged and are not rejections.
//
// Conventions: a name is the input's symbol ("lr", "y_true"); a count is the
// least length, written into messages as decimal digits (so "needs at least 1
// values" keeps its literal plural). The number test passes an Int, a BigInt
// or a finite Float, never a Bool, a Fraction or a text; the sequence test
// passes a List or a Tuple. The first failing check decides. No reader changes
// its arguments.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orbista {

// --- scalars and vectors ---

// "{name} must be a finite number" unless the value passes the number test.
zv::Status require_finite(std::string_view name, const zv::RuntimeValue& value);
// The same for each value in order; the first failing one decides.
zv::Status require_finite(std::string_view name, std::span<const zv::RuntimeValue> values);

// The Int of a finite number that is whole: "{name} must be a finite number",
// then "{name} must be a whole number". The result goes through a double.
zv::Result<zv::RuntimeValue> require_whole_number(std::string_view name, const zv::RuntimeValue& x);

// A new list of Floats: "{name} needs at least {count} values" (also for a
// value that is not a list or tuple), then "every value in {name} must be a
// finite number".
zv::Result<zv::RuntimeValue> read_number_vector(std::string_view name, const zv::RuntimeValue& values,
                                                std::int64_t count);

// A new list of Ints: "{name} needs at least {count} labels", then "every label
// in {name} must be a finite number", "every label in {name} must be a whole
// number".
zv::Result<zv::RuntimeValue> read_label_vector(std::string_view name, const zv::RuntimeValue& values,
                                               std::int64_t count);

// read_label_vector, then "every label in {name} must be 0 or 1".
zv::Result<zv::RuntimeValue> read_binary_labels(std::string_view name, const zv::RuntimeValue& values,
                                                std::int64_t count);

// "{name_a} and {name_b} must have the same length".
zv::Status require_same_length(const zv::RuntimeValue& a, const zv::RuntimeValue& b, std::string_view name_a,
                               std::string_view name_b);

// "each labelling must have at least two clusters" unless both labellings hold
// at least two distinct labels.
zv::Status require_two_clusters(const zv::RuntimeValue& a, const zv::RuntimeValue& b);

// A dict of name (Str) to vector, in the caller's order: each vector read by
// read_number_vector with the count 1, then "the vectors ({names}) must have
// the same length". Gives a new dict of the same names to new lists of Floats.
zv::Result<zv::RuntimeValue> require_common_length(const zv::RuntimeValue& named_vectors);

// The tuple (y_true, y_pred) of new lists of Floats: read_number_vector of
// "y_true", then of "y_pred", then "y_true and y_pred must have the same
// length".
zv::Result<zv::RuntimeValue> read_regression_pair(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred,
                                                  std::int64_t count);

// Fraction(x): an integer or Fraction by value, a finite Float by its exact
// binary value. NaN is the Value error "cannot convert NaN to integer ratio",
// an infinity an Overflow error.
zv::Result<zv::RuntimeValue> to_fraction(const zv::RuntimeValue& x);

// start, start + step, ... while below stop (above it for a negative step);
// empty for step 0. Callers pass (1, 0, n) for the indices of a sequence of
// length n; the values stop before they would leave the 64-bit range.
std::vector<zv::RuntimeValue> range_list(std::int64_t step, std::int64_t start, std::int64_t stop);

// --- matrices, counts, labels and distributions ---

// A new list of new lists of Floats: "{name} needs at least {count} rows",
// "{name} needs at least {count} columns" (also for rows that are not lists or
// tuples), "{name} must be rectangular", "every entry of {name} must be a
// finite number". Least numbers are 1 or more.
zv::Result<zv::RuntimeValue> read_matrix(std::string_view name, const zv::RuntimeValue& rows, std::int64_t min_rows,
                                         std::int64_t min_columns);

// The tuple (X, labels): read_matrix of "X" (1, 1), read_label_vector of
// "labels" (1), then "labels needs one label per row of X".
zv::Result<zv::RuntimeValue> read_cluster_labels(const zv::RuntimeValue& x, const zv::RuntimeValue& labels);

// "{name} must be a whole number >= 0" for the first of TP, FP, FN, TN that is
// not a Bool, Int or BigInt of at least 0 (a Float, even 3.0, fails).
zv::Status read_confusion_counts(const zv::RuntimeValue& tp, const zv::RuntimeValue& fp, const zv::RuntimeValue& fn,
                                 const zv::RuntimeValue& tn);

// A new list of Floats: read_number_vector with the count 2, then "every
// probability in {name} must be positive", then "{name} must sum to 1" (the
// exactly rounded sum within 1e-9 of 1).
zv::Result<zv::RuntimeValue> read_distribution(std::string_view name, const zv::RuntimeValue& values);

// A new list of Ints each 0 or 1: read_label_vector with the count 1, then
// "every relevance in {name} must be 0 or 1".
zv::Result<zv::RuntimeValue> read_relevance_vector(std::string_view name, const zv::RuntimeValue& values);

}  // namespace orbista
