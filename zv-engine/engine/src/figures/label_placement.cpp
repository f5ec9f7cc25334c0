/*
 * Places text labels on SVG figures without covering other text, marks or lines. choose_label_spot
 * tries candidate spots in order and takes the first with no soft faults, or else the one with
 * fewest. Each box must first sit inside the bounds, over nothing taken and crossed by none of its
 * own lines. place_point_labels labels points in turn, adding each placed box to what later labels
 * avoid, and retries over the whole figure with the frame sides as own lines when the plot has no
 * room. nearest_clear_spot scans whole-unit positions for the clear box nearest a point.
 */
#include "zv/figures/label_placement.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"

namespace zv::label_placement {

// 0 when the point lies in the box, else the straight distance to its nearest edge or corner.
double distance_to_box(const LabelPoint& p, const TextBox& box) {
    const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
    const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
    return std::hypot(dx, dy);
}

// Points closer together than this are one place on the figure: no label
// can tell them apart.
constexpr double same_place = 2.0;

bool nearest_to_its_point(const TextBox& box, const LabelRoom& room) {
    if (!room.point) return true;
    const double own = distance_to_box(*room.point, box);
    for (const LabelPoint& other : room.other_points) {
        // Points within same_place of the label's own point are ignored.
        if (std::hypot(other.x - room.point->x, other.y - room.point->y) < same_place) continue;
        // A tie counts against the label: another point as near as its own is a fault.
        if (distance_to_box(other, box) <= own) return false;
    }
    return true;
}

// Over nothing taken and crossed by none of its own lines.
bool clear_in(const TextBox& box, const LabelRoom& room) {
    for (const TextBox& taken : room.taken)
        if (boxes_overlap(box, taken)) return false;
    for (const LineSegment& line : room.own)
        if (segment_crosses_box(line, box)) return false;
    return true;
}

bool keeps_firm_rules(const TextBox& box, const LabelRoom& room) { return box_inside(box, room.bounds) && clear_in(box, room); }

// Grows every side by the clearance, so clear_in then keeps that gap.
TextBox grown(const TextBox& box, double by) { return {box.left - by, box.top - by, box.right + by, box.bottom + by}; }

// Outside the plot area a label keeps clear of the frame: a side running
// through it would strike it out.
constexpr LineSegment frame_sides[] = {{plot_left, plot_top, plot_right, plot_top},
                                       {plot_right, plot_top, plot_right, plot_bottom},
                                       {plot_left, plot_bottom, plot_right, plot_bottom},
                                       {plot_left, plot_top, plot_left, plot_bottom}};

// How many other lines cross the label, and one more when another point
// lies nearer to it than its own.
std::size_t soft_faults(const TextBox& box, const LabelRoom& room) {
    std::size_t faults = nearest_to_its_point(box, room) ? 0 : 1;
    for (const LineSegment& line : room.others)
        if (segment_crosses_box(line, box)) ++faults;
    return faults;
}

}  // namespace zv::label_placement

namespace zv {

bool segment_crosses_box(const LineSegment& segment, const TextBox& box) {
    // Liang-Barsky: clip the segment's parameter range to each slab.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = segment.x2 - segment.x1;
    const double dy = segment.y2 - segment.y1;
    // p is the direction along a slab's normal and q the distance inside it; t0 and t1 bound the
    // part of the segment still inside.
    const auto clip = [&](double p, double q) {
        // q exactly 0 puts the segment on the slab's edge, counted as outside.
        if (p == 0.0) return q > 0.0;  // parallel: inside the slab or not
        const double t = q / p;
        if (p < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        // Strict, so a segment meeting the box at a single parameter does not cross it.
        return t0 < t1;
    };
    // Stops at the first slab that leaves no part of the segment.
    return clip(-dx, segment.x1 - box.left) && clip(dx, box.right - segment.x1) && clip(-dy, segment.y1 - box.top) &&
           clip(dy, box.bottom - segment.y1);
}

std::optional<std::size_t> choose_label_spot(std::string_view text, const TextStyle& style,
                                             std::span<const LabelSpot> spots, const LabelRoom& room) {
    std::optional<std::size_t> best;
    std::size_t best_faults = 0;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const TextBox box = text_box(text, style, spots[i].x, spots[i].y, spots[i].anchor);
        if (!label_placement::keeps_firm_rules(box, room)) continue;
        const std::size_t faults = label_placement::soft_faults(box, room);
        // Strict, so among equal fault counts the earlier spot is kept.
        if (!best || faults < best_faults) {
            best = i;
            best_faults = faults;
        }
        // Nothing beats zero faults, so the search stops there.
        if (faults == 0) break;
    }
    return best;
}

std::vector<LabelSpot> point_label_spots(double px, double py, double offset, const TextStyle& style) {
    // The baseline drops by the ascent so the text's top sits offset below the point.
    const double below = offset + text_ascent(style);
    std::vector<LabelSpot> spots = {
        {px + offset, py - offset, TextAnchor::Start}, {px - offset, py - offset, TextAnchor::End},
        {px + offset, py + below, TextAnchor::Start},  {px - offset, py + below, TextAnchor::End},
        {px, py - offset - 2.0, TextAnchor::Middle},   {px, py + below + 2.0, TextAnchor::Middle},
    };
    const double line = text_ascent(style) + 2.0;
    // Adds spots one and two lines further above and below, each to the right and to the left.
    for (const double step : {line, 2.0 * line}) {
        for (const double y : {py - offset - step, py + below + step}) {
            spots.push_back({px + offset, y, TextAnchor::Start});
            spots.push_back({px - offset, y, TextAnchor::End});
        }
    }
    return spots;
}

TextBox point_label_area() {
    // The plot area shrunk by label_inset on every side.
    return {plot_left + label_inset, plot_top + label_inset, plot_right - label_inset, plot_bottom - label_inset};
}

TextBox figure_label_area() {
    return {text_edge_gap, text_edge_gap, figure_width - text_edge_gap, figure_height - text_edge_gap};
}

std::span<const LineSegment> plot_frame_sides() { return label_placement::frame_sides; }

std::optional<LabelSpot> nearest_clear_spot(std::string_view text, const TextStyle& style, const LabelRoom& room,
                                            LabelPoint point, double clearance) {
    // Measured once and moved about: the same box text_box gives at each spot.
    const TextBox at_origin = text_box(text, style, 0.0, 0.0, TextAnchor::Start);
    std::optional<LabelSpot> best;
    double best_distance = INFINITY;
    double best_centre = INFINITY;
    // y is the baseline; it starts where the box's top meets the bounds' top.
    for (double y = std::ceil(room.bounds.top - at_origin.top); y + at_origin.bottom <= room.bounds.bottom; y += 1.0) {
        // A row already farther from the point, vertically, than the best found cannot beat it.
        if (std::max({y + at_origin.top - point.y, 0.0, point.y - y - at_origin.bottom}) > best_distance) continue;
        for (double x = std::ceil(room.bounds.left); x + at_origin.right <= room.bounds.right; x += 1.0) {
            const TextBox box{x + at_origin.left, y + at_origin.top, x + at_origin.right, y + at_origin.bottom};
            const double distance = label_placement::distance_to_box(point, box);
            if (distance > best_distance) continue;
            const double centre = std::hypot((box.left + box.right) / 2.0 - point.x, (box.top + box.bottom) / 2.0 - point.y);
            // Equal distances go to the box whose centre is nearer the point.
            if (distance == best_distance && centre >= best_centre) continue;
            // The clearance applies to taken boxes and lines only; the box itself needs only to
            // fit the bounds.
            if (!box_inside(box, room.bounds) || !label_placement::clear_in(label_placement::grown(box, clearance), room))
                continue;
            best = LabelSpot{x, y, TextAnchor::Start};
            best_distance = distance;
            best_centre = centre;
        }
    }
    return best;
}

std::vector<std::optional<LabelSpot>> place_point_labels(std::string_view body, const std::vector<PointLabel>& points,
                                                         const TextStyle& style, double offset, double mark_radius) {
    std::vector<TextBox> taken = text_boxes_in(body);
    // Every point's mark is taken, so no label covers any point, its own included.
    for (const PointLabel& point : points)
        taken.push_back({point.px - mark_radius, point.py - mark_radius, point.px + mark_radius, point.py + mark_radius});
    std::vector<std::optional<LabelSpot>> placed;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::vector<LabelSpot> spots = point_label_spots(points[i].px, points[i].py, offset, style);
        // Other points' lines go to others, which count only as soft faults.
        LabelRoom room{point_label_area(), taken, points[i].own, {}, LabelPoint{points[i].px, points[i].py}, {}};
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (j == i) continue;
            room.others.insert(room.others.end(), points[j].own.begin(), points[j].own.end());
            room.other_points.push_back({points[j].px, points[j].py});
        }
        std::optional<std::size_t> chosen = choose_label_spot(points[i].text, style, spots, room);
        if (!chosen) {
            // The fallback may reach outside the plot, but never across its frame.
            room.bounds = figure_label_area();
            room.own.insert(room.own.end(), std::begin(label_placement::frame_sides), std::end(label_placement::frame_sides));
            chosen = choose_label_spot(points[i].text, style, spots, room);
        }
        // The placed box is taken for later labels, so earlier points get first choice.
        if (chosen) taken.push_back(text_box(points[i].text, style, spots[*chosen].x, spots[*chosen].y, spots[*chosen].anchor));
        placed.push_back(chosen ? std::optional(spots[*chosen]) : std::nullopt);
    }
    return placed;
}

void append_point_label(std::string& body, std::string_view style_class, const LabelSpot& spot, std::string_view text) {
    body += "<text class=\"";
    body += style_class;
    body += "\" x=\"" + svg_fixed(spot.x, 1) + "\" y=\"" + svg_fixed(spot.y, 1) + "\"";
    // Start is SVG's default anchor and is left unwritten.
    if (spot.anchor != TextAnchor::Start) {
        body += " text-anchor=\"";
        body += anchor_name(spot.anchor);
        body += "\"";
    }
    body += ">" + xml_escape(text) + "</text>";
}

std::vector<TextBox> text_boxes_in(std::string_view svg_body) {
    std::vector<TextBox> boxes;
    for (const SvgTextElement& element : svg_text_elements(svg_body)) boxes.push_back(element.box);
    return boxes;
}

// Reads only M and L commands written as x,y and skips other characters. "M0,0L10,5L10,20" gives
// two segments. An L with no earlier point adds no segment, and an unreadable number ends the
// scan, keeping the segments found so far.
std::vector<LineSegment> path_segments(std::string_view d) {
    std::vector<LineSegment> segments;
    std::optional<std::pair<double, double>> pen;
    std::size_t at = 0;
    while (at < d.size()) {
        const char command = d[at];
        if (command != 'M' && command != 'L') {
            ++at;
            continue;
        }
        double x = 0.0;
        double y = 0.0;
        const char* end = d.data() + d.size();
        const auto [after_x, ex] = std::from_chars(d.data() + at + 1, end, x);
        if (ex != std::errc() || after_x == end || *after_x != ',') break;
        const auto [after_y, ey] = std::from_chars(after_x + 1, end, y);
        if (ey != std::errc()) break;
        if (command == 'L' && pen) segments.push_back({pen->first, pen->second, x, y});
        pen = std::pair{x, y};
        at = static_cast<std::size_t>(after_y - d.data());
    }
    return segments;
}

}  // namespace zv
