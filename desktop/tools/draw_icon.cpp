// Build step: draws the window icon, a 256 x 256 PNG (a planet with a tilted
// orbit and a small satellite on a rounded dark tile, in the theme's colours),
// which the desktop embeds with its fonts. Drawing it here keeps the picture
// reviewable as code and the build free of binary files.
//
// Usage: draw_icon ICON_PNG

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace draw_icon {

constexpr int size = 256;
constexpr int samples = 4;  // per axis, for anti-aliased edges

struct Colour {
    double r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0 to 1
};

Colour rgb(int hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1.0};
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints `top` over `under`.
Colour over(const Colour& under, const Colour& top) {
    const double a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto channel = [&](double u, double t) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {channel(under.r, top.r), channel(under.g, top.g), channel(under.b, top.b), a};
}

bool inside_rounded_square(double x, double y) {
    constexpr double margin = 8, radius = 56;
    const double lo = margin + radius, hi = size - margin - radius;
    const double dx = std::max({lo - x, 0.0, x - hi});
    const double dy = std::max({lo - y, 0.0, y - hi});
    return x >= margin && x <= size - margin && y >= margin && y <= size - margin &&
           dx * dx + dy * dy <= radius * radius;
}

// The orbit: an ellipse around the centre, turned by 25 degrees.
struct Orbit {
    double cx = 128, cy = 132, a = 104, b = 34, turn = -25.0 * 3.14159265358979 / 180.0, half_width = 5.5;

    // (x, y) in the ellipse's own axes.
    std::array<double, 2> local(double x, double y) const {
        const double dx = x - cx, dy = y - cy;
        return {dx * std::cos(turn) + dy * std::sin(turn), -dx * std::sin(turn) + dy * std::cos(turn)};
    }
    // Approximate distance to the ellipse line: the implicit function over its gradient.
    double distance(double x, double y) const {
        const auto [u, v] = local(x, y);
        const double f = u * u / (a * a) + v * v / (b * b) - 1;
        const double gu = 2 * u / (a * a), gv = 2 * v / (b * b);
        return std::abs(f) / std::max(std::hypot(gu, gv), 1e-9);
    }
    bool on_ring(double x, double y) const { return distance(x, y) <= half_width; }
    // The half of the ring that passes in front of the planet.
    bool in_front(double x, double y) const { return local(x, y)[1] > 0; }
    // A point of the ring at angle t, in picture coordinates.
    std::array<double, 2> point(double t) const {
        const double u = a * std::cos(t), v = b * std::sin(t);
        return {cx + u * std::cos(turn) - v * std::sin(turn), cy + u * std::sin(turn) + v * std::cos(turn)};
    }
};

Colour sample(double x, double y) {
    static const Orbit orbit;
    Colour c;
    if (!inside_rounded_square(x, y)) return c;
    c = mix(rgb(0x2a2836), rgb(0x121117), y / size);
    const Colour ring = rgb(0xff5c93);
    if (orbit.on_ring(x, y) && !orbit.in_front(x, y)) c = over(c, ring);
    // The planet, lit from the upper left.
    constexpr double px = 128, py = 132, pr = 50;
    const double d = std::hypot(x - px, y - py);
    if (d <= pr) {
        const double light = std::clamp(1.0 - std::hypot(x - (px - 18), y - (py - 20)) / (1.6 * pr), 0.0, 1.0);
        c = over(c, mix(rgb(0x5b5870), rgb(0xe8e6ef), light));
    }
    if (orbit.on_ring(x, y) && orbit.in_front(x, y)) c = over(c, ring);
    const auto [sx, sy] = orbit.point(0.35);
    if (std::hypot(x - sx, y - sy) <= 13) c = over(c, rgb(0x3dd69b));
    return c;
}

std::vector<std::uint8_t> draw() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Average premultiplied samples, then store straight alpha.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Colour c = sample(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const double n = samples * samples;
            std::uint8_t* out = pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / n);
        }
    }
    return pixels;
}

int run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon ICON_PNG\n");
        return 2;
    }
    const std::vector<std::uint8_t> pixels = draw();
    if (stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "draw_icon: %s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}

}  // namespace draw_icon

int main(int argc, char** argv) { return draw_icon::run(argc, argv); }
