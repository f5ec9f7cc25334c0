// Test support for the reading of a question against one procedure: a small
// model whose procedures each show some passes of the reading: named values
// with units and choices, lists told apart by their words, numbers placed by
// the words around them, asked outputs, and capabilities that share inputs.
#pragma once

#include <string_view>

namespace ask_reading_model {

// Thirteen procedures over four kinds; mass, time and speed have units and dims, and number is
// dimensionless. None has an expr or template. ml_ranking, ml_mse and ml_mae all take a vector
// y_true, and mse and mae have identical inputs. ml_split and ml_count share the integer n. lr
// appears in both ml_decay and ml_momentum. ml_decay, ml_penalty and ml_rows have inputs marked
// required false; ml_rows lists its optional vector before a required matrix. ml_penalty's choices
// include multi-word entries. ml_decay and ml_momentum each list two outputs.
inline constexpr std::string_view model_text = R"json({
  "model": "ask_reading", "version": "1",
  "kinds": {"number": {"unit": "1", "dim": []}, "mass": {"unit": "kg", "dim": ["1"]},
            "time": {"unit": "s", "dim": ["0", "0", "1"]}, "speed": {"unit": "m/s", "dim": ["0", "1", "-1"]}},
  "relations": [],
  "procedures": [
    {"key": "ml_decay", "name": "Learning rate decay", "topic": "schedules", "primary": "lr_new",
     "inputs": [{"symbol": "lr", "kind": "number", "meaning": "learning rate", "type": "number"},
                {"symbol": "gamma", "kind": "number", "meaning": "decay factor", "type": "number"},
                {"symbol": "epoch", "kind": "number", "meaning": "epoch count", "type": "integer"},
                {"symbol": "warmup", "kind": "number", "meaning": "warmup epochs", "type": "integer", "required": false}],
     "outputs": [{"symbol": "lr_new", "kind": "number", "meaning": "updated learning rate"},
                 {"symbol": "decays", "kind": "number", "meaning": "decays so far"}]},
    {"key": "ml_momentum", "name": "Momentum update", "topic": "optimizers", "primary": "w_new",
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "parameters", "type": "vector"},
                {"symbol": "grad", "kind": "number", "meaning": "gradient", "type": "vector"},
                {"symbol": "lr", "kind": "number", "meaning": "learning rate"},
                {"symbol": "momentum", "kind": "number", "meaning": "momentum coefficient"}],
     "outputs": [{"symbol": "w_new", "kind": "number", "meaning": "parameters after the step"},
                 {"symbol": "buf", "kind": "number", "meaning": "velocity"}]},
    {"key": "ml_ranking", "name": "Area under the curve", "topic": "ranking", "primary": "auc",
     "inputs": [{"symbol": "y_true", "kind": "number", "meaning": "true labels", "type": "vector"},
                {"symbol": "scores", "kind": "number", "meaning": "predicted scores", "type": "vector"}],
     "outputs": [{"symbol": "auc", "kind": "number", "meaning": "area under the curve"}]},
    {"key": "ml_mse", "name": "Mean squared error", "topic": "regression", "primary": "mse",
     "inputs": [{"symbol": "y_true", "kind": "number", "meaning": "true values", "type": "vector"},
                {"symbol": "y_pred", "kind": "number", "meaning": "predicted values", "type": "vector"}],
     "outputs": [{"symbol": "mse", "kind": "number", "meaning": "mean squared error"}]},
    {"key": "ml_mae", "name": "Mean absolute error", "topic": "regression", "primary": "mae",
     "inputs": [{"symbol": "y_true", "kind": "number", "meaning": "true values", "type": "vector"},
                {"symbol": "y_pred", "kind": "number", "meaning": "predicted values", "type": "vector"}],
     "outputs": [{"symbol": "mae", "kind": "number", "meaning": "mean absolute error"}]},
    {"key": "ml_motion", "name": "Distance travelled", "topic": "motion", "primary": "d",
     "inputs": [{"symbol": "speed", "kind": "speed", "meaning": "speed of the body"},
                {"symbol": "time", "kind": "time", "meaning": "travel time"}],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "distance travelled"}]},
    {"key": "ml_weight", "name": "Weight force", "topic": "physics", "primary": "f",
     "inputs": [{"symbol": "m", "kind": "mass", "meaning": "mass of the body"},
                {"symbol": "alpha", "kind": "number", "meaning": "tilt factor"}],
     "outputs": [{"symbol": "f", "kind": "number", "meaning": "force on the body"}]},
    {"key": "ml_split", "name": "Train test split", "topic": "model selection", "primary": "n_test",
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "number of samples", "type": "integer"},
                {"symbol": "test_size", "kind": "number", "meaning": "fraction of the samples used for testing, or a percentage"}],
     "outputs": [{"symbol": "n_test", "kind": "number", "meaning": "test samples"}]},
    {"key": "ml_count", "name": "Sample count check", "topic": "checks", "primary": "flag",
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "number of samples", "type": "integer"}],
     "outputs": [{"symbol": "flag", "kind": "number", "meaning": "evenness flag"}]},
    {"key": "ml_window", "name": "Moving average", "topic": "smoothing", "primary": "span",
     "inputs": [{"symbol": "k", "kind": "number", "meaning": "window length", "type": "integer"}],
     "outputs": [{"symbol": "span", "kind": "number", "meaning": "smoothing span"}]},
    {"key": "ml_penalty", "name": "Regularised fit", "topic": "linear models", "primary": "w",
     "inputs": [{"symbol": "norm", "kind": "number", "meaning": "penalty norm", "type": "choice", "choices": ["l1", "l2"]},
                {"symbol": "average", "kind": "number", "meaning": "averaging over classes", "type": "choice",
                 "choices": ["macro average", "micro average"], "required": false},
                {"symbol": "k", "kind": "number", "meaning": "folds", "type": "integer", "required": false},
                {"symbol": "tol", "kind": "number", "meaning": "stopping tolerance", "required": false}],
     "outputs": [{"symbol": "w", "kind": "number", "meaning": "fitted coefficients"}]},
    {"key": "ml_xent", "name": "Cross entropy loss", "topic": "losses", "primary": "loss",
     "inputs": [{"symbol": "p", "kind": "number", "meaning": "probabilities", "type": "vector"}],
     "outputs": [{"symbol": "loss", "kind": "number", "meaning": "mean loss"}]},
    {"key": "ml_rows", "name": "Row sums", "topic": "tables", "primary": "s",
     "inputs": [{"symbol": "offsets", "kind": "number", "meaning": "offsets", "type": "vector", "required": false},
                {"symbol": "X", "kind": "number", "meaning": "data rows", "type": "matrix"}],
     "outputs": [{"symbol": "s", "kind": "number", "meaning": "row sums"}]}
  ]
})json";

}  // namespace ask_reading_model
