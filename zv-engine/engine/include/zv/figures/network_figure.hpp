// A graph for an answer: the edges of an "edges" input, or the edges an
// answer computes (outputs whose symbol contains "edge"); the nodes on an
// ellipse or at the coordinates of a two-column matrix input, filled when the
// answer names them, ringed when the other inputs name them, with the
// answer's number per node written under each. Needs no re-solving.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

// The pieces of a text cut at every ",", ";" and space, each trimmed of white
// space; empty pieces left out.
std::vector<std::string> split_names(std::string_view text);

// Nothing without 1 to 60 edges, with more than 32 nodes, or when an edge
// output holds an entry that is not a pair.
std::optional<FigureParts> draw_network_figure(const FigureContext& context);

}  // namespace zv
