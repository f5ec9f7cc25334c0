// The one message type of the reply channel: what a compute or raster worker
// sends back to the window's thread. A reply owns all it holds.
#pragma once

#include "core/computed_answer.hpp"
#include "core/raster_figure.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace desktop {

struct ComputeReply {
    ComputedAnswer answer;
    std::string request_text;  // the request the answer was solved from
    std::vector<RasterFigure> figures;  // empty unless solved
    std::uint64_t generation = 0;  // the job generation the job was started with
    bool dark = false;             // the theme its figures were rasterised for
};

struct RasterReply {
    std::vector<RasterFigure> figures;
    std::uint64_t generation = 0;  // the generation current at the theme switch
    bool dark = false;             // the theme switched to
    // The page's figure serial when the job started: a raster reply for
    // figures that a compute reply has replaced since is stale.
    std::uint64_t figures_serial = 0;
};

using JobReply = std::variant<ComputeReply, RasterReply>;

}  // namespace desktop
