#include "zv/figures/svg_document.hpp"

#include "zv/figures/svg_text.hpp"

namespace zv::svg_document {

constexpr std::string_view style_sheet =
    ".zvp-g{stroke:#8a879455;stroke-width:1}"
    ".zvp-f{fill:none;stroke:#8a8794}"
    ".zvp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".zvp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".zvp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".zvp-c2,.zvp-c3,.zvp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".zvp-c2{stroke:#18a874}"
    ".zvp-c3{stroke:#7a5cf0}"
    ".zvp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".zvp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".zvp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".zvp-d{fill:#e0306f}"
    ".zvp-d2{fill:#18a874}"
    ".zvp-d3{fill:#7a5cf0}"
    ".zvp-d4{fill:#8a8794}"
    ".zvp-b{fill:#e0306f99}"
    ".zvp-b2{fill:#18a87499}"
    ".zvp-b3{fill:#7a5cf099}"
    ".zvp-b4{fill:#8a879473}"
    ".zvp-s{fill:#e0306f40}"
    ".zvp-s2{fill:#18a87440}"
    ".zvp-s3{fill:#7a5cf040}"
    ".zvp-s4{fill:#8a879440}"
    ".zvp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
    ".zvp-lt{fill:#7f7c8a;font-size:13px}"
    ".zvp-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".zvp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".zvp-hp{fill:#e0306f}"
    ".zvp-hn{fill:#7a5cf0}"
    ".zvp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";

std::string replace_clip_marker(std::string_view body, std::string_view clip_id) {
    constexpr std::string_view marker = "CLIPID";
    std::string out;
    out.reserve(body.size() + 32);
    std::size_t from = 0;
    for (std::size_t at = body.find(marker); at != std::string_view::npos; at = body.find(marker, from)) {
        out += body.substr(from, at - from);
        out += clip_id;
        from = at + marker.size();
    }
    out += body.substr(from);
    return out;
}

}  // namespace zv::svg_document

namespace zv {

std::string_view figure_style_sheet() { return svg_document::style_sheet; }

std::optional<std::string_view> class_fill(std::string_view sheet, std::string_view class_name) {
    const std::string opening = "." + std::string(class_name) + "{";
    for (std::size_t at = sheet.find(opening); at != std::string_view::npos; at = sheet.find(opening, at + 1)) {
        const std::size_t start = at + opening.size();
        const std::size_t end = sheet.find('}', start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view rule = sheet.substr(start, end - start);
        std::size_t fill = rule.find("fill:");
        while (fill != std::string_view::npos && fill > 0 && rule[fill - 1] != ';') fill = rule.find("fill:", fill + 1);
        if (fill == std::string_view::npos) continue;
        const std::size_t value = fill + 5;
        const std::size_t stop = rule.find(';', value);
        return rule.substr(value, stop == std::string_view::npos ? std::string_view::npos : stop - value);
    }
    return std::nullopt;
}

std::string figure_key_prefix(std::string_view key) {
    std::string prefix(key);
    for (char& c : prefix)
        if (c == '_') c = '-';
    return prefix;
}

void finish_figure(std::string_view inputs_note, std::string_view key_prefix, std::vector<Figure>& figures,
                   std::optional<FigureParts> drawn) {
    if (!drawn || figures.size() >= most_figures) return;
    std::string caption = std::move(drawn->caption);
    caption += inputs_note;
    const std::string n = std::to_string(figures.size() + 1);
    const std::string id = "zvr-" + std::string(key_prefix) + "-" + n;

    std::string svg;
    svg.reserve(svg_document::style_sheet.size() + drawn->body.size() + 512);
    svg += "<svg class=\"zvp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"" + id + "-t\" aria-describedby=\"" +
           id + "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" "
           "width=\"520\" height=\"340\">";
    svg += "<style>";
    svg += svg_document::style_sheet;
    svg += "</style>";
    svg += "<title id=\"" + id + "-t\">" + xml_escape(drawn->title) + "</title>";
    svg += "<desc id=\"" + id + "-d\">" + xml_escape(caption) + "</desc>";
    svg += svg_document::replace_clip_marker(drawn->body, id + "-k");
    svg += "</svg>";

    figures.push_back(Figure{std::string(key_prefix) + "-live-" + n, std::move(drawn->title), std::move(svg),
                             std::move(caption), drawn->sweep_samples});
}

}  // namespace zv
