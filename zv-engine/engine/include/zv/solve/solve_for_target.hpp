// Solving a relation for one target symbol, with the checks that decide
// whether the value can be trusted: known values that break their sign, every
// form of the target tried (with its alternative and variants), candidates
// polished against the relation's residual, inadmissible and duplicate values
// left out, and magnitudes beyond the double range told apart from
// cancellation. Nothing here knows about units, requests or answers.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zv/request/input_value.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// Why a relation yields no value for its target. Every variant names a symbol
// of the relation.
struct TargetFailure {
    // A known value breaks its symbol's sign.
    struct SignViolated {
        double value = 0.0;
        std::string symbol;
    };
    // Every candidate of the target breaks the target's sign (at least one value).
    struct ImpossibleValue {
        std::string target;
        std::vector<double> values;
    };
    // No form gives a real, finite value.
    struct NoRealValue {
        std::string target;
    };
    // Several distinct admissible values (at least two), in the order found.
    struct SeveralValues {
        std::string target;
        std::vector<double> values;
    };
    // The magnitude lies beyond the double range; `log10_magnitude` is its
    // decimal logarithm.
    struct OutOfRange {
        double log10_magnitude = 0.0;
        std::string target;
    };
    // No digit of the target survives in double precision.
    struct Cancellation {
        std::string target;
    };
    // Beyond the double range, and with a sign (+1.0 or -1.0) the target may
    // not have.
    struct ImpossibleMagnitude {
        double sign = 1.0;
        double log10_magnitude = 0.0;
        std::string target;
    };

    using Reason = std::variant<SignViolated, ImpossibleValue, NoRealValue, SeveralValues, OutOfRange, Cancellation,
                                ImpossibleMagnitude>;
    Reason reason;
};

// The target's value with an absolute error bound.
struct TargetSolution {
    double value = 0.0;
    double bound = 0.0;
};

using TargetResult = std::expected<TargetSolution, TargetFailure>;

// Computes `target` from the relation's forms over the SI values in `values`
// (never changed; trial evaluations work on copies).
TargetResult solve_for_target(const Relation& relation, std::string_view target, const ValueMap& values);

// How well a complete map satisfies the relation: |sum of the residual terms|
// over the larger of the sum of their moduli and the sum of the moduli of the
// bounded terms, with the bound scaled alike. Both relative and non-negative.
struct RelationResidual {
    double residual = 0.0;
    double bound = 0.0;
};

// nullopt when a term fails to evaluate or is not finite.
std::optional<RelationResidual> relation_residual(const Relation& relation, const ValueMap& values);

// The acceptance rule: residual <= 1e-9, or residual within 4 times its bound.
bool residual_is_acceptable(const RelationResidual& residual);

// Whether v breaks the sign word: "nonnegative" needs v >= 0, "positive"
// v > 0; NaN and any other word break nothing.
bool violates_sign(double value, std::string_view sign);

// The words a message uses for a sign: "greater than zero", "zero or more",
// else "valid".
std::string_view sign_requirement_words(std::string_view sign);

// format_number(x, 4), then a blank and the unit when the unit is not empty.
std::string value_with_unit_text(double value, std::string_view unit);

// The English sentence for a failure. `input_texts` holds the text recorded
// for each given or defaulted symbol; a SignViolated message quotes it.
std::string target_failure_message(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                   const TargetFailure& failure, const InputTextMap& input_texts);

// The outcome code of a failure: "AMBIGUOUS" for several values,
// "OUT_OF_SCOPE" for a magnitude out of range and for cancellation,
// "INVALID_INPUT" otherwise.
std::string_view target_failure_outcome(const TargetFailure& failure);

// The symbol a failure names.
const std::string& target_failure_symbol(const TargetFailure& failure);

}  // namespace zv
