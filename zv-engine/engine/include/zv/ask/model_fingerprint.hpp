// The fingerprint by which the question-index cache recognises a model:
// SipHash-1-3 over the model's identity texts, keys, names and counts.
#pragma once

#include <cstdint>
#include <string_view>

#include "zv/pack/model_pack.hpp"

namespace zv {

// SipHash-1-3 of the bytes with the 128-bit key (k0, k1).
std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

// SipHash-1-3 with zero keys over: the model id, 0xFF, the version, 0xFF, the
// number of documented questions (u64 little-endian), each relation's key and
// 0xFF, then each procedure's key, 0xFF, name, 0xFF and its numbers of
// templates and of inputs (u64 little-endian each).
std::uint64_t model_fingerprint(const ModelPack& pack);

}  // namespace zv
