// How well a complete set of SI values satisfies a relation, and the rule
// that accepts a residual as rounding noise.
#pragma once

#include <optional>

#include "zv/pack/model_pack.hpp"
#include "zv/solve/solve_maps.hpp"

namespace zv {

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

}  // namespace zv
