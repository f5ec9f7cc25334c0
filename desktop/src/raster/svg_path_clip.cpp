/*
 * Clips plain polylines in path data to a fixed box. read_polyline splits the d text into M and L
 * commands with their numbers and rejects anything else. clip_path_data copies small polylines as
 * written and sends larger ones to clip_polyline, which clips each segment with clip_segment and
 * writes the kept pieces with write_point. Any other path goes to clamp_attribute_numbers.
 */
#include "raster/svg_path_clip.hpp"

#include "raster/svg_numbers.hpp"

#include <cmath>
#include <optional>
#include <vector>

namespace desktop::svg_path_clip {

// Numbers of a plain polyline up to this magnitude are copied as written.
constexpr double copy_limit = 3000.0;

struct Command {
    char letter = 0;
    std::vector<double> numbers;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The commands of a plain polyline, or nullopt when the value is anything
// else: another command letter, a number before the first command, a number
// that does not read (or is not finite), or an odd count of numbers.
// Ends the number being read: false when it does not belong to a plain
// polyline.
bool end_number(std::string& number, std::vector<Command>& commands) {
    if (number.empty()) return true;
    // A number that does not read becomes NaN, so the finiteness test rejects unreadable and
    // infinite numbers alike.
    const double value = read_svg_decimal(number).value_or(std::nan(""));
    number.clear();
    if (commands.empty() || !std::isfinite(value)) return false;
    commands.back().numbers.push_back(value);
    return true;
}

std::optional<std::vector<Command>> read_polyline(std::string_view d) {
    std::vector<Command> commands;
    std::string number;
    bool plain = true;
    // plain is combined with AND, so once it turns false it stays false.
    const auto end_number = [&] { plain = svg_path_clip::end_number(number, commands) && plain; };
    for (const char c : d) {
        if (is_ascii_letter(c) && c != 'e' && c != 'E') {
            end_number();
            if (c != 'M' && c != 'L') plain = false;
            commands.push_back({c, {}});
        } else if (c == ' ' || c == ',') {
            end_number();
        } else if (c == '-' && !number.empty() && number.back() != 'e' && number.back() != 'E') {
            end_number();
            number += c;
        } else {
            number += c;
        }
    }
    end_number();
    for (const Command& command : commands)
        if (command.numbers.size() % 2 != 0) plain = false;
    if (!plain) return std::nullopt;
    return commands;
}

bool inside(const SvgClipBox& box, Point p) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The part of the segment inside the box (Liang-Barsky), or nullopt. Long
// double keeps the differences of coordinates near the double range finite.
std::optional<std::pair<Point, Point>> clip_segment(const SvgClipBox& box, Point a, Point b) {
    // Each p[i], q[i] pair is one box edge, and t0..t1 narrows the range of t for which a + t(b -
    // a) lies inside. Example: for a (0,0) and b (10000,0), the right edge gives r = 4520/10000 =
    // 0.452, so the kept part ends at (4520,0).
    const long double dx = static_cast<long double>(b.x) - a.x;
    const long double dy = static_cast<long double>(b.y) - a.y;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {static_cast<long double>(a.x) - box.left, static_cast<long double>(box.right) - a.x,
                              static_cast<long double>(a.y) - box.top, static_cast<long double>(box.bottom) - a.y};
    long double t0 = 0.0L;
    long double t1 = 1.0L;
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge lies wholly outside when q is negative; otherwise this
        // edge does not limit it.
        if (p[i] == 0.0L) {
            if (q[i] < 0.0L) return std::nullopt;
            continue;
        }
        const long double r = q[i] / p[i];
        if (p[i] < 0.0L) {
            if (r > t1) return std::nullopt;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return std::nullopt;
            if (r < t1) t1 = r;
        }
    }
    const auto at = [&](long double t) {
        // Returning the exact endpoints for t 0 and 1 lets clip_polyline compare a segment's start
        // with the last written point without rounding error.
        if (t == 0.0L) return a;
        if (t == 1.0L) return b;
        return Point{static_cast<double>(a.x + t * dx), static_cast<double>(a.y + t * dy)};
    };
    return std::pair{at(t0), at(t1)};
}

void write_point(std::string& out, char letter, Point p) {
    out += letter;
    out += svg_number_text(p.x);
    out += ',';
    out += svg_number_text(p.y);
    out += ' ';
}

std::string clip_polyline(const std::vector<Command>& commands) {
    const SvgClipBox box;
    std::string out;
    std::optional<Point> previous;
    Point last_written;
    bool pen_down = false;
    for (const Command& command : commands) {
        for (std::size_t i = 0; i + 1 < command.numbers.size(); i += 2) {
            const Point point{command.numbers[i], command.numbers[i + 1]};
            // The first pair of an M command, or a point with nothing before it, starts a new
            // subpath and is written only if inside. Later pairs of the same M are drawn to as
            // lines.
            if ((command.letter == 'M' && i == 0) || !previous) {
                pen_down = false;
                if (inside(box, point)) {
                    write_point(out, 'M', point);
                    pen_down = true;
                    last_written = point;
                }
            } else if (const auto clipped = clip_segment(box, *previous, point)) {
                const auto& [start, end] = *clipped;
                // A new move is needed when the pen is up, or when the clipped start differs from
                // where the last piece ended, as when a segment re-enters the box.
                if (!pen_down || !(start == last_written)) write_point(out, 'M', start);
                write_point(out, 'L', end);
                pen_down = true;
                last_written = end;
            }
            previous = point;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // When nothing lies inside, a lone move draws nothing and still gives a valid path.
    return out.empty() ? std::string("M0,0") : out;
}

}  // namespace desktop::svg_path_clip

namespace desktop {

std::string clip_path_data(std::string_view d) {
    const std::optional<std::vector<svg_path_clip::Command>> commands = svg_path_clip::read_polyline(d);
    if (!commands) return clamp_attribute_numbers(d);
    bool small = true;
    for (const svg_path_clip::Command& command : *commands)
        for (const double v : command.numbers)
            if (std::fabs(v) > svg_path_clip::copy_limit) small = false;
    // Within 3000 the original text is kept, formatting included.
    if (small) return std::string(d);
    return svg_path_clip::clip_polyline(*commands);
}

}  // namespace desktop
