#include <zv/pympf/mpf.hpp>

#include <algorithm>
#include <new>

namespace zv {

namespace mpf_context_detail {

// Each thread has its own context; values never cross threads.
thread_local MpfContext this_thread_context;

BorrowFlag& constants_flag_with_cache() {
    MpfContext& context = this_thread_context;
    if (!context.constants) {
        // Without the cache no decimal text can be read: out of memory here is fatal.
        auto* cache = new (std::nothrow) MpfConstantCache();
        if (cache == nullptr) internal_defect("mpmath constants");
        context.constants.reset(cache);
    }
    return context.constants_borrow;
}

}  // namespace mpf_context_detail

MpfConstantCache::~MpfConstantCache() {
    // MPFR keeps its constants (log 2, pi, ...) in thread-local caches that
    // nothing frees at thread exit; the context ends with the thread.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
}

MpfContext& mpf_context() { return mpf_context_detail::this_thread_context; }

std::int64_t mpf_precision() {
    // The field is public; bounding it here keeps a stray value from reaching
    // mpfr_init2, which aborts on a bad precision.
    const std::int64_t precision = mpf_context_detail::this_thread_context.precision;
    return std::clamp<std::int64_t>(precision, MPFR_PREC_MIN, max_mpf_precision);
}

Status set_mpf_precision(std::int64_t bits) {
    if (bits < MPFR_PREC_MIN || bits > max_mpf_precision) return value_error("mpf precision out of range");
    mpf_context_detail::this_thread_context.precision = bits;
    return {};
}

mpfr_prec_t mpf_operand_precision(std::int64_t p) {
    return static_cast<mpfr_prec_t>(std::clamp<std::int64_t>(p, 64, max_mpf_precision));
}

mpfr_prec_t mpf_compute_precision(std::int64_t p) {
    return static_cast<mpfr_prec_t>(std::clamp<std::int64_t>(p, 53, max_mpf_precision) + 64);
}

MpfConstantsBorrow::MpfConstantsBorrow() : borrow_(mpf_context_detail::constants_flag_with_cache()) {
    ++mpf_context_detail::this_thread_context.constants->borrow_count_;
}

}  // namespace zv
