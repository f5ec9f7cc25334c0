/*
 * Turns the parts of a drawn figure into one self-contained SVG document. finish_figure embeds the
 * shared style sheet, gives the title and description ids built from the key prefix and the
 * figure's 1-based position, and replaces each CLIPID marker in the body with that figure's clip
 * id. The same style sheet can be read back: class_property finds a standalone rule for a class,
 * and declared_value takes the last value of a property within it.
 */
#include "zv/figures/svg_document.hpp"

#include <algorithm>

#include "zv/figures/svg_text.hpp"

namespace zv::svg_document {

// Every figure carries this whole sheet, so each SVG renders on its own. Colours with 8 hex digits
// include an alpha channel.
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
    // Scans left to right and replaces every non-overlapping "CLIPID". With the id "zvr-a-1-k",
    // "url(#CLIPID)" becomes "url(#zvr-a-1-k)". A body without the marker is returned unchanged.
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

std::string_view trimmed(std::string_view text) {
    // Text that is all whitespace, or empty, gives an empty view.
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

}  // namespace zv::svg_document

namespace zv {

std::string_view figure_style_sheet() { return svg_document::style_sheet; }

// Example: "fill:none; stroke:#8a8794" with property "stroke" gives "#8a8794". A missing property
// gives nullopt. A declaration without a colon is ignored.
std::optional<std::string_view> declared_value(std::string_view declarations, std::string_view property) {
    std::optional<std::string_view> value;
    std::size_t start = 0;
    // The loop runs while start <= size, so a last declaration without a trailing ';' is still
    // read. A trailing ';' leaves an empty final segment, which matches nothing.
    while (start <= declarations.size()) {
        // find returns npos when no ';' remains; min turns that into the text's end.
        const std::size_t stop = std::min(declarations.find(';', start), declarations.size());
        std::string_view declaration = declarations.substr(start, stop - start);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos && svg_document::trimmed(declaration.substr(0, colon)) == property)
            value = svg_document::trimmed(declaration.substr(colon + 1));  // a later one wins, as in CSS
        start = stop + 1;
    }
    return value;
}

std::optional<std::string_view> class_property(std::string_view sheet, std::string_view class_name,
                                               std::string_view property) {
    const std::string opening = "." + std::string(class_name) + "{";
    std::optional<std::string_view> value;
    // The opening includes '{', so ".zvp-c{" never matches ".zvp-c2{". Every standalone rule is
    // read, and a later one overrides an earlier one.
    for (std::size_t at = sheet.find(opening); at != std::string_view::npos; at = sheet.find(opening, at + 1)) {
        // Only a rule whose selector is the class alone, not one of a group
        // (".zvp-c2,.zvp-c3{") or a compound ("text.zvp-t{").
        const std::size_t before = sheet.find_last_not_of(" \t\n\r", at == 0 ? 0 : at - 1);
        // Example: for "zvp-c4", the only match follows a ',' in ".zvp-c2,.zvp-c3,.zvp-c4{", so it
        // is skipped. Asking zvp-c2 for stroke-width likewise gives nullopt, since only its own
        // rule counts.
        if (at > 0 && before != std::string_view::npos && sheet[before] != '}') continue;
        const std::size_t start = at + opening.size();
        const std::size_t end = sheet.find('}', start);
        // An unclosed rule ends the search; values found before it are kept.
        if (end == std::string_view::npos) break;
        if (const std::optional<std::string_view> own = declared_value(sheet.substr(start, end - start), property))
            value = own;
    }
    return value;
}

std::optional<std::string_view> class_fill(std::string_view sheet, std::string_view class_name) {
    return class_property(sheet, class_name, "fill");
}

// Example: "max_flow" becomes "max-flow".
std::string figure_key_prefix(std::string_view key) {
    std::string prefix(key);
    for (char& c : prefix)
        if (c == '_') c = '-';
    return prefix;
}

void finish_figure(std::string_view inputs_note, std::string_view key_prefix, std::vector<Figure>& figures,
                   std::optional<FigureParts> drawn) {
    // Nothing is added when drawing failed or when most_figures figures already exist.
    if (!drawn || figures.size() >= most_figures) return;
    std::string caption = std::move(drawn->caption);
    caption += inputs_note;
    // n is the new figure's 1-based position. With the prefix "max-flow" and one figure already
    // stored, the ids are "zvr-max-flow-2-t" (title), "-d" (description) and "-k" (clip), and the
    // figure key is "max-flow-live-2".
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
    // The title and caption are escaped as text. The body is markup and goes in as it is.
    svg += "<title id=\"" + id + "-t\">" + xml_escape(drawn->title) + "</title>";
    svg += "<desc id=\"" + id + "-d\">" + xml_escape(caption) + "</desc>";
    svg += svg_document::replace_clip_marker(drawn->body, id + "-k");
    svg += "</svg>";

    figures.push_back(Figure{std::string(key_prefix) + "-live-" + n, std::move(drawn->title), std::move(svg),
                             std::move(caption), drawn->sweep_samples});
}

}  // namespace zv
