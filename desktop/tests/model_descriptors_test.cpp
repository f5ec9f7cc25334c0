// The descriptor slots of the built-in models: filled once, shared, and an
// index beyond the table stops the program.
#include "core/model_descriptors.hpp"

#include <gtest/gtest.h>

namespace model_descriptors_test {
namespace {

TEST(ModelDescriptors, TheTableHoldsTheBuiltInModel) {
    ASSERT_EQ(desktop::builtin_models().size(), 1u);
    EXPECT_EQ(desktop::builtin_models()[0].id, "orbista");
    EXPECT_FALSE(desktop::builtin_models()[0].descriptor().empty());
}

TEST(ModelDescriptors, TheDescriptorIsReadOnceAndShared) {
    const zv::ModelDescriptor& first = desktop::model_descriptor(0);
    const zv::ModelDescriptor& second = desktop::model_descriptor(0);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.id, "orbista");
    EXPECT_EQ(first.caps.size(), 107u);
    EXPECT_EQ(first.explain.size(), 104u);
    ASSERT_NE(first.cap("ml_adam_step"), nullptr);
    EXPECT_EQ(first.cap("ml_adam_step")->name, "Adam optimizer: one update");
}

TEST(ModelDescriptorsDeathTest, AnIndexBeyondTheTableStopsTheProgram) {
    EXPECT_DEATH(desktop::model_descriptor(1), "out of range");
}

}  // namespace
}  // namespace model_descriptors_test
