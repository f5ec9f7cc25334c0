// Background jobs: computing the shown capability's answer and rasterising
// its figures again after a theme switch, each on a new worker thread that
// sends exactly one reply and asks for a new frame; and applying those
// replies on the window's thread, where the job generation decides whether a
// reply still belongs to the shown page.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/capability_form.hpp"
#include "core/job_reply.hpp"
#include "core/job_work.hpp"
#include "core/raster_figure.hpp"
#include "core/reply_channel.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace desktop {

struct ComputeJob {
    ChannelSender<JobReply> sender;
    CapabilityForm form;  // a full copy of the page's form
    const orbista::BuiltinModel* model = nullptr;
    std::function<void()> request_frame;
    std::uint64_t generation = 0;
    bool dark = false;
    JobWork work;
};

struct RasterJob {
    ChannelSender<JobReply> sender;
    std::vector<RasterFigure> figures;  // texts copied, images shared
    std::function<void()> request_frame;
    std::uint64_t generation = 0;  // the current one, not raised
    bool dark = false;             // the new theme
    std::uint64_t figures_serial = 0;
    JobWork work;
};

// Starts the computation of the shown capability page (nothing on any other
// page): raises the job generation and marks the page busy. When the worker
// cannot be started the page is no longer busy and its answer says so.
void start_compute_job(AppState& state, AppContext& context);

// Bodies of the worker threads; each consumes its job.
void compute_job(ComputeJob job);
void raster_job(RasterJob job);

// Rasterises the shown page's figures again for the current theme on a
// worker; false when there is nothing to redraw or no thread could start.
bool start_raster_job(AppState& state, AppContext& context);

// The theme button: flips the theme, puts it into force and, when the shown
// figures were drawn for the other theme, starts a raster job.
void switch_theme(AppState& state, AppContext& context);

// Takes every waiting reply and applies those that belong to the shown page.
void apply_replies(AppState& state, AppContext& context);

// One reply, as apply_replies applies it.
void apply_reply(AppState& state, AppContext& context, JobReply reply);

// The figures with their textures, named "fig-" and the slug.
std::vector<ShownFigure> upload_figure_textures(AppContext& context, std::vector<RasterFigure> figures);

}  // namespace desktop
