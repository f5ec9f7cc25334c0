// A figure of an answer as the desktop holds it: its texts, its rasterised
// image (shared, immutable) and, once the window's thread has uploaded it,
// the GUI texture that shows the image.
#pragma once

#include "raster/svg_raster.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct RasterFigure {
    std::string slug;  // the figure's short kind name
    std::string title;
    std::string caption;  // possibly empty
    std::string svg;
    // None when the figure could not be rasterised. Shared between the page
    // and a raster job that redraws it; never changed once made.
    std::shared_ptr<const RasterImage> image;
};

// A texture of the GUI toolkit. Its owner releases it by dropping the handle,
// always on the window's thread: handles never travel to workers.
class FigureTexture {
public:
    virtual ~FigureTexture() = default;
    // The toolkit's identifier of the texture.
    virtual std::uint64_t id() const = 0;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
};

using TextureHandle = std::unique_ptr<FigureTexture>;

// A figure of the shown page: the figure and its texture (none when it has
// no image).
struct ShownFigure {
    RasterFigure figure;
    TextureHandle texture;
};

// The texts and shared images of the shown figures, without their textures:
// what a raster job takes along.
std::vector<RasterFigure> copy_figures(const std::vector<ShownFigure>& shown);

}  // namespace desktop
