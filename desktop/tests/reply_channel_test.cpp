// The reply channel: values arrive in the order sent, from any number of
// threads; once the receiver is gone every send fails and nothing waiting or
// sent later is kept.
#include "core/reply_channel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace reply_channel_test {
namespace {

TEST(ReplyChannel, DeliversInOrderAndNeverWaits) {
    auto [sender, receiver] = desktop::make_channel<int>();
    // try_receive returns an empty optional at once when nothing is waiting.
    EXPECT_FALSE(receiver.try_receive().has_value());
    // A copied sender feeds the same channel, so values sent through either one arrive in the
    // order sent: 1, 2, 3.
    const desktop::ChannelSender<int> copy = sender;
    EXPECT_TRUE(sender.send(1));
    EXPECT_TRUE(copy.send(2));
    EXPECT_TRUE(sender.send(3));
    for (const int expected : {1, 2, 3}) EXPECT_EQ(receiver.try_receive(), expected);
    EXPECT_FALSE(receiver.try_receive().has_value());
}

TEST(ReplyChannel, ManyThreadsSendOneReceiverGetsEverything) {
    auto [sender, receiver] = desktop::make_channel<int>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread owns its own copy of the sender and sends t × 1000 + i, so value / 1000
        // names the thread and value % 1000 gives the value's place in that thread's sequence.
        threads.emplace_back([sender = sender, t] {
            for (int i = 0; i < 250; ++i) sender.send(t * 1000 + i);
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<int> received;
    std::vector<int> last(4, -1);
    while (const auto value = receiver.try_receive()) {
        received.insert(*value);
        const int t = *value / 1000;
        EXPECT_GT(*value % 1000, last[t]) << "one sender's values keep their order";
        last[t] = *value % 1000;
    }
    // 1000 distinct values mean nothing was lost or duplicated. Values from different threads may
    // interleave, so only each sender's own order is checked.
    EXPECT_EQ(received.size(), 1000u);
}

TEST(ReplyChannel, AGoneReceiverReleasesWhatWaitsAndRefusesMore) {
    auto [sender, receiver_slot] = desktop::make_channel<std::shared_ptr<int>>();
    auto waiting = std::make_shared<int>(1);
    auto late = std::make_shared<int>(2);
    {
        // Moving the receiver into this scope lets the scope's end destroy it while the sender
        // still lives; a use count of 2 shows that the channel holds a copy of the sent pointer.
        auto receiver = std::move(receiver_slot);
        EXPECT_TRUE(sender.send(waiting));
        EXPECT_EQ(waiting.use_count(), 2);
    }
    EXPECT_EQ(waiting.use_count(), 1) << "the value left in the channel is released";
    // Once the receiver is gone, send returns false and keeps no copy of what it was given.
    EXPECT_FALSE(sender.send(late));
    EXPECT_EQ(late.use_count(), 1);
}

}  // namespace
}  // namespace reply_channel_test
