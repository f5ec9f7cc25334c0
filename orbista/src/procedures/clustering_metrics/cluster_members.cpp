// The clusters of a list of point labels: read labels are Ints as a rule,
// which sort and compare as machine integers; other labels take the runtime's
// sorted set and equality.
#include "cluster_members.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orbista::cluster_members {

using zv::Result;
using zv::RuntimeValue;

Result<std::vector<std::vector<std::size_t>>> members_of_clusters(const RuntimeValue& labels) {
    const std::vector<RuntimeValue> items = shortcuts::items_of(labels);
    std::vector<std::vector<std::size_t>> members;
    if (std::all_of(items.begin(), items.end(), [](const RuntimeValue& x) { return x.is(zv::ValueKind::Int); })) {
        std::vector<std::pair<std::int64_t, std::size_t>> keyed;
        keyed.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(items[i].as_int(), i);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t k = 0; k < keyed.size(); ++k) {
            if (k == 0 || keyed[k].first != keyed[k - 1].first) members.emplace_back();
            members.back().push_back(keyed[k].second);
        }
        return members;
    }
    const std::vector<RuntimeValue> clusters =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(labels)), false)));
    members.resize(clusters.size());
    for (std::size_t c = 0; c < clusters.size(); ++c)
        for (std::size_t j = 0; j < items.size(); ++j)
            if (zv::values_equal(items[j], clusters[c])) members[c].push_back(j);
    return members;
}

}  // namespace orbista::cluster_members
