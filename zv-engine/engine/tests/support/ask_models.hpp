// Test support for the question reader: synthetic models loaded once and kept
// for the life of the test program (the question-index cache knows a model by
// its address), and small accessors of AskResult objects.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "zv/pack/model_pack_loader.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"

namespace ask_models {

// The model of a model-data document, loaded on first use; the same text
// always gives the same object.
inline const zv::ModelPack& kept_model(std::string_view text) {
    static std::mutex lock;
    static auto* models = new std::map<std::string, std::unique_ptr<zv::ModelPack>, std::less<>>();
    const std::lock_guard guard(lock);
    if (const auto it = models->find(text); it != models->end()) return *it->second;
    auto loaded = zv::load_model_pack(text);
    if (!loaded) ADD_FAILURE() << "test model does not load: " << loaded.error();
    auto pack = std::make_unique<zv::ModelPack>(loaded ? std::move(*loaded) : zv::ModelPack{});
    return *models->emplace(std::string(text), std::move(pack)).first->second;
}

inline zv::JsonValue json(std::string_view text) {
    auto value = zv::parse_json(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? std::move(*value) : zv::JsonValue();
}

// The text under a member, or "" when it is absent or not a string.
inline std::string text_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// The compact text of a member, or "<absent>".
inline std::string json_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr ? zv::write_json(*value) : std::string("<absent>");
}

// The member names in order, joined with ",".
inline std::string member_names(const zv::JsonValue& object) {
    std::string names;
    for (const zv::JsonValue::Member& member : object.members()) {
        if (!names.empty()) names += ",";
        names += member.name;
    }
    return names;
}

}  // namespace ask_models
