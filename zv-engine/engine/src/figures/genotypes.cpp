/*
 * Finds text inputs that read as genotypes: an even run of ASCII letters where each pair is one
 * gene, written as the same letter in either case. genotype_inputs splits each such text into
 * two-letter genes. gene_genotypes gives a gene's three forms, and genotype_with_gene puts one
 * form back among the others. The case helpers change only ASCII letters.
 */
#include "zv/figures/genotypes.hpp"

#include "zv/figures/value_texts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::genotypes {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace zv::genotypes

namespace zv {

std::vector<GenotypeInput> genotype_inputs(const FigureContext& context) {
    std::vector<GenotypeInput> found;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "text") continue;
        const std::optional<std::string> text = plain_input_text(value);
        if (!text) continue;
        // Every character must be an ASCII letter, so bytes count characters.
        const std::string_view trimmed = unicode::trim_white_space(*text);
        // Even length, from one gene up to most_genes genes; "Aab" and a single letter are passed
        // over.
        if (trimmed.size() < 2 || trimmed.size() > 2 * most_genes || trimmed.size() % 2 != 0) continue;
        bool genotype = true;
        for (std::size_t i = 0; i < trimmed.size() && genotype; ++i)
            genotype = unicode::is_ascii_letter(static_cast<unsigned char>(trimmed[i]));
        for (std::size_t i = 0; i < trimmed.size() && genotype; i += 2)
            genotype = genotypes::ascii_lower(trimmed[i]) == genotypes::ascii_lower(trimmed[i + 1]);
        if (!genotype) continue;
        // Keeps the trimmed text for captions; genes are filled next.
        GenotypeInput record{name, std::string(trimmed), {}};
        for (std::size_t i = 0; i < trimmed.size(); i += 2) record.genes.emplace_back(trimmed.substr(i, 2));
        found.push_back(std::move(record));
    }
    return found;
}

std::string gene_letters(std::span<const std::string> genes) {
    std::string letters;
    for (const std::string& gene : genes)
        if (!gene.empty()) letters += genotypes::ascii_lower(gene.front());
    return letters;
}

GeneGenotypes gene_genotypes(char a, char b) {
    const char upper = genotypes::ascii_upper(a);
    const char lower = genotypes::ascii_lower(a);
    GeneGenotypes g;
    g.dominant = {upper, upper};
    g.recessive = {lower, lower};
    // Equal letters give upper then lower, so "AA" and "aa" both give "Aa". Unequal letters keep
    // their order, so an entered "aA" gets mixed "aA" and matches its own bar.
    g.mixed = a == b ? std::string{upper, lower} : std::string{a, b};
    return g;
}

std::string genotype_with_gene(std::span<const std::string> genes, std::size_t i, std::string_view replacement) {
    std::string text;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        // An i past the end replaces nothing, and the genes come back joined as entered.
        if (g == i) text += replacement;
        else text += genes[g];
    }
    return text;
}

}  // namespace zv
