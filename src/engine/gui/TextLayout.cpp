/*
 * Turns a source string into cleaned text, colour spans and measured lines. layout() drives the
 * work: clean() rebuilds text_ and spans_, then the text is cut at newlines and wrapParagraph()
 * breaks each piece to the wrap width, adding to lines_ and raising width_. Spans and lines are
 * byte offsets into text_, so they mean nothing after the next layout(). Cleaning has to come
 * first, because measuring and breaking must see the text without its markup.
 */
#include "engine/gui/TextLayout.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

constexpr float kFitSlack = 1e-3f;  // a line that fits to within this still fits
// Longest run accepted between "<color=" and ">", counting quotes and "#"; anything longer stays
// text.
constexpr std::size_t kMaxTagName = 32;

enum class CharClass { Space, Wide, Other };

CharClass classify(char32_t cp) {
    if (cp == U' ' || cp == U'\t') return CharClass::Space;
    return isWideChar(cp) ? CharClass::Wide : CharClass::Other;
}

// Punctuation that may not start a line, and punctuation that may not end one.
constexpr std::u32string_view kClosing =
    U")]},.:;?!%\u00BB\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
    U"\u301F\u30FB\u30FC\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E";
constexpr std::u32string_view kOpening =
    U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u301D\uFF08\uFF3B\uFF5B";

bool isClosing(char32_t cp) {
    return kClosing.find(cp) != std::u32string_view::npos;
}
bool isOpening(char32_t cp) {
    return kOpening.find(cp) != std::u32string_view::npos;
}

// May a line break between these two non-space characters?
bool canBreakBetween(char32_t prev, char32_t cur) {
    // The punctuation rules come first because they overrule the wide-character rule: "a中" may
    // break, "中。" may not. Two narrow characters never part here, which keeps a Latin word in one
    // unit.
    if (isClosing(cur) || isOpening(prev)) return false;
    return isWideChar(prev) || isWideChar(cur);
}

struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};
constexpr std::array<NamedColor, 23> kColorNames = {{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x00008bff},
    {"fuchsia", 0xff00ffff}, {"gray", 0x808080ff},      {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

GuiColor fromRgba(std::uint32_t v) {
    // Red is in the top byte and alpha in the lowest: orange, 0xffa500ff, gives 1, 165/255 (about
    // 0.647), 0 and 1.
    auto ch = [&](int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.f; };
    return {ch(24), ch(16), ch(8), ch(0)};
}

}  // namespace

// Names match exactly, case included, after one pair of equal quotes is taken off. out is written
// only when the result is true.
bool TextLayout::parseMarkupColor(std::string_view name, GuiColor& out) {
    // The size test keeps a lone quote from counting as both ends of a pair, where size() - 2
    // would wrap round.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    if (!name.empty() && name[0] == '#') {
        const auto c = GuiColor::fromHex(name);
        if (c) out = *c;
        return c.has_value();
    }
    for (const auto& c : kColorNames) {
        if (name == c.name) {
            out = fromRgba(c.rgba);
            return true;
        }
    }
    return false;
}

// Copies src into text_ without markup and cuts a span wherever the colour changes.
// "a<color=red>b</color>c" gives the text "abc" with spans [0,1) plain, [1,2) red and [2,3) plain.
// A colour left open runs to the end of the text.
void TextLayout::clean(std::string_view src, bool richText) {
    text_.clear();
    spans_.clear();
    colorStack_.clear();
    std::uint32_t spanStart = 0;
    // Ends the current span in the colour on top of the stack, so it must run before a push or
    // pop. Tags with no text between them add no empty span.
    auto closeSpan = [&] {
        const auto end = static_cast<std::uint32_t>(text_.size());
        if (end > spanStart) {
            TextSpan s{spanStart, end, !colorStack_.empty(),
                       colorStack_.empty() ? GuiColor{} : colorStack_.back()};
            spans_.push_back(s);
        }
        spanStart = end;
    };
    std::size_t pos = 0;
    while (pos < src.size()) {
        if (richText && src[pos] == '<') {
            // With no colour open, a closing tag falls through and is copied as text.
            if (!colorStack_.empty() && src.substr(pos, 8) == "</color>") {
                closeSpan();
                colorStack_.pop_back();
                pos += 8;
                continue;
            }
            if (src.substr(pos, 7) == "<color=") {
                const std::size_t close = src.find('>', pos + 7);
                GuiColor c;
                if (close != std::string_view::npos && close - (pos + 7) <= kMaxTagName &&
                    parseMarkupColor(src.substr(pos + 7, close - pos - 7), c)) {
                    closeSpan();
                    colorStack_.push_back(c);
                    pos = close + 1;
                    continue;
                }
            }
        }
        const std::size_t start = pos;
        const char32_t cp = decodeUtf8(src, pos);
        if (cp == U'\r') continue;
        // A single byte of 0x80 or more that decodes to the replacement character is malformed
        // input and is replaced. A genuine U+FFFD takes three bytes, so it is copied like other
        // characters.
        if (cp == kReplacementChar && pos == start + 1 &&
            static_cast<unsigned char>(src[start]) >= 0x80)
            appendUtf8(text_, kReplacementChar);
        else
            text_.append(src.substr(start, pos - start));
    }
    closeSpan();
    // Only empty text gets here without a span; it still receives one, so spans_ is never empty.
    if (spans_.empty()) spans_.push_back({0, static_cast<std::uint32_t>(text_.size()), false, {}});
}

void TextLayout::pushLine(std::uint32_t begin, std::uint32_t end, const FontProvider& fonts,
                          int size) {
    TextLine l{begin, end, 0};
    // Measured afresh as one string: the running sum in wrapParagraph() adds up separately
    // measured pieces and serves only to choose the breaks.
    if (end > begin)
        l.width = fonts.advance(std::string_view(text_).substr(begin, end - begin), size);
    width_ = std::max(width_, l.width);
    lines_.push_back(l);
}

// Places units greedily and adds at least one line, even for an empty paragraph. Say each
// character is 10 wide and wrapWidth is 45: in "ab cd ef", "ab" takes 20, and adding the space and
// "cd" would make 50, so "cd" starts a new line, and likewise "ef".
void TextLayout::wrapParagraph(std::uint32_t begin, std::uint32_t end, const FontProvider& fonts,
                               int size, float wrapWidth) {
    const std::string_view t(text_);
    const bool wrap = wrapWidth > 0;
    auto sub = [&](std::uint32_t a, std::uint32_t b) { return t.substr(a, b - a); };
    auto cpAt = [&](std::uint32_t at, std::uint32_t& next) {
        std::size_t p = at;
        const char32_t cp = decodeUtf8(t, p);
        next = static_cast<std::uint32_t>(p);
        return cp;
    };

    {  // most labels fit their box: one measure, no search for breaks
        std::uint32_t e = end;
        while (e > begin && (t[e - 1] == ' ' || t[e - 1] == '\t'))
            --e;  // trailing spaces never count
        const float whole = e > begin ? fonts.advance(sub(begin, e), size) : 0.f;
        if (!wrap || whole <= wrapWidth + kFitSlack) {
            lines_.push_back({begin, e, whole});
            width_ = std::max(width_, whole);
            return;
        }
    }

    std::uint32_t lineStart = begin;
    std::uint32_t lineEnd = begin;  // end of the content placed on the line
    float lineWidth = 0;            // advance up to lineEnd
    bool lineEmpty = true;
    bool firstLine = true;
    std::uint32_t spaceStart = 0,
                  spaceEnd = 0;  // spaces waiting between placed content and the next unit
    bool spacePending = false;

    // Ends the current line and opens an empty one at byte `at`. Pending spaces are forgotten, and
    // since lineEnd stops before them they are not in the finished line either.
    auto newLine = [&](std::uint32_t at) {
        pushLine(lineStart, lineEnd, fonts, size);
        lineStart = lineEnd = at;
        lineWidth = 0;
        lineEmpty = true;
        firstLine = false;
        spacePending = false;
    };

    std::uint32_t i = begin;
    while (i < end) {
        std::uint32_t j = 0;
        char32_t cp = cpAt(i, j);
        if (classify(cp) == CharClass::Space) {
            while (j < end) {
                std::uint32_t k = 0;
                if (classify(cpAt(j, k)) != CharClass::Space) break;
                j = k;
            }
            if (lineEmpty && firstLine) {  // leading spaces of a paragraph are kept
                lineWidth += fonts.advance(sub(i, j), size);
                lineEnd = j;
                lineEmpty = false;
            } else if (!lineEmpty) {
                // Held back until the next unit is known to fit: only then does lineEnd move past
                // them. Spaces at the end of the paragraph are therefore never placed.
                spaceStart = i, spaceEnd = j, spacePending = true;
            } else {
                lineStart = lineEnd = j;  // spaces at a wrap are dropped
            }
            i = j;
            continue;
        }
        // A unit: characters up to the next space or break opportunity.
        char32_t prev = cp;
        while (j < end) {
            std::uint32_t k = 0;
            const char32_t c = cpAt(j, k);
            if (classify(c) == CharClass::Space || canBreakBetween(prev, c)) break;
            prev = c;
            j = k;
        }
        // The pending spaces count towards the fit together with the unit, since placing it makes
        // them visible.
        const float w = fonts.advance(sub(i, j), size);
        const float spaceW = spacePending ? fonts.advance(sub(spaceStart, spaceEnd), size) : 0.f;
        if (!wrap || lineEmpty || lineWidth + spaceW + w <= wrapWidth + kFitSlack) {
            if (!wrap || !lineEmpty || w <= wrapWidth + kFitSlack) {
                lineWidth += spaceW + w;
                lineEnd = j;
                lineEmpty = false;
                spacePending = false;
                i = j;
                continue;
            }
            // Too long for a line of its own: as many characters as fit, at least one.
            std::uint32_t k = i;
            // With characters 10 wide and a wrapWidth of 25, "abcde" takes "a" and "b" (20) and
            // stops at "c" (30). The rest comes round again as a new unit, giving "ab", "cd" and
            // "e".
            float acc = 0;
            while (k < j) {
                std::uint32_t n = 0;
                cpAt(k, n);
                const float cw = fonts.advance(sub(k, n), size);
                // The k > i test lets the first character through however wide it is; without it i
                // would not advance and the loop would never end.
                if (k > i && acc + cw > wrapWidth + kFitSlack) break;
                acc += cw;
                k = n;
            }
            lineEnd = k;
            lineWidth = acc;
            lineEmpty = false;
            // If the characters summed one by one all fit after all, the line stays open for what
            // follows.
            if (k < j) newLine(k);
            i = k;
            continue;
        }
        // i stays put, so the unit is measured again against an empty line, where it is either
        // placed or split.
        newLine(i);  // the unit goes to the next line
    }
    pushLine(lineStart, lineEnd, fonts, size);
}

void TextLayout::layout(std::string_view source, bool richText, const FontProvider& fonts,
                        int fontSize, float wrapWidth) {
    clean(source, richText);
    lines_.clear();
    width_ = 0;
    lineHeight_ = fonts.lineHeight(fontSize);
    std::uint32_t start = 0;
    const auto n = static_cast<std::uint32_t>(text_.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        // Testing single bytes is enough, as no byte of a multi-byte UTF-8 character equals a
        // newline.
        if (text_[i] == '\n') {
            wrapParagraph(start, i, fonts, fontSize, wrapWidth);
            start = i + 1;
        }
    }
    // The piece after the last newline is laid out even when empty: "a\n" gives two lines and
    // empty text gives one.
    wrapParagraph(start, n, fonts, fontSize, wrapWidth);
}

}  // namespace engine
