// Where a label of a point goes: the first of its candidate spots at which it
// stays within its room, prints over no other text and no other mark, and is
// crossed by none of its own lines; lines of other marks are avoided when a
// spot allows it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/text_boxes.hpp"

namespace zv {

struct LabelSpot {
    double x = 0.0;
    double y = 0.0;  // the baseline
    TextAnchor anchor = TextAnchor::Start;
};

struct LineSegment {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

struct LabelPoint {
    double x = 0.0;
    double y = 0.0;
};

struct LabelRoom {
    TextBox bounds;                     // the label lies within it
    std::vector<TextBox> taken;         // other texts and marks
    std::vector<LineSegment> own;       // must not cross the label
    std::vector<LineSegment> others;    // should not cross it
    // The labelled point, and other points that should lie farther from
    // the label than it, so that the label reads as its own.
    std::optional<LabelPoint> point;
    std::vector<LabelPoint> other_points;
};

// Whether the segment passes through the inside of the box.
bool segment_crosses_box(const LineSegment& segment, const TextBox& box);

// The index of the spot chosen for the label among those that keep the
// rules that must hold (within bounds, over nothing taken, crossed by no
// own line): the first crossed by the fewest other lines and lying nearer
// its own point than any other; nothing when every spot breaks a rule that
// must hold.
std::optional<std::size_t> choose_label_spot(std::string_view text, const TextStyle& style,
                                             std::span<const LabelSpot> spots, const LabelRoom& room);

// A point to label: where it lands, its label, and the lines that belong
// to it (a vector's shaft, a root's path).
struct PointLabel {
    double px = 0.0;
    double py = 0.0;
    std::string text;
    std::vector<LineSegment> own;
};

// The spots tried for a point's label `offset` units off the point: above
// and right, above and left, below on either side, centred over and under
// it, then farther up and down.
std::vector<LabelSpot> point_label_spots(double px, double py, double offset, const TextStyle& style);

// Where a point's label belongs: the plot area less the inset.
TextBox point_label_area();

// Where a label may go when the plot area holds no place for it: the figure
// less its edge gap, with the sides of the plot frame as lines that must
// not cross the label.
TextBox figure_label_area();
std::span<const LineSegment> plot_frame_sides();

// The spot nearest `point` (the label's box nearest it, then the box's centre)
// at which the label lies within the room's bounds and, grown by
// `clearance` on every side, overlaps nothing taken and is crossed by none
// of the room's own lines; the room's other lines and points are not looked
// at. The label starts at a whole unit, its baseline on a whole unit;
// nothing when no spot keeps these rules.
std::optional<LabelSpot> nearest_clear_spot(std::string_view text, const TextStyle& style, const LabelRoom& room,
                                            LabelPoint point, double clearance);

// A spot for each point's label, in order, where it prints over no text of
// the body, no label placed before it and no point's mark (a square of
// `mark_radius` about each point), and its own lines do not cross it;
// the other points' lines and points nearer the label than its own are
// avoided where a spot allows. Inside the plot area when it can, else
// anywhere in the figure that no side of the frame runs through; nothing
// for a label that has no such spot.
std::vector<std::optional<LabelSpot>> place_point_labels(std::string_view body, const std::vector<PointLabel>& points,
                                                         const TextStyle& style, double offset, double mark_radius);

// Appends the label as a `text` element of the class at its spot, with a
// text-anchor unless it starts there.
void append_point_label(std::string& body, std::string_view style_class, const LabelSpot& spot, std::string_view text);

// The boxes of the texts an SVG body holds so far.
std::vector<TextBox> text_boxes_in(std::string_view svg_body);

// The segments of a path's "d" text of M and L commands ("M96.0,40.5 L100.0,42.0").
std::vector<LineSegment> path_segments(std::string_view d);

}  // namespace zv
