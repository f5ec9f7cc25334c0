// The payload of an arbitrary-precision float value (over MPFR).
#pragma once

#include <zv/py/payload.hpp>

#include <mpfr.h>

namespace zv {

struct MpFloat final : Payload {
    explicit MpFloat(mpfr_prec_t precision) { mpfr_init2(value, precision); }
    ~MpFloat() override { mpfr_clear(value); }
    mpfr_t value;
};

}  // namespace zv

namespace zv {

// The nearest double of an arbitrary-precision float (negative zero becomes
// positive zero; results below the normal range are rounded a second time).
double mpf_to_double(const MpFloat& x);

}  // namespace zv
