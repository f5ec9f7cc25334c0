// Genotypes typed as text, one gene per pair of letters (AaBb): which text
// inputs hold one, and the texts a figure solves with one gene changed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

// At most this many genes (16 letters).
inline constexpr std::size_t most_genes = 8;

// A text input holding a genotype.
struct GenotypeInput {
    std::string name;
    std::string text;                // trimmed of white space
    std::vector<std::string> genes;  // the letter pairs as written

    friend bool operator==(const GenotypeInput&, const GenotypeInput&) = default;
};

// The three genotypes of one gene: AA, the mixed pair, aa.
struct GeneGenotypes {
    std::string dominant;
    std::string mixed;
    std::string recessive;

    friend bool operator==(const GeneGenotypes&, const GeneGenotypes&) = default;
};

// The named inputs, in order, whose figure input has the type "text" and
// whose trimmed text is 2 to 16 ASCII letters in pairs of one letter
// (Aa, BB, cc, dD).
std::vector<GenotypeInput> genotype_inputs(const FigureContext& context);

// The first letter of each gene in lower case: AaBb and aabb both give "ab".
std::string gene_letters(std::span<const std::string> genes);

// From the letters a, b as written: AA, the mixed pair (a b as written when
// they differ, else capital then small), aa.
GeneGenotypes gene_genotypes(char a, char b);

// The genes written one after the other with gene i replaced.
std::string genotype_with_gene(std::span<const std::string> genes, std::size_t i, std::string_view replacement);

}  // namespace zv
