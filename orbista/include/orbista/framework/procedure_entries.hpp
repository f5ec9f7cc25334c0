// The entry function of every procedure in the built-in dispatch table, one
// per key, defined in the procedure's own source file (see dispatch.hpp). The
// build calls the entry function of every fragment of orbista/data/procedures;
// declaring it here lets the compiler check the definition's signature.
#pragma once

#include <orbista/framework/dispatch.hpp>

namespace orbista {

// optimizers
DispatchEntry ml_adam_step_entry();
DispatchEntry ml_adamw_step_entry();
DispatchEntry ml_cosine_lr_schedule_entry();
DispatchEntry ml_sgd_momentum_step_entry();
DispatchEntry ml_step_lr_schedule_entry();
DispatchEntry ml_warmup_cosine_lr_schedule_entry();

// regression metrics
DispatchEntry ml_adjusted_r2_entry();
DispatchEntry ml_mape_entry();
DispatchEntry ml_mean_squared_log_error_entry();
DispatchEntry ml_regression_metrics_entry();
DispatchEntry ml_tweedie_deviance_entry();

// ranking metrics
DispatchEntry ml_mean_average_precision_entry();
DispatchEntry ml_mean_reciprocal_rank_entry();
DispatchEntry ml_ndcg_at_k_entry();
DispatchEntry ml_precision_recall_at_k_entry();

// preprocessing
DispatchEntry ml_minmax_scaler_entry();
DispatchEntry ml_one_hot_encoding_entry();
DispatchEntry ml_robust_scaler_entry();
DispatchEntry ml_standard_scaler_entry();

}  // namespace orbista
