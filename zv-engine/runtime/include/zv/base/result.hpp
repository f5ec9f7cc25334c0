// Failures as values: every runtime operation returns Result<T>.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

// Numbered 0..7 in this order; the numbers are part of the contract.
enum class ErrorKind : std::uint8_t {
    Value = 0,
    ZeroDivision = 1,
    Overflow = 2,
    Type = 3,
    Key = 4,
    Index = 5,
    Unsupported = 6,
    Other = 7,
};

// ZeroDivision, Overflow and Index carry no message; the others do.
struct RuntimeError {
    ErrorKind kind = ErrorKind::Other;
    std::string message;

    friend bool operator==(const RuntimeError&, const RuntimeError&) = default;
};

bool error_kind_has_message(ErrorKind kind);
std::string_view error_kind_name(ErrorKind kind);

// "Kind" or Kind("message") with the message escaped.
std::string format_runtime_error(const RuntimeError& error);

template <class T>
using Result = std::expected<T, RuntimeError>;
using Status = std::expected<void, RuntimeError>;
using Failure = std::unexpected<RuntimeError>;

inline Failure fail(ErrorKind kind, std::string message = {}) {
    if (!error_kind_has_message(kind)) message.clear();
    return Failure(RuntimeError{kind, std::move(message)});
}
inline Failure value_error(std::string message) { return fail(ErrorKind::Value, std::move(message)); }
inline Failure type_error(std::string message) { return fail(ErrorKind::Type, std::move(message)); }
inline Failure key_error(std::string message) { return fail(ErrorKind::Key, std::move(message)); }
inline Failure unsupported_error(std::string message) { return fail(ErrorKind::Unsupported, std::move(message)); }
inline Failure other_error(std::string message) { return fail(ErrorKind::Other, std::move(message)); }
inline Failure zero_division_error() { return fail(ErrorKind::ZeroDivision); }
inline Failure overflow_error() { return fail(ErrorKind::Overflow); }
inline Failure index_error() { return fail(ErrorKind::Index); }

}  // namespace zv

// Passes the error of any std::expected up unchanged; otherwise yields the
// value (a statement expression). The enclosing function's result must take
// the same error type.
#define TRY(expr)                                                        \
    ({                                                                   \
        auto&& zv_try_result_ = (expr);                                  \
        if (!zv_try_result_) [[unlikely]]                                \
            return ::std::unexpected(std::move(zv_try_result_).error()); \
        std::move(*zv_try_result_);                                      \
    })

// For operations that give no value (std::expected<void, E>).
#define TRY_STATUS(expr)                                                 \
    do {                                                                 \
        auto&& zv_try_status_ = (expr);                                  \
        if (!zv_try_status_) [[unlikely]]                                \
            return ::std::unexpected(std::move(zv_try_status_).error()); \
    } while (0)
