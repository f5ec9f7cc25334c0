#include "raster/svg_raster.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <limits>

namespace desktop::svg_raster {

// Rounded up in single precision; undefined or negative gives 0, too large
// the 32-bit maximum; then kept within 1 to 4096.
std::uint32_t pixel_extent(double document_extent, float scale) {
    const float scaled = std::ceil(static_cast<float>(document_extent) * scale);
    std::uint32_t pixels = 0;
    if (scaled >= 4294967295.0f) pixels = std::numeric_limits<std::uint32_t>::max();
    else if (scaled > 0.0f) pixels = static_cast<std::uint32_t>(scaled);
    if (pixels == 0) pixels = 1;
    if (pixels > 4096) pixels = 4096;
    return pixels;
}

// Cairo's premultiplied native-endian ARGB to straight RGBA, rounded.
void unpremultiply(const unsigned char* data, int stride, RasterImage& image) {
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint32_t rgb[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
            if (a != 255) {
                for (std::uint32_t& c : rgb) {
                    const double straight = a == 0 ? 0.0 : c / (a / 255.0) + 0.5;
                    c = straight >= 255.0 ? 255 : static_cast<std::uint32_t>(straight);
                }
            }
            std::uint8_t* out = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            out[0] = static_cast<std::uint8_t>(rgb[0]);
            out[1] = static_cast<std::uint8_t>(rgb[1]);
            out[2] = static_cast<std::uint8_t>(rgb[2]);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace desktop::svg_raster

namespace desktop {

std::optional<RasterImage> rasterise_svg(std::string_view svg, float scale) {
    if (svg.empty()) return std::nullopt;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (handle == nullptr) {
        if (error != nullptr) g_error_free(error);
        return std::nullopt;
    }
    gdouble document_width = 0.0;
    gdouble document_height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &document_width, &document_height)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    RasterImage image;
    image.width = svg_raster::pixel_extent(document_width, scale);
    image.height = svg_raster::pixel_extent(document_height, scale);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                                          static_cast<int>(image.height));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0.0, 0.0, document_width, document_height};
    const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    std::optional<RasterImage> result;
    if (rendered && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        svg_raster::unpremultiply(cairo_image_surface_get_data(surface),
                                            cairo_image_surface_get_stride(surface), image);
        result = std::move(image);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return result;
}

}  // namespace desktop
