// The whole state of the window: the shown page, the texts of the search and
// ask boxes, the last question's reading, the open capability with its form,
// answer and figures, the job generation, the theme and the one-shot requests
// between panels. Only the window's thread touches it; workers talk back
// through the reply channel.
#pragma once

#include "core/ask_in_words.hpp"
#include "core/capability_form.hpp"
#include "core/computed_answer.hpp"
#include "core/job_reply.hpp"
#include "core/raster_figure.hpp"
#include "core/reply_channel.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/descriptor/capability_record.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace desktop {

// A capability of a model: the program's constant model id and a key.
struct ModelCapability {
    std::string_view model_id;
    std::string key;

    friend bool operator==(const ModelCapability&, const ModelCapability&) = default;
};

struct HomePage {};

// The overview page of one model.
struct ModelHomePage {
    std::string_view model_id;
};

struct CapabilityPage {
    std::string key;
    std::string title;  // the descriptor's name, else the key with spaces for "_"
    std::string topic;  // the first catalogue topic listing the key, else empty
    CapabilityForm form;
    std::vector<ShownFigure> figures;  // of the last applied answer
    std::optional<ComputedAnswer> answer;
    std::optional<std::string> answer_request_text;  // the request of that answer
    const orbista::BuiltinModel* model = nullptr;
    const zv::CapData* cap_data = nullptr;  // the descriptor entry, or none
    bool figures_dark = false;  // the figures were rasterised for the dark theme
    bool busy = false;          // a compute job for this page is running
    // Raised whenever an applied compute reply replaces the figures, so that
    // a raster job started for the figures before knows it is stale.
    std::uint64_t figures_serial = 0;
};

using Page = std::variant<HomePage, ModelHomePage, CapabilityPage>;

struct AppState {
    explicit AppState(bool dark_theme);

    // The shown capability page, or none.
    CapabilityPage* capability_page() { return std::get_if<CapabilityPage>(&page); }
    const CapabilityPage* capability_page() const { return std::get_if<CapabilityPage>(&page); }

    Page page = HomePage{};
    ChannelSender<JobReply> reply_sender;
    ChannelReceiver<JobReply> reply_receiver;
    std::string search_text;
    std::string ask_text;
    std::optional<AskRead> ask_record;        // the last question, when a capability was read
    std::optional<AskNotRead> ask_not_read;   // the last question, when none was
    std::optional<std::string> focus_input;   // one-shot: the input row to focus
    std::optional<ModelCapability> reading_capability;  // where the last reading was applied
    std::optional<ModelCapability> reveal;    // one-shot: show this row in the topic list
    std::size_t selected_hit = 0;
    std::uint64_t job_generation = 0;  // of the latest compute job or page opening
    bool dark = false;
    bool focus_search = false;   // one-shot: focus the search box
    bool about_open = false;
    bool scroll_to_top = false;  // one-shot: the central page scrolls to its top

private:
    AppState(std::pair<ChannelSender<JobReply>, ChannelReceiver<JobReply>> channel, bool dark_theme);
};

}  // namespace desktop
