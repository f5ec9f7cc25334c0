#include "core/jobs.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace desktop {

namespace jobs {

// Figures of the answer pages are rasterised at twice the SVG's size.
constexpr float page_scale = 2.0f;

void apply_compute_reply(AppState& state, AppContext& context, CapabilityPage& page, ComputeReply reply) {
    page.busy = false;
    page.answer = std::move(reply.answer);
    page.answer_request_text = std::move(reply.request_text);
    page.figures = upload_figure_textures(context, std::move(reply.figures));
    page.figures_dark = reply.dark;
    ++page.figures_serial;
    // The theme may have been switched while the job ran: the new figures
    // are then redrawn for the theme now shown.
    if (page.figures_dark != state.dark) start_raster_job(state, context);
}

void apply_raster_reply(const AppState& state, AppContext& context, CapabilityPage& page, RasterReply reply) {
    // Redrawn for a theme that is no longer shown, or redrawn from figures
    // that a compute reply has replaced since: either would put wrong images
    // on the page.
    if (reply.dark != state.dark || reply.figures_serial != page.figures_serial) return;
    page.figures = upload_figure_textures(context, std::move(reply.figures));
    page.figures_dark = reply.dark;
}

}  // namespace jobs

void start_compute_job(AppState& state, AppContext& context) {
    CapabilityPage* page = state.capability_page();
    if (page == nullptr) return;
    ++state.job_generation;
    page->busy = true;
    ComputeJob job{.sender = state.reply_sender,
                   .form = page->form,
                   .model = page->model,
                   .request_frame = context.request_frame,
                   .generation = state.job_generation,
                   .dark = state.dark,
                   .work = context.work};
    const bool started =
        context.spawn_worker && context.spawn_worker([job = std::move(job)]() mutable { compute_job(std::move(job)); });
    if (!started) {
        // No reply will come: the page must not stay busy for ever, and the
        // user should know why nothing happened.
        page->busy = false;
        page->answer = not_started_answer();
        page->answer_request_text.reset();
        page->figures.clear();
        ++page->figures_serial;
    }
}

void compute_job(ComputeJob job) {
    ComputeReply reply;
    reply.generation = job.generation;
    reply.dark = job.dark;
    // The guard turns any failure that escapes the work into an answer, so
    // that the page always gets its reply.
    try {
        ComputeResult result = job.work.compute(*job.model, job.form);
        std::vector<RasterFigure> figures;
        if (result.answer.solved) figures = job.work.figures(*job.model, result.request_text, job.dark, jobs::page_scale);
        reply.answer = std::move(result.answer);
        reply.request_text = std::move(result.request_text);
        reply.figures = std::move(figures);
    } catch (...) {
        reply.answer = stopped_answer();
        reply.request_text.clear();
        reply.figures.clear();
    }
    job.sender.send(std::move(reply));
    if (job.request_frame) job.request_frame();
}

void raster_job(RasterJob job) {
    try {
        for (RasterFigure& figure : job.figures) {
            std::optional<RasterImage> image = job.work.rasterise(figure.svg, job.dark, jobs::page_scale);
            figure.image = image ? std::make_shared<const RasterImage>(std::move(*image)) : nullptr;
        }
    } catch (...) {
        // The page keeps its old images; no reply is owed.
        return;
    }
    job.sender.send(RasterReply{.figures = std::move(job.figures),
                                .generation = job.generation,
                                .dark = job.dark,
                                .figures_serial = job.figures_serial});
    if (job.request_frame) job.request_frame();
}

bool start_raster_job(AppState& state, AppContext& context) {
    CapabilityPage* page = state.capability_page();
    if (page == nullptr || page->figures.empty() || page->figures_dark == state.dark) return false;
    RasterJob job{.sender = state.reply_sender,
                  .figures = copy_figures(page->figures),
                  .request_frame = context.request_frame,
                  .generation = state.job_generation,
                  .dark = state.dark,
                  .figures_serial = page->figures_serial,
                  .work = context.work};
    // A thread that cannot start leaves the old images in place.
    return context.spawn_worker &&
           context.spawn_worker([job = std::move(job)]() mutable { raster_job(std::move(job)); });
}

void switch_theme(AppState& state, AppContext& context) {
    state.dark = !state.dark;
    if (context.apply_theme) context.apply_theme(state.dark);
    start_raster_job(state, context);
}

void apply_reply(AppState& state, AppContext& context, JobReply reply) {
    CapabilityPage* page = state.capability_page();
    if (page == nullptr) return;
    if (auto* compute = std::get_if<ComputeReply>(&reply)) {
        if (compute->generation == state.job_generation)
            jobs::apply_compute_reply(state, context, *page, std::move(*compute));
    } else if (auto* raster = std::get_if<RasterReply>(&reply)) {
        if (raster->generation == state.job_generation)
            jobs::apply_raster_reply(state, context, *page, std::move(*raster));
    }
}

void apply_replies(AppState& state, AppContext& context) {
    while (std::optional<JobReply> reply = state.reply_receiver.try_receive())
        apply_reply(state, context, std::move(*reply));
}

std::vector<ShownFigure> upload_figure_textures(AppContext& context, std::vector<RasterFigure> figures) {
    std::vector<ShownFigure> shown;
    shown.reserve(figures.size());
    for (RasterFigure& figure : figures) {
        TextureHandle texture;
        if (figure.image) {
            const RasterImage& image = *figure.image;
            if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
                // The rasteriser never makes such an image; uploading it
                // would read past its pixels.
                std::fprintf(stderr, "upload_figure_textures: figure %s has %zu bytes for %u x %u pixels\n",
                             figure.slug.c_str(), image.rgba.size(), image.width, image.height);
                std::abort();
            }
            if (context.upload_texture) texture = context.upload_texture(image, "fig-" + figure.slug);
        }
        shown.push_back({std::move(figure), std::move(texture)});
    }
    return shown;
}

}  // namespace desktop
