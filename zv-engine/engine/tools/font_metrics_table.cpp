// Build step: reads the advance widths of the figure faces (DejaVu Sans,
// DejaVu Sans Bold and DejaVu Sans Mono, the files the desktop embeds) and
// writes the source that holds them as tables, so that the figures can
// measure their texts without a font library. Per face: units per em, the
// ascender and descender, the advance of the missing-glyph box, and the
// advances of every code point the face maps, as runs of neighbouring code
// points with one advance.
//
// Usage: font_metrics_table OUTPUT_CPP SANS_TTF BOLD_TTF MONO_TTF

#include <zv_tools/embedding.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace font_metrics_table {

// Big-endian reads. A read past the end gives 0 and marks the file as
// broken, so that one check after reading a face covers every table.
class FontBytes {
public:
    explicit FontBytes(std::string bytes) : bytes_(std::move(bytes)) {}

    bool has(std::size_t offset, std::size_t size) const { return offset <= bytes_.size() && size <= bytes_.size() - offset; }
    bool broken() const { return broken_; }
    void mark_broken() const { broken_ = true; }

    std::uint16_t u16(std::size_t offset) const {
        if (!has(offset, 2)) {
            broken_ = true;
            return 0;
        }
        return static_cast<std::uint16_t>((byte(offset) << 8) | byte(offset + 1));
    }
    std::int16_t i16(std::size_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
    std::uint32_t u32(std::size_t offset) const {
        return (static_cast<std::uint32_t>(u16(offset)) << 16) | u16(offset + 2);
    }

    // The offset of the table with this tag; a missing table breaks the file.
    std::size_t table(std::string_view tag) const {
        const std::uint16_t count = u16(4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t record = 12 + 16 * i;
            if (!has(record, 16)) break;
            if (std::string_view(bytes_.data() + record, 4) == tag) return u32(record + 8);
        }
        broken_ = true;
        return bytes_.size();
    }

private:
    unsigned byte(std::size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
    std::string bytes_;
    mutable bool broken_ = false;
};

struct Face {
    std::uint16_t units_per_em = 0;
    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::uint16_t missing_advance = 0;
    std::map<char32_t, std::uint16_t> advances;  // by code point
};

// Glyph index by code point, from a segmented (format 12) or a BMP
// (format 4) Unicode subtable of the cmap.
std::map<char32_t, std::uint32_t> glyphs_by_code_point(const FontBytes& font) {
    const std::size_t cmap = font.table("cmap");
    const std::uint16_t count = font.u16(cmap + 2);
    std::optional<std::size_t> segmented;
    std::optional<std::size_t> bmp;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        const std::uint16_t platform = font.u16(record);
        const std::uint16_t encoding = font.u16(record + 2);
        const std::size_t offset = cmap + font.u32(record + 4);
        const std::uint16_t format = font.u16(offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        if (format == 12 && !segmented) segmented = offset;
        if (format == 4 && !bmp) bmp = offset;
    }
    std::map<char32_t, std::uint32_t> glyphs;
    if (segmented) {
        const std::uint32_t groups = font.u32(*segmented + 12);
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::size_t group = *segmented + 16 + 12 * static_cast<std::size_t>(g);
            const std::uint32_t first = font.u32(group);
            const std::uint32_t last = font.u32(group + 4);
            const std::uint32_t glyph = font.u32(group + 8);
            if (last < first || last > 0x10FFFF || font.broken()) {
                font.mark_broken();
                return glyphs;
            }
            for (std::uint32_t c = first; c <= last; ++c) glyphs[c] = glyph + (c - first);
        }
        return glyphs;
    }
    if (!bmp) {
        font.mark_broken();
        return glyphs;
    }
    const std::size_t segments = font.u16(*bmp + 6) / 2;
    const std::size_t ends = *bmp + 14;
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t range_offsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint16_t first = font.u16(starts + 2 * s);
        const std::uint16_t last = font.u16(ends + 2 * s);
        const std::uint16_t delta = font.u16(deltas + 2 * s);
        const std::uint16_t range_offset = font.u16(range_offsets + 2 * s);
        for (std::uint32_t c = first; c <= last && c != 0xFFFF && !font.broken(); ++c) {
            std::uint32_t glyph = 0;
            if (range_offset == 0) {
                glyph = (c + delta) & 0xFFFF;
            } else {
                const std::uint16_t raw = font.u16(range_offsets + 2 * s + range_offset + 2 * (c - first));
                glyph = raw == 0 ? 0 : (raw + delta) & 0xFFFF;
            }
            if (glyph != 0) glyphs[c] = glyph;
        }
    }
    return glyphs;
}

// The face's metrics, or nothing when the file cannot be read or is not a
// TrueType font with the tables these need.
std::optional<Face> read_face(const std::string& path) {
    std::optional<std::string> bytes = zv_tools::read_file(path);
    if (!bytes) return std::nullopt;
    const FontBytes font(std::move(*bytes));
    Face face;
    const std::size_t head = font.table("head");
    face.units_per_em = font.u16(head + 18);
    const std::size_t hhea = font.table("hhea");
    face.ascender = font.i16(hhea + 4);
    face.descender = font.i16(hhea + 6);
    const std::uint16_t metrics = font.u16(hhea + 34);
    if (metrics == 0 || face.units_per_em == 0 || font.broken()) return std::nullopt;
    const std::size_t hmtx = font.table("hmtx");
    // Glyphs past the last full metric share its advance.
    const auto advance_of = [&](std::uint32_t glyph) { return font.u16(hmtx + 4 * std::min<std::uint32_t>(glyph, metrics - 1u)); };
    face.missing_advance = advance_of(0);
    for (const auto& [code_point, glyph] : glyphs_by_code_point(font)) face.advances[code_point] = advance_of(glyph);
    if (font.broken() || face.advances.empty()) return std::nullopt;
    return face;
}

// Runs of neighbouring code points with one advance.
std::string runs_text(const Face& face, std::size_t& run_count) {
    std::ostringstream out;
    run_count = 0;
    auto it = face.advances.begin();
    while (it != face.advances.end()) {
        const char32_t first = it->first;
        const std::uint16_t advance = it->second;
        char32_t last = first;
        auto next = std::next(it);
        while (next != face.advances.end() && next->first == last + 1 && next->second == advance) {
            last = next->first;
            ++next;
        }
        out << "{0x" << std::hex << static_cast<std::uint32_t>(first) << ",0x" << static_cast<std::uint32_t>(last) << std::dec
            << ',' << advance << "},";
        if (++run_count % 6 == 0) out << '\n';
        it = next;
    }
    return out.str();
}

std::string source_of(const std::vector<std::pair<std::string, Face>>& faces) {
    std::ostringstream out;
    out << "// Generated at build time by zv-engine/engine/tools/font_metrics_table from\n"
           "// the DejaVu faces the desktop embeds. Do not edit.\n"
           "#include \"figures/font_metrics_data.hpp\"\n\n"
           "namespace zv::font_metrics_data {\n\n";
    for (const auto& [name, face] : faces) {
        std::size_t count = 0;
        const std::string runs = runs_text(face, count);
        out << "static constexpr AdvanceRun " << name << "_runs[" << count << "] = {\n" << runs << "};\n";
        out << "const FaceMetrics " << name << "{" << face.units_per_em << ", " << face.ascender << ", " << face.descender
            << ", " << face.missing_advance << ", " << name << "_runs};\n\n";
    }
    out << "}  // namespace zv::font_metrics_data\n";
    return out.str();
}

int report(const zv_tools::Problem& problem) { return zv_tools::report("font_metrics_table", problem); }

}  // namespace font_metrics_table

int main(int argc, char** argv) {
    using namespace font_metrics_table;
    if (argc != 5) {
        std::fprintf(stderr, "usage: font_metrics_table OUTPUT_CPP SANS_TTF BOLD_TTF MONO_TTF\n");
        return 2;
    }
    std::vector<std::pair<std::string, Face>> faces;
    const std::pair<const char*, const char*> wanted[] = {{"sans", argv[2]}, {"sans_bold", argv[3]}, {"mono", argv[4]}};
    for (const auto& [name, path] : wanted) {
        std::optional<Face> face = read_face(path);
        if (!face) return report({path, "not a readable TrueType font with cmap, head, hhea and hmtx"});
        faces.emplace_back(name, std::move(*face));
    }
    // An unchanged table leaves the engine's sources that include it alone.
    if (!zv_tools::write_file_if_changed(argv[1], source_of(faces))) return report({argv[1], "cannot be written"});
    return 0;
}
