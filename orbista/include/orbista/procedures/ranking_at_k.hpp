// Metrics of one ranked list cut at rank k: precision and recall at k of
// binary relevance, and NDCG at k of graded relevance.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: rel, n_relevant, k. Gives {"precision_at_k": float, "recall_at_k":
// float, "hits": int, "hit_rate": int}.
zv::Result<zv::RuntimeValue> ml_precision_recall_at_k(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_precision_recall_at_k_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs: rel, k, gain ("linear" or "exponential"). Gives {"dcg", "idcg",
// "ndcg"}, each a finished float.
zv::Result<zv::RuntimeValue> ml_ndcg_at_k(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_ndcg_at_k_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
