/*
 * Turns SVG text into straight-alpha RGBA pixels. rasterise_svg prepares the text, makes sure the
 * shared render options exist and parses the text with librsvg. It sizes the image through
 * document_size and pixel_extent, then renders into a Cairo ARGB32 surface scaled by the given
 * factor. copy_straight and straight_alpha then convert the premultiplied pixels.
 */
#include "raster/svg_raster.hpp"

#include "raster/svg_preparation.hpp"
#include "raster/svg_render_options.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <limits>
#include <string>

namespace desktop::svg_raster {

// Cairo's premultiplied native-endian ARGB rows into straight RGBA.
void copy_straight(const unsigned char* data, int stride, RasterImage& image) {
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x, out += 4) {
            // Each pixel is one native-endian 32-bit word with alpha in the top byte, then red,
            // green and blue, so the shifts read the right channels whatever the byte order.
            const std::uint32_t argb = row[x];
            const auto pixel = straight_alpha(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                              static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24));
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
            out[3] = pixel[3];
        }
    }
}

// The document's size in pixels at scale 1: its declared width and height,
// else its view box; false when it has neither.
bool document_size(RsvgHandle* handle, double& width, double& height) {
    // The intrinsic size fails when the width and height cannot be resolved to pixels, and then
    // the view box's size is used instead.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
    gboolean has_width = FALSE;
    gboolean has_height = FALSE;
    gboolean has_viewbox = FALSE;
    RsvgLength w;
    RsvgLength h;
    RsvgRectangle viewbox;
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &w, &has_height, &h, &has_viewbox, &viewbox);
    if (!has_viewbox) return false;
    width = viewbox.width;
    height = viewbox.height;
    return true;
}

}  // namespace desktop::svg_raster

namespace desktop {

std::uint32_t pixel_extent(double document_extent, float scale) {
    // Example: 520 at scale 2.0 gives 1040. NaN fails both comparisons and, like a negative
    // product, leaves 0, which then becomes 1.
    const float scaled = std::ceil(static_cast<float>(document_extent) * scale);
    std::uint32_t pixels = 0;
    if (scaled >= 4294967296.0f) pixels = std::numeric_limits<std::uint32_t>::max();
    else if (scaled > 0.0f) pixels = static_cast<std::uint32_t>(scaled);
    if (pixels == 0) pixels = 1;
    if (pixels > 4096) pixels = 4096;
    return pixels;
}

std::array<std::uint8_t, 4> straight_alpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (a == 255) return {r, g, b, a};
    if (a == 0) return {0, 0, 0, 0};
    // c * 255 / a rounded half up, in integers: exact for every pixel.
    const auto channel = [a](std::uint8_t c) {
        // Example: c 64 and a 128 give (32640 + 128) / 256 = 128. A colour above its alpha would
        // exceed 255, so it is capped.
        const unsigned value = (2u * 255u * c + a) / (2u * a);
        return static_cast<std::uint8_t>(value > 255u ? 255u : value);
    };
    return {channel(r), channel(g), channel(b), a};
}

std::optional<RasterImage> rasterise_svg(std::string_view svg, bool dark, float scale) {
    if (svg.empty()) return std::nullopt;
    const std::string text = prepare_svg_text(svg, dark);
    // Called for its effect: the font configuration must exist before librsvg lays out any text.
    svg_render_options();

    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (handle == nullptr) {
        if (error != nullptr) g_error_free(error);
        return std::nullopt;
    }
    double document_width = 0.0;
    double document_height = 0.0;
    if (!svg_raster::document_size(handle, document_width, document_height)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    RasterImage image;
    image.width = pixel_extent(document_width, scale);
    image.height = pixel_extent(document_height, scale);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                                          static_cast<int>(image.height));
    cairo_t* cr = cairo_create(surface);
    // The scale maps document units to pixels, so the viewport is given in document units.
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0.0, 0.0, document_width, document_height};
    const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    std::optional<RasterImage> result;
    // The status check also catches a surface that could not be created. The flush makes Cairo's
    // drawing present in the raw data before it is read.
    if (rendered && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        svg_raster::copy_straight(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                                  image);
        result = std::move(image);
    }
    // The surface and handle are released here just as on the early returns. The converted image
    // belongs to the result.
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return result;
}

}  // namespace desktop
