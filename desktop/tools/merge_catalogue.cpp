// Build step: merges the catalogue index of the product family from its
// pieces, desktop/data/catalogue/<model id>.json (one model per file), into
// one compact JSON array in ascending order of the model ids, and writes
//   - a C++ source that carries the document's bytes (embedded_catalogue_index),
//   - the merged document itself, for inspection.
// Any problem ends the build with a message that names the file.
//
// Usage: merge_catalogue CATALOGUE_CPP MERGED_JSON [MODEL...]

#include <zv_tools/embedding.hpp>

#include <zv/json/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace merge_catalogue {

struct Model {
    std::string id;
    zv::JsonValue record;
};

std::string catalogue_source(const std::string& document) {
    return zv_tools::embedded_source({.generator = "desktop/tools/merge_catalogue",
                                      .origin = "desktop/data/catalogue",
                                      .include = "\"core/catalogue.hpp\"",
                                      .ns = "desktop",
                                      .data_ns = "embedded_catalogue_data",
                                      .constant = "text",
                                      .function = "embedded_catalogue_index"},
                                     document);
}

int report(const zv_tools::Problem& problem) { return zv_tools::report("merge_catalogue", problem); }

int run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: merge_catalogue CATALOGUE_CPP MERGED_JSON [MODEL...]\n");
        return 2;
    }
    std::vector<Model> models;
    for (int i = 3; i < argc; ++i) {
        const std::string path = argv[i];
        std::optional<zv_tools::Problem> problem;
        std::optional<zv::JsonValue> record = zv_tools::read_json_document(path, problem);
        if (!record) return report(*problem);
        const zv::JsonValue* id = record->is_object() ? record->find("id") : nullptr;
        if (id == nullptr || !id->is_string()) return report({path, "must be a model object with a string \"id\""});
        if (id->as_string() != std::filesystem::path(path).stem().string())
            return report({path, "the model id \"" + id->as_string() + "\" must equal the file name"});
        models.push_back({id->as_string(), std::move(*record)});
    }
    // Ascending ids, compared byte for byte; file names are unique, so are ids.
    std::sort(models.begin(), models.end(), [](const Model& a, const Model& b) { return a.id < b.id; });
    zv::JsonValue document = zv::JsonValue::array();
    for (Model& model : models) document.push_back(std::move(model.record));
    const std::string text = zv::write_json(document);
    if (!zv_tools::write_file(argv[1], catalogue_source(text))) return report({argv[1], "cannot be written"});
    if (!zv_tools::write_file(argv[2], text)) return report({argv[2], "cannot be written"});
    return 0;
}

}  // namespace merge_catalogue

int main(int argc, char** argv) { return merge_catalogue::run(argc, argv); }
