// The native entry a domain model installs beside its pack: called with the
// argument map the engine builds for one request (zv/native/arg_map.hpp), it
// gives back a NativeResult.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zv/json/json.hpp"
#include "zv/native/arg_map.hpp"

namespace zv {

// The answer of a native procedure.
struct NativeResult {
    // The key names no procedure, a declared input is missing, or the
    // computation failed in a way that is not a rejection of its inputs.
    struct NotHandled {
        friend bool operator==(const NotHandled&, const NotHandled&) = default;
    };
    // The computation rejected its inputs; the message is a sentence fragment
    // without the procedure's name and without a final full stop.
    struct Rejected {
        std::string message;
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };
    // Outputs in the order the computation built them, and the largest relative
    // difference between two runs (0 or more, +inf or NaN).
    struct Solved {
        std::vector<std::pair<std::string, JsonValue>> outputs;
        double residual = 0.0;
    };

    std::variant<NotHandled, Rejected, Solved> data;
};

// The native entry a domain model installs beside its pack: the capability key
// and the argument map (read only) give the result. Callable from any thread.
using NativeEntry = std::function<NativeResult(std::string_view key, const ArgMap& args)>;

}  // namespace zv
