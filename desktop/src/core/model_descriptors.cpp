/*
 * Hands out the parsed descriptor of each built-in model. The descriptor is read on the first
 * request and kept until the process ends. Each slot is filled once under its own mutex; after
 * that, readers take the pointer without locking.
 */
#include "core/model_descriptors.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace desktop {

namespace model_descriptors {

constexpr std::array<orbista::BuiltinModel, 1> table{orbista::builtin_model_record};

// Empty until its model's descriptor has been read, then filled for good.
struct DescriptorSlot {
    std::mutex filling;
    std::atomic<const zv::ModelDescriptor*> descriptor{nullptr};
};

std::array<DescriptorSlot, table.size()>& slots() {
    // Never destroyed: detached workers may still read a descriptor while
    // main returns.
    static auto* const list = new std::array<DescriptorSlot, table.size()>();
    return *list;
}

}  // namespace model_descriptors

std::span<const orbista::BuiltinModel> builtin_models() { return model_descriptors::table; }

const zv::ModelDescriptor& model_descriptor(std::size_t i) {
    if (i >= model_descriptors::table.size()) {
        std::fprintf(stderr, "model_descriptor: built-in model %zu is out of range (the table has %zu)\n", i,
                     model_descriptors::table.size());
        std::abort();
    }
    model_descriptors::DescriptorSlot& slot = model_descriptors::slots()[i];
    // The acquire load pairs with the release store below, so a non-null pointer shows a fully
    // built descriptor.
    if (const zv::ModelDescriptor* ready = slot.descriptor.load(std::memory_order_acquire)) return *ready;
    const std::lock_guard<std::mutex> guard(slot.filling);
    // Checked again under the lock, since another thread may have filled the slot while this one
    // waited; the mutex already orders this load.
    if (const zv::ModelDescriptor* ready = slot.descriptor.load(std::memory_order_relaxed)) return *ready;
    // Never deleted, so the returned reference stays valid.
    const auto* read =
        new zv::ModelDescriptor(zv::read_model_descriptor_or_empty(model_descriptors::table[i].descriptor()));
    slot.descriptor.store(read, std::memory_order_release);
    return *read;
}

}  // namespace desktop
