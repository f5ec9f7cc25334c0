// A small, fixed-seed xorshift generator for tests that sweep many inputs:
// the same sequence on every run and every machine.
#pragma once

#include <cstdint>

namespace zv_test {

class XorShift {
public:
    explicit XorShift(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    std::uint64_t state_;
};

}  // namespace zv_test
