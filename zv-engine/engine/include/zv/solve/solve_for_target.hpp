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

#include "zv/pack/model_pack.hpp"
#include "zv/solve/solve_maps.hpp"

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

}  // namespace zv
