// Reading a fuzzer's bytes as the pieces a target needs: a selector byte,
// then texts separated by a byte that plain inputs rarely hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    // The first byte, consumed (0 when none is left).
    std::uint8_t take_byte() {
        if (text_.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(text_.front());
        text_.remove_prefix(1);
        return byte;
    }

    // The text up to the next `separator` (consumed with it), or all that is left.
    std::string_view take_text(char separator) {
        const std::size_t end = text_.find(separator);
        const std::string_view piece = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        return piece;
    }

    std::string_view rest() const { return text_; }

private:
    std::string_view text_;
};

// Every piece of `text` between separators, in order.
inline std::vector<std::string_view> split_pieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

}  // namespace fuzz
