/*
 * Wraps styled runs of text into lines no wider than a given width. tokens_of cuts the runs into
 * words, runs of spaces and line feeds, and measures each piece with the caller's function.
 * LineBuilder then places the tokens one by one on its last line. A word goes on the current line,
 * together with the spaces before it, when both fit; otherwise it starts a new line, and a word
 * too wide for any line is split character by character. break_text wraps a single run and turns
 * each line back into one slice of the text.
 */
#include "core/line_breaking.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <optional>

namespace desktop::line_breaking {

// Widths are sums of glyph advances in floating point: a line that fits
// exactly must not be pushed over by rounding.
constexpr float tolerance = 1e-3f;

enum class Kind { Word, Spaces, LineFeed };

// A word, a run of spaces or a line feed, possibly running over several
// runs.
struct Token {
    Kind kind = Kind::Word;
    std::vector<LineSpan> spans;
    float width = 0.0f;
};

// Only the bytes ' ' and '\n' are told apart; tabs and every other byte, including the bytes of
// multi-byte characters, count as part of a word.
Kind kind_of(char c) {
    if (c == ' ') return Kind::Spaces;
    if (c == '\n') return Kind::LineFeed;
    return Kind::Word;
}

// Adds `span` to `spans`, joined to the last one when it continues it.
void append_span(std::vector<LineSpan>& spans, const LineSpan& span) {
    // Empty spans are dropped, so a line never holds a zero-length piece.
    if (span.begin == span.end) return;
    // Touching pieces of the same run merge, e.g. [0,5) then [5,6) become [0,6); this is what lets
    // break_text take a whole line as one slice.
    if (!spans.empty() && spans.back().run == span.run && spans.back().end == span.begin) {
        spans.back().end = span.end;
        return;
    }
    spans.push_back(span);
}

std::vector<Token> tokens_of(std::span<const std::string_view> runs, const MeasureRunText& measure) {
    std::vector<Token> tokens;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string_view text = runs[run];
        std::size_t i = 0;
        while (i < text.size()) {
            const Kind kind = kind_of(text[i]);
            std::size_t end = i + 1;
            // A line feed is always a token of its own, so two in a row give an empty line between
            // them.
            if (kind != Kind::LineFeed)
                while (end < text.size() && kind_of(text[end]) == kind) ++end;
            const LineSpan span{run, i, end};
            const float width = kind == Kind::LineFeed ? 0.0f : measure(run, text.substr(i, end - i));
            // A word or a run of spaces goes on across the end of a run (the
            // last token always reaches the end of the runs before).
            if (i == 0 && kind != Kind::LineFeed && !tokens.empty() && tokens.back().kind == kind) {
                // No merging is needed here: the two pieces lie in different runs.
                tokens.back().spans.push_back(span);
                tokens.back().width += width;
            } else {
                tokens.push_back({kind, {span}, width});
            }
            i = end;
        }
    }
    return tokens;
}

class LineBuilder {
public:
    LineBuilder(std::span<const std::string_view> runs, float width, const MeasureRunText& measure)
        : runs_(runs), width_(width), measure_(measure) {
        // Starts with one empty line, so an empty text still yields one line and lines_.back()
        // always exists.
        lines_.emplace_back();
    }

    void add(const Token& token) {
        switch (token.kind) {
            case Kind::LineFeed:
                new_line(true);
                break;
            case Kind::Spaces:
                // Spaces that open a paragraph are placed as indentation. Spaces after a word wait
                // in pending_ until the next word decides whether they are placed. Spaces that
                // open a wrapped line match neither branch and are dropped.
                if (!has_content_ && paragraph_start_) {
                    place(token);  // indentation
                } else if (has_content_) {
                    pending_ = token;
                }
                break;
            case Kind::Word:
                add_word(token);
                break;
        }
    }

    // Spaces still pending at the end are left out, as are spaces before a line feed, because
    // new_line resets them.
    std::vector<BrokenLine> finish() { return std::move(lines_); }

private:
    // E.g. with width_ 100, a line at 60 takes 5 of spaces plus a word of 35 (100 <= 100.001), but
    // not a word of 36.
    bool fits(float width) const { return lines_.back().width + width <= width_ + tolerance; }

    void place(const Token& token) {
        for (const LineSpan& span : token.spans) append_span(lines_.back().spans, span);
        lines_.back().width += token.width;
        has_content_ = true;
    }

    void new_line(bool paragraph) {
        lines_.emplace_back();
        pending_.reset();
        has_content_ = false;
        paragraph_start_ = paragraph;
    }

    void add_word(const Token& word) {
        if (has_content_) {
            const float spaces = pending_ ? pending_->width : 0.0f;
            if (fits(spaces + word.width)) {
                if (pending_) place(*pending_);
                place(word);
                pending_.reset();
                return;
            }
            // The pending spaces go with the break: new_line drops them, so they belong to neither
            // line.
            new_line(false);
        }
        // On a fresh line a word either fits whole or is split; it never moves on to yet another
        // line.
        if (fits(word.width)) {
            place(word);
        } else {
            split(word);
        }
        pending_.reset();
    }

    // A word wider than the line: character by character, a new line when
    // the next one no longer fits.
    void split(const Token& word) {
        for (const LineSpan& span : word.spans) {
            const std::string_view text = runs_[span.run];
            std::size_t i = span.begin;
            while (i < span.end) {
                // Steps one code point at a time. The length is at least 1, so a byte that does
                // not decode still moves i forward, and the step is cut at the span's end.
                const std::size_t length = std::max<std::size_t>(zv::unicode::decode_at(text, i).length, 1);
                const std::size_t end = std::min(i + length, span.end);
                const float width = measure_(span.run, text.substr(i, end - i));
                // The first character of a line is placed even when it alone is wider than the
                // line, so every line gets at least one character.
                if (has_content_ && !fits(width)) new_line(false);
                append_span(lines_.back().spans, {span.run, i, end});
                lines_.back().width += width;
                has_content_ = true;
                i = end;
            }
        }
    }

    std::span<const std::string_view> runs_;
    float width_;
    const MeasureRunText& measure_;
    std::vector<BrokenLine> lines_;
    std::optional<Token> pending_;  // the spaces since the line's last word
    bool has_content_ = false;
    bool paragraph_start_ = true;
};

}  // namespace desktop::line_breaking

namespace desktop {

std::vector<BrokenLine> break_lines(std::span<const std::string_view> runs, float width,
                                    const MeasureRunText& measure) {
    line_breaking::LineBuilder builder(runs, width, measure);
    for (const line_breaking::Token& token : line_breaking::tokens_of(runs, measure)) builder.add(token);
    return builder.finish();
}

std::vector<std::string_view> break_text(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure) {
    const std::string_view runs[] = {text};
    // The run index is ignored: there is only run 0.
    const MeasureRunText measure_run = [&](std::size_t, std::string_view piece) { return measure(piece); };
    std::vector<std::string_view> lines;
    for (const BrokenLine& line : break_lines(runs, width, measure_run)) {
        // An empty line becomes a default, empty view rather than a slice of text.
        if (line.spans.empty()) {
            lines.emplace_back();
            continue;
        }
        // With one run, a line's pieces lie in order in the text, so the slice from the first
        // begin to the last end covers the line, spaces between words included.
        lines.push_back(text.substr(line.spans.front().begin, line.spans.back().end - line.spans.front().begin));
    }
    return lines;
}

}  // namespace desktop
