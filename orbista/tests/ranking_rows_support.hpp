// Test support: rows of 0/1 relevance flags for the ranking metrics, long
// ones made by a rule (the oracle that worked out their expected values
// generated the same rows), and their text as a user types a matrix.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ranking_rows {

using Flags = std::vector<int>;

template <class Rule>
Flags row_by_rule(int n, Rule rule) {
    Flags flags;
    flags.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) flags.push_back(rule(i) ? 1 : 0);
    return flags;
}

inline bool rule_a(int i) { return (i * 7919) % 13 < 5; }

// Flag i is 1 where (i·7919) mod 13 < 5: about 5 hits in every 13 places.
inline Flags row_a(int n) { return row_by_rule(n, rule_a); }

// Flag i is 1 where i mod 7 = 3 or i mod 11 = 0: about 2 hits in every 9.
inline Flags row_b(int n) {
    return row_by_rule(n, [](int i) { return i % 7 == 3 || i % 11 == 0; });
}

// Query i of n queries of n flags has its first hit at position
// (i·997) mod (n + 7), counted from 0, so that the first hits take every
// position in turn and a few queries have none.
inline int first_hit(int i, int n) { return (i * 997) % (n + 7); }

// Those n queries: after the first hit, flag j is 1 where rule_a(i + j) holds.
inline std::vector<Flags> first_hit_matrix(int n) {
    std::vector<Flags> rows;
    for (int i = 0; i < n; ++i) {
        const int first = first_hit(i, n);
        rows.push_back(row_by_rule(n, [&](int j) { return j == first || (j > first && rule_a(i + j)); }));
    }
    return rows;
}

// "0101..." as flags.
inline Flags flags_of(const std::string& text) {
    Flags flags;
    for (const char c : text) flags.push_back(c == '1' ? 1 : 0);
    return flags;
}

// "[[1, 0, ...], [...]]".
inline std::string matrix_text(const std::vector<Flags>& rows) {
    std::string text = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += i == 0 ? "[" : ", [";
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            if (j > 0) text += ", ";
            text += rows[i][j] != 0 ? '1' : '0';
        }
        text += "]";
    }
    return text + "]";
}

}  // namespace ranking_rows
