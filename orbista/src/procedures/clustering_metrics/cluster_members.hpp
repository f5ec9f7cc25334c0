// The clusters of a list of point labels (private to the clustering metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <vector>

namespace orbista::cluster_members {

// The positions of the points of each cluster, ascending: one list per
// distinct label (the runtime's equality), the labels in ascending order.
zv::Result<std::vector<std::vector<std::size_t>>> members_of_clusters(const zv::RuntimeValue& labels);

}  // namespace orbista::cluster_members
