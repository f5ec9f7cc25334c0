// The catalogue index: the domain models of the product family, each with its
// topics and the capabilities of each topic, read from the embedded index
// document into plain records.
#pragma once

#include <zv/json/json_cursor.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One capability of a topic; written in the document as [id, title, kind].
struct CapRef {
    std::string id;     // capability key
    std::string title;  // capability title
    std::string kind;   // "procedure" or "formula"
};

struct IndexTopic {
    std::string name;
    std::vector<CapRef> caps;
};

struct IndexModel {
    std::string id;
    std::string display;
    std::string field;
    std::string summary;
    std::string version;
    std::vector<IndexTopic> topics;
};

// Reads the whole document (a JSON array of models) in one pass. Errors name
// the fault ("missing field `summary`", "duplicate field `name`", a wrong
// type, a capability that is not three texts, trailing data) with its line
// and column.
JsonRead<std::vector<IndexModel>> read_catalogue_index(std::string_view text);

// The first model whose id equals `id` byte for byte, or nullptr.
const IndexModel* find_index_model(std::span<const IndexModel> models, std::string_view id);

// The number of capabilities over all topics of a model.
std::size_t capability_count(const IndexModel& model);

}  // namespace zv
