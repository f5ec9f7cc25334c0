// The hash that lets maps keyed by std::string be searched with a
// std::string_view (or any text) without building a string.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace zv {

// Hashes std::string and std::string_view alike; use it with std::equal_to<>:
// std::unordered_map<std::string, V, TransparentTextHash, std::equal_to<>>.
struct TransparentTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

}  // namespace zv
