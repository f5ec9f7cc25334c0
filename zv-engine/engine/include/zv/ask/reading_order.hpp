// Ranking the readings of a question: their order, the rival test against the
// best complete reading, filters and the names the results show.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/ask/capability_reading.hpp"
#include "zv/ask/capability_search.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// Score descending, ties by key ascending; stable.
void sort_readings(std::vector<CapabilityReading>& readings);

// Whether a later reading is too close to the best one: within a factor 1.2,
// or within a factor 2 when both ask the same quantity (the same target, or
// targets whose meanings give the same words). Single precision.
bool is_rival(const CapabilityReading& best, const CapabilityReading& later, const ModelPack& pack);

// The word forms of the head of the asked output's meaning; nullopt without
// a procedure, a target, such an output or such words.
std::optional<std::vector<std::string>> target_meaning_words(const ModelPack& pack,
                                                             const CapabilityReading& reading);

// Keeps, in order, the readings whose key is the key of one of the model's
// relations.
void keep_readings_of(std::vector<CapabilityReading>& readings, std::span<const Relation> relations);

// The keys of the first n scored capabilities, in order.
std::vector<std::string> first_hit_keys(std::span<const ScoredCapability> scored, const QuestionIndex& index,
                                        std::size_t n);

// (name, "formula") of a relation with the key, else (name, "procedure") of a
// procedure, else two empty texts.
std::pair<std::string, std::string> capability_name_and_kind(const ModelPack& pack, std::string_view key);

}  // namespace zv
