// Case mapping of whole texts, split into pieces that ICU's 32-bit lengths
// can take.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::unicode::case_mapping {

enum class CaseMapping { Upper, Lower, Fold };

// Pieces of this many UTF-16 units keep ICU's buffers small.
inline constexpr std::size_t default_piece_units = std::size_t{1} << 20;

// Maps `text` in pieces of at most `piece_units` UTF-16 units (at least 2).
// A piece ends, where it can, just before a code point that is neither cased
// nor case-ignorable: no final-sigma context reaches across such a point, so
// the pieces map exactly as the whole text would.
std::string map_case(std::string_view text, CaseMapping mapping, std::size_t piece_units);

}  // namespace zv::unicode::case_mapping
