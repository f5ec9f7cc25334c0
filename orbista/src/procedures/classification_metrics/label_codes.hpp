// The labels of the multi-class metrics as positions among their sorted
// classes (private to the classification metrics), so that every count is a
// machine integer in an array indexed by class.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbista::label_codes {

struct LabelCodes {
    // The classes in ascending order, as the runtime's sort of their set gives them.
    std::vector<zv::RuntimeValue> classes;
    // Each label's position among the classes, every label of its list;
    // classes.size() for a label that is not one of them.
    std::vector<std::size_t> truth;
    std::vector<std::size_t> predicted;

    std::size_t class_count() const { return classes.size(); }
};

// Classes from both lists (label_union).
zv::Result<LabelCodes> code_by_union(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred);

// Classes from the true labels only (balanced_sorted_classes).
zv::Result<LabelCodes> code_by_truth(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred);

// The per-class tallies of coded labels: hits (true and predicted class c,
// over the pairs as far as the shorter list reaches), predicted (predicted c)
// and support (true c).
struct ClassTallies {
    std::vector<std::int64_t> hits;
    std::vector<std::int64_t> predicted;
    std::vector<std::int64_t> support;
};
ClassTallies class_tallies(const LabelCodes& codes);

// The work steps of per_class_scores on runtime values: the three tallies
// of Int ones, then per class the F1's sum P + R and, when it is not 0, its
// two products and the division.
std::uint64_t per_class_score_steps(const ClassTallies& tallies);

// The confusion counts over the pairs: row = true class, column = predicted
// class, labels outside the classes left out.
std::vector<std::vector<std::int64_t>> confusion_counts(const LabelCodes& codes);

}  // namespace orbista::label_codes
