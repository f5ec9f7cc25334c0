#include "network_sums.hpp"

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/rejection.hpp>

#include <zv/py/builtins.hpp>

#include <string_view>

namespace orbista::network {

namespace network_sums_impl {

// fsum's only Value error is "-inf + inf in fsum": two products that
// overflowed with opposite signs.
template <typename Sum>
zv::Result<Sum> rejected_on_overflow(zv::Result<Sum> sum, std::string_view message) {
    if (sum) return sum;
    const zv::RuntimeError& error = sum.error();
    if (error.kind == zv::ErrorKind::Overflow || error.kind == zv::ErrorKind::Value) {
        TRY_STATUS(ensure(false, message));
    }
    return sum;
}

}  // namespace network_sums_impl

zv::Result<zv::RuntimeValue> checked_fsum(const zv::RuntimeValue& terms, std::string_view message) {
    return network_sums_impl::rejected_on_overflow(zv::value_fsum(terms), message);
}

zv::Result<double> checked_fsum(std::span<const double> terms, std::string_view message) {
    return network_sums_impl::rejected_on_overflow(exact_sum(terms), message);
}

}  // namespace orbista::network
