/*
 * Constructs the state around a freshly made reply channel.
 */
#include "core/app_state.hpp"

#include <utility>

namespace desktop {

// Delegating lets both ends of the channel come from a single make_channel call.
AppState::AppState(bool dark_theme) : AppState(make_channel<JobReply>(), dark_theme) {}

AppState::AppState(std::pair<ChannelSender<JobReply>, ChannelReceiver<JobReply>> channel, bool dark_theme)
    : reply_sender(std::move(channel.first)), reply_receiver(std::move(channel.second)), dark(dark_theme) {}

}  // namespace desktop
