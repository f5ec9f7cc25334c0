// Failures that are English message texts (formula reading and evaluation,
// model data loading, unit reading).
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace zv {

// The result of a reader or evaluator whose failure is an English message.
template <class T>
using TextResult = std::expected<T, std::string>;

inline std::unexpected<std::string> text_failure(std::string message) {
    return std::unexpected<std::string>(std::move(message));
}

}  // namespace zv
