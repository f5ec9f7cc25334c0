// SipHash-1-3 and the model fingerprint.
#include "zv/ask/model_fingerprint.hpp"

#include <bit>
#include <string>

namespace zv::model_fingerprint_detail {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    // One round mixes the four state words by add, rotate and xor.
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    // One round per message word, which is the "1" of SipHash-1-3.
    void compress(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// Reads p[0] as the least significant byte, whatever the host byte order.
std::uint64_t load_le64(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | p[i];
    return m;
}

void append_u64_le(std::string& bytes, std::uint64_t n) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// The 0xFF byte after each text keeps neighbours apart, so "ab" then "c" and "a" then "bc" give
// different bytes.
void append_text(std::string& bytes, std::string_view text) {
    bytes.append(text);
    bytes.push_back(static_cast<char>(0xFF));
}

}  // namespace zv::model_fingerprint_detail

namespace zv {

std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0, std::uint64_t k1) {
    namespace mf = model_fingerprint_detail;
    mf::SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                   k1 ^ 0x7465646279746573ULL};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Example: 11 bytes give one whole word; bytes 8 to 10 go into the final word.
    const std::size_t whole = n - n % 8;
    for (std::size_t i = 0; i < whole; i += 8) s.compress(mf::load_le64(data + i));
    // The final word carries the length mod 256 in its top byte, with the leftover bytes below it.
    std::uint64_t last = static_cast<std::uint64_t>(n & 0xFF) << 56;
    for (std::size_t i = whole; i < n; ++i) last |= static_cast<std::uint64_t>(data[i]) << (8 * (i - whole));
    s.compress(last);
    // The three finalization rounds are the "3" of SipHash-1-3.
    s.v2 ^= 0xFF;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// Covers only the model, version, form count, relation keys and each procedure's key, name and
// counts, so changes elsewhere in the pack leave the fingerprint equal.
std::uint64_t model_fingerprint(const ModelPack& pack) {
    namespace mf = model_fingerprint_detail;
    std::string bytes;
    mf::append_text(bytes, pack.model);
    mf::append_text(bytes, pack.version);
    mf::append_u64_le(bytes, pack.forms.size());
    for (const Relation& relation : pack.relations) mf::append_text(bytes, relation.key);
    for (const Procedure& procedure : pack.procedures) {
        mf::append_text(bytes, procedure.key);
        mf::append_text(bytes, procedure.name);
        mf::append_u64_le(bytes, procedure.templates.size());
        mf::append_u64_le(bytes, procedure.inputs.size());
    }
    return siphash13(bytes);
}

}  // namespace zv
