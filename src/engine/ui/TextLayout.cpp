/*
 * Turns styled runs into positioned lines in three steps: tokenize cuts the text into words,
 * spaces and breaks, Builder::add fills lines greedily from the left, and finish shifts them to
 * the alignment. Spaces wait in the builder until a word follows, so those before a wrap, a break
 * or the end of the text are never placed. Byte offsets into the joined runs are carried through
 * to the segments.
 */
#include "engine/ui/TextLayout.h"

namespace orvo {
namespace {

// One piece of a word or of a run of spaces, in one style.
struct Piece {
    std::string text;
    // Points into the caller's runs, which must stay in place until the layout is finished.
    const TextRun* run;
    std::size_t sourceStart;
};
enum class TokenKind { Word, Space, Break };
struct Token {
    TokenKind kind;
    std::vector<Piece> pieces;
};

// Adjacent words' pieces from different runs share a token, so a change of style inside a word is
// no place to wrap. The offset counts break bytes too: "ab \ncd" gives a word at 0, a space at 2,
// a break at 3 and a word at 4.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    std::size_t source = 0;
    for (const TextRun& run : runs) {
        for (std::size_t i = 0; i < run.text.size(); ++i, ++source) {
            const char ch = run.text[i];
            const TokenKind kind = ch == '\n' ? TokenKind::Break : ch == ' ' ? TokenKind::Space : TokenKind::Word;
            if (kind == TokenKind::Break) {
                // Each break is its own token, so two in a row leave an empty line.
                tokens.push_back({kind, {}});
                continue;
            }
            if (tokens.empty() || tokens.back().kind != kind) tokens.push_back({kind, {}});
            auto& pieces = tokens.back().pieces;
            if (pieces.empty() || pieces.back().run != &run) pieces.push_back({{}, &run, source});
            pieces.back().text += ch;
        }
    }
    return tokens;
}

// Length in bytes of the UTF-8 character at this position, read from its lead byte: 0xC3 >> 5 is
// 6, so 2. An invalid lead byte counts as 1 and a character cut off by the end of the string is
// shortened, so the result is at least 1 and callers move on.
std::size_t codePointLength(const std::string& s, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return at + n > s.size() ? s.size() - at : n;
}

class Builder {
public:
    // There is a line from the start, so lines_.back() is valid and empty text is one line tall.
    Builder(const TextLayoutOptions& o, const TextMeasure& m) : opt_(o), measure_(m) { lines_.emplace_back(); }

    void add(const Token& t) {
        if (t.kind == TokenKind::Break) {
            spaces_.clear();
            lines_.emplace_back();
            return;
        }
        if (t.kind == TokenKind::Space) {
            spaces_.insert(spaces_.end(), t.pieces.begin(), t.pieces.end());
            return;
        }
        const float wordWidth = width(t.pieces);
        const float spaceWidth = width(spaces_);
        TextLine& line = lines_.back();
        // With a box of 100, a line of 60 and a space of 10, a word of 30 just fits and one of 40
        // wraps. The new line may invalidate the reference `line`, so the code below asks
        // lines_.back() again.
        if (opt_.wrap && !line.segments.empty() && line.width + spaceWidth + wordWidth > opt_.boxWidth) {
            spaces_.clear();
            lines_.emplace_back();
        }
        for (const Piece& p : spaces_) append(p);
        spaces_.clear();
        if (opt_.wrap && opt_.breakWords && lines_.back().segments.empty() && wordWidth > opt_.boxWidth) {
            appendBrokenWord(t.pieces);
            return;
        }
        for (const Piece& p : t.pieces) append(p);
    }

    TextLayoutResult finish() {
        TextLayoutResult r;
        r.lineHeight = measure_.lineHeight;
        const float pitch = measure_.lineHeight * opt_.lineSpacing;
        // The last line adds its height and not a pitch: three lines of 20 at spacing 1.5 are 2 *
        // 30 + 20 = 80 tall.
        r.height = lines_.empty() ? 0.f : pitch * static_cast<float>(lines_.size() - 1) + measure_.lineHeight;
        // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, giving column 2
        // and row 1.
        const int column = static_cast<int>(opt_.alignment) % 3;
        const int row = static_cast<int>(opt_.alignment) / 3;
        // Negative when the text is taller than the box: a middle block of 80 in a box of 50
        // starts at -15 and overflows evenly.
        const float blockTop = (opt_.boxHeight - r.height) * (row == 0 ? 0.f : row == 1 ? 0.5f : 1.f);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            TextLine& line = lines_[i];
            const float shift = (opt_.boxWidth - line.width) * (column == 0 ? 0.f : column == 1 ? 0.5f : 1.f);
            for (TextSegment& s : line.segments) s.x += shift;
            line.top = blockTop + pitch * static_cast<float>(i);
        }
        r.lines = std::move(lines_);
        return r;
    }

private:
    float width(const std::vector<Piece>& pieces) const {
        float w = 0.f;
        for (const Piece& p : pieces) w += measure_.width(p.text, p.run->bold);
        return w;
    }
    void append(const Piece& p) {
        TextLine& line = lines_.back();
        const float w = measure_.width(p.text, p.run->bold);
        if (!line.segments.empty()) {
            TextSegment& last = line.segments.back();
            // Pieces of one style that touch in the source become one segment, whose byte i is
            // byte sourceStart + i of the joined runs. The joined text is measured afresh, as its
            // width need not be the sum of its parts.
            if (last.color == p.run->color && last.bold == p.run->bold &&
                last.sourceStart + last.text.size() == p.sourceStart) {
                last.text += p.text;
                last.width = measure_.width(last.text, last.bold);
                line.width = last.x + last.width;
                return;
            }
        }
        line.segments.push_back({p.text, p.run->color, p.run->bold, line.width, w, p.sourceStart});
        line.width += w;
    }
    // A word wider than the box goes on as many lines as it needs, broken between characters.
    void appendBrokenWord(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) {
            for (std::size_t i = 0; i < p.text.size();) {
                const std::size_t n = codePointLength(p.text, i);
                Piece glyph{p.text.substr(i, n), p.run, p.sourceStart + i};
                const float w = measure_.width(glyph.text, p.run->bold);
                // An empty line takes its character even when that is wider than the box, so no
                // blank lines appear. At 20 a character, a box of 50 holds two.
                if (!lines_.back().segments.empty() && lines_.back().width + w > opt_.boxWidth) lines_.emplace_back();
                append(glyph);
                i += n;
            }
        }
    }

    // References only: the options and the measure must outlive the builder.
    const TextLayoutOptions& opt_;
    const TextMeasure& measure_;
    std::vector<TextLine> lines_;
    std::vector<Piece> spaces_;
};

} // namespace

const std::vector<std::string>& textAnchorNames() {
    // Same order as TextAnchor, so an enum value indexes its name.
    static const std::vector<std::string> names = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}

TextLayoutResult layoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                            const TextMeasure& measure) {
    Builder b(options, measure);
    for (const Token& t : tokenize(runs)) b.add(t);
    return b.finish();
}

} // namespace orvo
