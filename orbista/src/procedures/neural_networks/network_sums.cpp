#include "network_sums.hpp"

#include <orbista/framework/rejection.hpp>

#include <zv/py/builtins.hpp>

#include <string_view>

namespace orbista::network {

zv::Result<zv::RuntimeValue> checked_fsum(const zv::RuntimeValue& terms, std::string_view message) {
    auto sum = zv::value_fsum(terms);
    if (sum) return sum;
    const zv::RuntimeError& error = sum.error();
    // fsum's only Value error is "-inf + inf in fsum": two products that
    // overflowed with opposite signs.
    if (error.kind == zv::ErrorKind::Overflow || error.kind == zv::ErrorKind::Value) {
        TRY_STATUS(ensure(false, message));
    }
    return sum;
}

}  // namespace orbista::network
