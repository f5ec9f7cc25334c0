/*
 * Finds where each text element of an SVG document lands, by scanning its markup as text rather
 * than parsing it as XML. svg_text_elements reads each text tag's name="value" attributes,
 * unescapes its contents, resolves its font size from the style attribute, the class rule of the
 * document's or the figures' sheet, the font-size attribute, then the root element, and measures a
 * box from baseline and anchor. A rotate and a translate in the transform then move that box. The
 * remaining functions compare boxes for overlap and containment.
 */
#include "zv/figures/text_boxes.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

#include "zv/figures/svg_document.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::text_boxes {

// Views into the tag text, valid only while the SVG string lives.
struct Attribute {
    std::string_view name;
    std::string_view value;
};

// The name="value" pairs of a start tag's attribute text.
std::vector<Attribute> attributes_of(std::string_view tag) {
    // Each name runs back from the = to the preceding space. For ` x="5" class="a"` this gives {x,
    // 5} and {class, a}; only double-quoted values written with no space before the quote are
    // found.
    std::vector<Attribute> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t equals = tag.find("=\"", at);
        if (equals == std::string_view::npos) break;
        const std::size_t end = tag.find('"', equals + 2);
        if (end == std::string_view::npos) break;
        std::size_t name_start = equals;
        while (name_start > 0 && tag[name_start - 1] != ' ') --name_start;
        out.push_back({tag.substr(name_start, equals - name_start), tag.substr(equals + 2, end - equals - 2)});
        at = end + 1;
    }
    return out;
}

// Skips spaces and commas first, so "10, 20" and "10 20" read alike. On success at moves just past
// the number; on failure nullopt is returned and at stays past the separators.
std::optional<double> number_at(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

// Only the leading number counts: "12px" reads as 12.
std::optional<double> number_of(std::string_view text) {
    std::size_t at = 0;
    return number_at(text, at);
}

// The numbers inside "name(...)" of a transform, empty when it has none.
std::vector<double> transform_numbers(std::string_view transform, std::string_view name) {
    // Numbers of the first "name(" only, read until one fails: "translate(10,20) rotate(-90)" with
    // translate gives {10, 20}.
    std::vector<double> numbers;
    const std::size_t open = transform.find(std::string(name) + "(");
    if (open == std::string_view::npos) return numbers;
    const std::size_t close = transform.find(')', open);
    const std::string_view inside = transform.substr(open + name.size() + 1, close - open - name.size() - 1);
    std::size_t at = 0;
    while (const std::optional<double> v = number_at(inside, at)) numbers.push_back(*v);
    return numbers;
}

// Decodes the five named entities and decimal or hex character references: "&#65;" and "&#x41;"
// both give "A". An unknown named entity is copied through whole, and an & with no later ; is kept
// as it is.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out.push_back('&');
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (entity.starts_with("#")) {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            std::uint32_t cp = 0;
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            unicode::append_utf8(out, static_cast<char32_t>(cp));
        } else {
            out.append(text.substr(i, end - i + 1));
        }
        // The loop's increment then steps past the ;.
        i = end;
    }
    return out;
}

// The style sheet a document carries; none for a body without one.
std::optional<std::string_view> own_style_sheet(std::string_view svg) {
    // Only the first style element is read.
    const std::size_t open = svg.find("<style");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t start = svg.find('>', open);
    const std::size_t end = svg.find("</style>", start);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    return svg.substr(start + 1, end - start - 1);
}

// The size the root element gives every text that sets none: its own
// font-size, else the figures' default.
double root_font_size(std::string_view svg) {
    // Takes the root svg tag's font-size through css_pixels; without one, or when it does not
    // read, the figures' default applies.
    const std::size_t open = svg.find("<svg");
    const std::size_t end = svg.find('>', open);
    if (open != std::string_view::npos && end != std::string_view::npos)
        for (const Attribute& attribute : attributes_of(svg.substr(open + 4, end - open - 4)))
            if (attribute.name == "font-size")
                if (const std::optional<double> size = css_pixels(attribute.value)) return *size;
    return figure_default_font_size;
}

// Rotates the four corners about the origin and returns their bounding box. Turning {0, −10, 40,
// 2} by 90 degrees maps (x, y) to (−y, x), giving left −2, right 10, top 0, bottom 40.
TextBox turned(const TextBox& box, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Starting at infinities lets the first corner set every edge.
    TextBox out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const double x : {box.left, box.right}) {
        for (const double y : {box.top, box.bottom}) {
            // Rounded so that a quarter turn gives exact edges.
            const double tx = std::round((x * c - y * s) * 1e9) / 1e9;
            const double ty = std::round((x * s + y * c) * 1e9) / 1e9;
            out.left = std::min(out.left, tx);
            out.right = std::max(out.right, tx);
            out.top = std::min(out.top, ty);
            out.bottom = std::max(out.bottom, ty);
        }
    }
    return out;
}

}  // namespace zv::text_boxes

namespace zv {

std::string_view anchor_name(TextAnchor anchor) {
    return anchor == TextAnchor::Start ? "start" : anchor == TextAnchor::End ? "end" : "middle";
}

// Start puts x at the left edge, Middle centres on it, End puts it on the right: width 40 centred
// at x = 100 spans 80 to 120. The box runs from ascent above the baseline y to descent below it.
TextBox text_box(std::string_view text, const TextStyle& style, double x, double y, TextAnchor anchor) {
    const double width = text_width(text, style);
    const double left = anchor == TextAnchor::Start ? x : anchor == TextAnchor::Middle ? x - width / 2.0 : x - width;
    return TextBox{left, y - text_ascent(style), left + width, y + text_descent(style)};
}

// Strict, so boxes that only share an edge do not overlap.
bool boxes_overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Inclusive: a box touching the room's edge still counts as inside.
bool box_inside(const TextBox& box, const TextBox& room) {
    return box.left >= room.left && box.right <= room.right && box.top >= room.top && box.bottom <= room.bottom;
}

std::vector<SvgTextElement> svg_text_elements(std::string_view svg) {
    std::vector<SvgTextElement> out;
    // A body is drawn inside a document with the figures' sheet, whose
    // class fonts are read once.
    const std::optional<std::string_view> own_sheet = text_boxes::own_style_sheet(svg);
    // The figures' own class fonts are used when the document has no sheet or carries exactly the
    // figures' sheet.
    const bool figure_sheet = !own_sheet || *own_sheet == figure_style_sheet();
    const double root_size = text_boxes::root_font_size(svg);
    std::size_t at = 0;
    while (true) {
        const std::size_t open = svg.find("<text", at);
        if (open == std::string_view::npos) break;
        const std::size_t tag_end = svg.find('>', open);
        if (tag_end == std::string_view::npos) break;
        const std::size_t close = svg.find("</text>", tag_end);
        if (close == std::string_view::npos) break;
        // Resumes after this element's </text>; any markup inside the element stays part of its
        // text.
        at = close + 7;
        double x = 0.0;
        double y = 0.0;
        TextAnchor anchor = TextAnchor::Start;
        std::optional<double> inline_size;
        std::optional<double> attribute_size;
        std::string_view transform;
        SvgTextElement element;
        // open + 5 skips "<text", leaving only the attribute text.
        for (const text_boxes::Attribute& attribute : text_boxes::attributes_of(svg.substr(open + 5, tag_end - open - 5))) {
            if (attribute.name == "x") x = text_boxes::number_of(attribute.value).value_or(0.0);
            else if (attribute.name == "y") y = text_boxes::number_of(attribute.value).value_or(0.0);
            else if (attribute.name == "class") element.style_class = attribute.value;
            else if (attribute.name == "font-size") attribute_size = css_pixels(attribute.value);
            else if (attribute.name == "style") {
                if (const std::optional<std::string_view> size = declared_value(attribute.value, "font-size"))
                    inline_size = css_pixels(*size);
            }
            else if (attribute.name == "transform") transform = attribute.value;
            else if (attribute.name == "text-anchor")
                anchor = attribute.value == "middle" ? TextAnchor::Middle : attribute.value == "end" ? TextAnchor::End : TextAnchor::Start;
        }
        element.text = text_boxes::unescaped(svg.substr(tag_end + 1, close - tag_end - 1));
        // The size as the renderer takes it: the style attribute's, else the
        // sheet's rule for the class, else the presentation attribute's,
        // else the root's.
        const ClassFont font =
            figure_sheet ? figure_class_font(element.style_class) : class_font(*own_sheet, element.style_class);
        const TextStyle style{font.face, inline_size.value_or(font.size.value_or(attribute_size.value_or(root_size)))};
        element.style = style;
        // Records only a size set on the element itself, not one taken from a class or the root.
        element.own_size = inline_size ? inline_size : attribute_size;
        TextBox box = text_box(element.text, style, x, y, anchor);
        // The box is rotated about the origin first and moved afterwards, as for a transform
        // written translate then rotate; only rotate's first number is used.
        const std::vector<double> rotate = text_boxes::transform_numbers(transform, "rotate");
        if (!rotate.empty()) box = text_boxes::turned(box, rotate.front());
        const std::vector<double> translate = text_boxes::transform_numbers(transform, "translate");
        if (!translate.empty()) {
            const double dx = translate[0];
            // A translate with one number moves x only.
            const double dy = translate.size() > 1 ? translate[1] : 0.0;
            box = TextBox{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        }
        element.box = box;
        out.push_back(std::move(element));
    }
    return out;
}

}  // namespace zv
