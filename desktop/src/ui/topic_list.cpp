/*
 * Draws the built-in model's topic list: an overview link, then one tree node per topic holding
 * its capability rows. A pending reveal is taken out of state once, so it acts in a single frame.
 * In that frame it opens the topic that holds the capability and scrolls the selected row to the
 * middle. Row clicks are only collected while the list is drawn and are acted on after every topic
 * is done. Opening a capability this way also clears the reveal that opening it sets.
 */
#include "ui/topic_list.hpp"

#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/indent_guide.hpp"
#include "ui/theme.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>

#include <string>
#include <utility>

namespace desktop::topic_list {

constexpr float row_size = 13.5f;

// True when the reveal is for this model and one of the topic's capabilities has the reveal's key;
// the capabilities are scanned in order.
bool reveals_topic(const std::optional<ModelCapability>& reveal, std::string_view model_id,
                   const zv::IndexTopic& topic) {
    if (!reveal || reveal->model_id != model_id) return false;
    for (const zv::CapRef& cap : topic.caps)
        if (cap.id == reveal->key) return true;
    return false;
}

}  // namespace desktop::topic_list

namespace desktop {

void draw_topic_list_rows(const zv::IndexTopic& topic, std::string_view model_id,
                          const std::optional<ModelCapability>& current, const std::optional<ModelCapability>& reveal,
                          std::optional<ModelCapability>& open_request, const UiFonts& fonts) {
    const FontScope font(fonts.proportional, topic_list::row_size);
    for (const zv::CapRef& cap : topic.caps) {
        // A row is selected only when the current page is for this same model and key.
        const bool selected = current && current->model_id == model_id && current->key == cap.id;
        // The Selectable's id comes from its title, so the cap id is pushed to keep two rows with
        // the same title apart.
        ImGui::PushID(cap.id.c_str());
        if (ImGui::Selectable(cap.title.c_str(), selected)) open_request = ModelCapability{model_id, cap.id};
        ImGui::PopID();
        // The row scrolls only in the frame that took the reveal, so the user can scroll away
        // afterwards.
        if (selected && reveal) ImGui::SetScrollHereY(0.5f);
    }
}

void draw_topic_list(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts) {
    // exchange reads the reveal and clears it in one step, so it acts for exactly one frame.
    const std::optional<ModelCapability> reveal = std::exchange(state.reveal, std::nullopt);
    std::optional<ModelCapability> current;
    if (const CapabilityPage* page = state.capability_page()) current = ModelCapability{page->model->id, page->key};

    // Only the first built-in model is listed. If the catalogue index lacks that model, nothing is
    // drawn, not even the overview link.
    const std::string_view model_id = builtin_models()[0].id;
    const zv::IndexModel* model = zv::find_index_model(catalogue_index(), model_id);
    if (model == nullptr) return;
    std::optional<ModelCapability> open_request;
    const std::string overview = "Overview \u00b7 " + std::to_string(zv::capability_count(*model)) + " capabilities";
    const bool overview_clicked = link(overview, palette.accent(), "overview");
    for (const zv::IndexTopic& topic : model->topics) {
        // Forces the node open for this frame only; after that, ImGui keeps whatever open state
        // the node has.
        if (topic_list::reveals_topic(reveal, model_id, topic)) ImGui::SetNextItemOpen(true);
        // The id is model/topic, while the label shown is the topic name alone.
        const std::string id = std::string(model_id) + "/" + topic.name;
        ImGui::PushStyleColor(ImGuiCol_Text, imgui_vec4(palette.muted()));
        // Recorded before the tree node moves the cursor, so the indent guide lines up with the
        // header's left edge.
        const float header_left = ImGui::GetCursorScreenPos().x;
        bool open = false;
        {
            const FontScope font(fonts.proportional, topic_list::row_size);
            open = ImGui::TreeNodeEx(id.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth, "%s", topic.name.c_str());
        }
        ImGui::PopStyleColor();
        if (open) {
            const IndentGuide guide = indent_guide_below_header(header_left);
            draw_topic_list_rows(topic, model_id, current, reveal, open_request, fonts);
            draw_indent_guide(guide, state.dark);
            ImGui::TreePop();
        }
    }
    if (open_request) {
        open_capability(state, context, open_request->model_id, open_request->key, true);
        // The reveal just set is for rows elsewhere; this list shows it already.
        state.reveal.reset();
    }
    // If both a row and the overview were clicked in one frame, the overview page is set last and
    // wins.
    if (overview_clicked) {
        state.page = ModelHomePage{model_id};
        state.scroll_to_top = true;
    }
}

}  // namespace desktop
