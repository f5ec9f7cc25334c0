/*
 * Switches the window to a capability page and fills that page's form from questions. ask_from_box
 * runs the ask engine on the box text and keeps the record. apply_reading opens the hit's
 * capability without computing, copies the read values into the form rows, and then either starts
 * a computation or sets the input to focus. open_capability builds the page, replaces state.page
 * and raises the job generation.
 */
#include "core/open_capability.hpp"

#include "core/catalogue.hpp"
#include "core/jobs.hpp"
#include "core/model_descriptors.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace desktop {

namespace open_capability_impl {

// Returns the name of the first topic of the model that lists key among its capabilities; empty
// when the model or the key is not listed.
std::string topic_of(std::string_view model_id, std::string_view key) {
    const zv::IndexModel* model = zv::find_index_model(catalogue_index(), model_id);
    if (model == nullptr) return {};
    for (const zv::IndexTopic& topic : model->topics) {
        for (const zv::CapRef& cap : topic.caps)
            if (cap.id == key) return topic.name;
    }
    return {};
}

bool blank(std::string_view text) { return zv::unicode::trim_white_space(text).empty(); }

}  // namespace open_capability_impl

void open_capability(AppState& state, AppContext& context, std::string_view model_id, std::string_view key,
                     bool compute) {
    // Only the first built-in model is served; any other model id leaves the state unchanged.
    const orbista::BuiltinModel& model = builtin_models()[0];
    if (model_id != model.id) return;
    std::optional<CapabilityForm> form = build_capability_form(key);
    if (!form) return;

    CapabilityPage page;
    page.key = std::string(key);
    const zv::CapData* cap = model_descriptor(0).cap(key);
    if (cap != nullptr) {
        page.title = cap->name;
    } else {
        // With no descriptor entry the key stands as title, underscores turned to spaces, e.g.
        // "free_fall" becomes "free fall".
        page.title = page.key;
        std::replace(page.title.begin(), page.title.end(), '_', ' ');
    }
    page.topic = open_capability_impl::topic_of(model.id, key);
    page.form = std::move(*form);
    page.model = &model;
    page.cap_data = cap;
    page.figures_dark = state.dark;
    state.page = std::move(page);

    // The model id kept is the program's constant one, never the caller's text.
    state.reveal = ModelCapability{model.id, std::string(key)};
    state.reading_capability.reset();
    state.scroll_to_top = true;
    // Every job started for an earlier page is stale from now on.
    ++state.job_generation;
    if (compute) start_compute_job(state, context);
}

void apply_reading(AppState& state, AppContext& context, std::string_view model_id, std::string_view key) {
    if (!state.ask_record) {
        open_capability(state, context, model_id, key, true);
        return;
    }
    const AskRead reading = *state.ask_record;
    // own is true only when the reading's main hit is this very capability.
    const bool own = model_id == reading.hit.model_id && key == reading.hit.key;
    open_capability(state, context, model_id, key, false);
    CapabilityPage* page = state.capability_page();
    // open_capability leaves the earlier page in place when it refuses the model or the key, so
    // this check keeps the reading off an unrelated page.
    if (page == nullptr || page->key != key) return;
    state.reading_capability = ModelCapability{page->model->id, page->key};

    CapabilityForm& form = page->form;
    // The read target is taken only when the form lets the user choose one and one of its rows has
    // that name.
    if (form.chooses_target && reading.target &&
        std::any_of(form.rows.begin(), form.rows.end(), [&](const FormRow& row) { return row.name == *reading.target; }))
        form.target = reading.target;
    auto is_target = [&](const FormRow& row) { return form.target && row.name == *form.target; };
    auto read_input = [&](const FormRow& row) -> const ReadInput* {
        for (const ReadInput& input : reading.inputs)
            if (input.name == row.name) return &input;
        return nullptr;
    };

    const auto filled = std::count_if(form.rows.begin(), form.rows.end(),
                                      [&](const FormRow& row) { return !is_target(row) && read_input(row) != nullptr; });
    // Nothing read fits this form and it is not the reading's own capability, so the worked
    // example values stay and are computed.
    if (filled == 0 && !own) {
        start_compute_job(state, context);
        return;
    }
    for (FormRow& row : form.rows) {
        if (is_target(row)) continue;
        if (const ReadInput* input = read_input(row)) {
            row.value_text = input->value_text;
            // A dimensionless row keeps its own unit text.
            if (!row.kind_unit.empty() && row.kind_unit != "1") row.unit_text = input->unit_text;
        } else {
            // A row the question gave no value for is emptied rather than keeping the example's
            // value.
            row.value_text.clear();
        }
    }
    std::optional<std::string> first_missing;
    for (const FormRow& row : form.rows) {
        if (row.required && !is_target(row) && open_capability_impl::blank(row.value_text)) {
            first_missing = row.name;
            break;
        }
    }

    // For the reading's own capability: compute when the reading was answered; otherwise focus the
    // first input the reading needs, or else the first blank required row. Another capability
    // computes only when no required row is blank.
    if (own && reading.answered) {
        start_compute_job(state, context);
    } else if (own) {
        state.focus_input = reading.needs.empty() ? first_missing : std::optional<std::string>(reading.needs.front());
    } else if (!first_missing) {
        start_compute_job(state, context);
    } else {
        state.focus_input = first_missing;
    }
}

void ask_from_box(AppState& state, AppContext& context, const AskEngine& engine) {
    const std::string_view question = zv::unicode::trim_white_space(state.ask_text);
    if (question.empty()) return;
    AskRecord record = ask_in_words(question, engine);
    if (auto* not_read = std::get_if<AskNotRead>(&record)) {
        state.ask_record.reset();
        state.ask_not_read = std::move(*not_read);
        return;
    }
    AskRead& read = std::get<AskRead>(record);
    const std::string_view model_id = read.hit.model_id;
    // The key is copied before the reading is moved into state.ask_record.
    const std::string key = read.hit.key;
    state.ask_not_read.reset();
    state.ask_record = std::move(read);
    apply_reading(state, context, model_id, key);
}

}  // namespace desktop
