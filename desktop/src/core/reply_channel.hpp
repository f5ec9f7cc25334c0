// An unbounded channel with any number of senders and one receiver, used by
// the worker threads to hand their single reply back to the window's thread.
// Neither side ever waits for the other: a send appends, a receive takes what
// is there or nothing.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace desktop {

namespace reply_channel_detail {

template <class T>
struct Shared {
    std::mutex lock;  // held only to append or take one value
    std::deque<T> queue;
    bool receiver_alive = true;
};

}  // namespace reply_channel_detail

template <class T>
class ChannelSender;
template <class T>
class ChannelReceiver;

// A new channel: its first sender and its receiver. Copy the sender for
// every job.
template <class T>
std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel();

template <class T>
class ChannelSender {
public:
    // Appends the value; false (and the value dropped) when the receiving end
    // is gone.
    bool send(T value) const {
        {
            const std::lock_guard<std::mutex> guard(shared_->lock);
            if (shared_->receiver_alive) {
                shared_->queue.push_back(std::move(value));
                return true;
            }
        }
        return false;  // the value is released here, outside the lock
    }

private:
    friend std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel<T>();
    explicit ChannelSender(std::shared_ptr<reply_channel_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

    std::shared_ptr<reply_channel_detail::Shared<T>> shared_;
};

template <class T>
class ChannelReceiver {
public:
    ChannelReceiver(ChannelReceiver&&) noexcept = default;
    ChannelReceiver& operator=(ChannelReceiver&& other) noexcept {
        if (this != &other) {
            close();
            shared_ = std::move(other.shared_);
        }
        return *this;
    }
    ChannelReceiver(const ChannelReceiver&) = delete;
    ChannelReceiver& operator=(const ChannelReceiver&) = delete;
    ~ChannelReceiver() { close(); }

    // The oldest waiting value, or nothing.
    std::optional<T> try_receive() {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        if (shared_->queue.empty()) return std::nullopt;
        std::optional<T> value(std::move(shared_->queue.front()));
        shared_->queue.pop_front();
        return value;
    }

private:
    friend std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel<T>();
    explicit ChannelReceiver(std::shared_ptr<reply_channel_detail::Shared<T>> shared)
        : shared_(std::move(shared)) {}

    // Later sends are dropped by their senders; what waits is released.
    void close() {
        if (!shared_) return;
        std::deque<T> waiting;
        {
            const std::lock_guard<std::mutex> guard(shared_->lock);
            shared_->receiver_alive = false;
            waiting.swap(shared_->queue);
        }
        shared_.reset();
    }

    std::shared_ptr<reply_channel_detail::Shared<T>> shared_;
};

template <class T>
std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel() {
    auto shared = std::make_shared<reply_channel_detail::Shared<T>>();
    return {ChannelSender<T>(shared), ChannelReceiver<T>(shared)};
}

}  // namespace desktop
