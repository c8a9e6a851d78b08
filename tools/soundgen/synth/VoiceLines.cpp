/*
 * Turns a "lines" recipe node into an ordered list of entries and, for one character, expands that
 * list into clip names with their moods. read() does the validation and fills three stores: the
 * code of each card, the per-character codes, and the entries in file order. Card entries keep
 * only a card number and a group, because the code may differ from one character to the next.
 * clipsFor() later walks the entries and asks codeOf() for the missing code. Entry order matters,
 * since the first entry to produce a name decides its mood.
 */
#include "synth/VoiceLines.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace soundgen {

namespace {

bool isCode(const std::string& s) {
    return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

bool isVariant(const std::string& s) {
    return s.size() == 1 && s[0] >= 'a' && s[0] <= 'z';
}

// `i` is a token index in which 0 is the key, so the first argument is 1. The dereference below
// relies on fail() not returning.
Mood readMood(const RecipeNode& n, std::size_t i) {
    const auto mood = moodFromName(n.token(i));
    if (!mood) n.fail("unknown mood \"" + n.token(i) + "\"");
    return *mood;
}

// Card numbers and ranges ("7", "1-4") from token `from` on.
std::vector<int> readCards(const RecipeNode& n, std::size_t from) {
    std::vector<int> cards;
    // Order and duplicates are kept: "3 1-4" gives 3, 1, 2, 3, 4. Repeated names are dropped
    // later, in clipsFor().
    for (std::size_t i = from; i < n.size(); ++i) {
        const std::string& t = n.token(i);
        const std::size_t dash = t.find('-');
        if (dash == std::string::npos) {
            cards.push_back(n.integer(i, 0, VoiceLines::kCards - 1));
            continue;
        }
        // Both numbers must use up their whole side of the first dash. "1-4" gives lo 1 and hi 4;
        // "-5" fails on its empty left side, "1-2-3" because the second number stops before the
        // end, and "1--4" because hi becomes -4, below lo.
        int lo = -1, hi = -1;
        const char* end = t.data() + t.size();
        const auto a = std::from_chars(t.data(), t.data() + dash, lo);
        const auto b = std::from_chars(t.data() + dash + 1, end, hi);
        if (a.ec != std::errc() || a.ptr != t.data() + dash || b.ec != std::errc() ||
            b.ptr != end || lo < 0 || hi >= VoiceLines::kCards || lo > hi) {
            n.fail("\"" + t + "\" is not a card range within 0-47");
        }
        for (int c = lo; c <= hi; ++c) cards.push_back(c);
    }
    if (cards.empty()) n.fail("\"" + n.key() + "\" needs at least one card");
    return cards;
}

}  // namespace

VoiceLines VoiceLines::read(const RecipeNode& node) {
    node.expectArgs(0, 0);
    VoiceLines v;
    bool haveCards = false;
    for (const RecipeNode& c : node.children()) {
        const std::string& k = c.key();
        if (k == "cards") {
            // Exactly one token per card, so no slot stays unset once the table is read; card i
            // sits at token i + 1, after the key.
            c.expectArgs(kCards, kCards);
            for (int i = 0; i < kCards; ++i) {
                const std::string& t = c.token(static_cast<std::size_t>(i) + 1);
                if (t != "*" && !isCode(t))
                    c.fail("\"" + t + "\" is not a two-digit code or \"*\"");
                v.cards_[static_cast<std::size_t>(i)] = t;
            }
            haveCards = true;
        } else if (k == "own") {
            // Two leading arguments, the card and its groups, then one code per character, which
            // puts character i at token i + 3.
            c.expectArgs(2 + kCharacters, 2 + kCharacters);
            Own own;
            own.card = c.integer(1, 0, kCards - 1);
            std::string groups = c.token(2);
            std::size_t start = 0;
            // Splits at commas: "use,self,hit" is cut at 3 and 8 into three names, and the last
            // piece is the one with no comma after it. Names are kept exactly as written, since
            // they are later compared for equality with the group's name.
            while (true) {
                const std::size_t comma = groups.find(',', start);
                own.groups.push_back(groups.substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            for (int i = 0; i < kCharacters; ++i) {
                const std::string& t = c.token(static_cast<std::size_t>(i) + 3);
                if (!isCode(t)) c.fail("\"" + t + "\" is not a two-digit code");
                own.codes[static_cast<std::size_t>(i)] = t;
            }
            v.own_.push_back(std::move(own));
        } else if (k == "group") {
            c.expectArgs(2, 3);
            const std::string& group = c.token(1);
            const std::string& variant = c.token(2);
            if (!isVariant(variant)) c.fail("\"" + variant + "\" is not a variant letter");
            const bool haveMood = c.size() > 3;
            // Neutral is only a filler here: without a group mood, any child other than "variant"
            // and "code" is refused below, and "code" brings its own mood.
            const Mood groupMood = haveMood ? readMood(c, 3) : Mood::Neutral;
            std::vector<std::pair<std::string, std::vector<int>>> overrides;
            // The overrides are gathered in a pass of their own so that a "variant" line also
            // applies to "cards" lines written above it.
            for (const RecipeNode& g : c.children()) {
                if (g.key() == "variant") {
                    if (g.size() < 3) g.fail("\"variant\" needs a letter and cards");
                    if (!isVariant(g.token(1)))
                        g.fail("\"" + g.token(1) + "\" is not a variant letter");
                    overrides.emplace_back(g.token(1), readCards(g, 2));
                }
            }
            for (const RecipeNode& g : c.children()) {
                const std::string& gk = g.key();
                if (gk == "variant") continue;
                if (gk == "code") {
                    g.expectArgs(2, 2);
                    if (!isCode(g.token(1)))
                        g.fail("\"" + g.token(1) + "\" is not a two-digit code");
                    Entry e;
                    // A fixed code takes the group's letter, as overrides affect cards only; -1
                    // makes the line apply to every character.
                    e.line = {g.token(1), variant, readMood(g, 2), -1};
                    v.entries_.push_back(e);
                    continue;
                }
                if (!haveMood) g.fail("give the group a mood for \"" + gk + "\" lines");
                if (gk == "cards") {
                    if (!haveCards) g.fail("\"cards\" of the table must come before the groups");
                    for (int card : readCards(g, 1)) {
                        std::string var = variant;
                        // There is no break, so the last override naming the card wins. In group
                        // "hit c" with "variant b 24 25", card 24 gets "b" and card 23 keeps "c".
                        for (const auto& [letter, list] : overrides) {
                            if (std::find(list.begin(), list.end(), card) != list.end())
                                var = letter;
                        }
                        Entry e;
                        e.isCard = true;
                        e.card = {card, var, groupMood, group};
                        v.entries_.push_back(e);
                    }
                } else if (gk == "each") {
                    g.expectArgs(kCharacters, kCharacters);
                    // Position decides the owner: the code at token i + 1 becomes an entry that
                    // only character i will pick up.
                    for (int i = 0; i < kCharacters; ++i) {
                        const std::string& t = g.token(static_cast<std::size_t>(i) + 1);
                        if (!isCode(t)) g.fail("\"" + t + "\" is not a two-digit code");
                        Entry e;
                        e.line = {t, variant, groupMood, i};
                        v.entries_.push_back(e);
                    }
                } else if (gk == "character") {
                    if (g.size() < 3) g.fail("\"character\" needs an id and codes");
                    const int id = g.integer(1, 0, kCharacters - 1);
                    // One entry per code, so "character 4 40 14" adds two lines, both for id 4.
                    for (std::size_t i = 2; i < g.size(); ++i) {
                        if (!isCode(g.token(i)))
                            g.fail("\"" + g.token(i) + "\" is not a two-digit code");
                        Entry e;
                        e.line = {g.token(i), variant, groupMood, id};
                        v.entries_.push_back(e);
                    }
                } else {
                    g.unknown();
                }
            }
        } else {
            c.unknown();
        }
    }
    // Every per-character card code must have its table for every group that uses it.
    for (const Entry& e : v.entries_) {
        if (!e.isCard) continue;
        if (v.cards_[static_cast<std::size_t>(e.card.card)] == "*") {
            bool found = false;
            for (const Own& o : v.own_) {
                if (o.card == e.card.card &&
                    std::find(o.groups.begin(), o.groups.end(), e.card.group) != o.groups.end())
                    found = true;
            }
            if (!found)
                node.fail("card " + std::to_string(e.card.card) +
                          " has no \"own\" codes for group \"" + e.card.group + "\"");
        }
    }
    return v;
}

// Card and character index the arrays unchecked, so both must already be in range. If two "own"
// lines cover the same card and group, the first one is used.
std::string VoiceLines::codeOf(int card, int character, const std::string& group) const {
    const std::string& code = cards_[static_cast<std::size_t>(card)];
    if (code != "*") return code;
    for (const Own& o : own_) {
        if (o.card == card &&
            std::find(o.groups.begin(), o.groups.end(), group) != o.groups.end()) {
            return o.codes[static_cast<std::size_t>(character)];
        }
    }
    return {};
}

// `id` must be 0 to 41, as it reaches codeOf() as an index. For id 4, code 44 and variant a, the
// name is "Y-1" + "e" + "44" + "a" = "Y-1e44a".
std::vector<VoiceClip> VoiceLines::clipsFor(int id) const {
    std::vector<VoiceClip> clips;
    std::set<std::string> seen;
    const std::string prefix = "Y-1" + characterLetters(id);
    for (const Entry& e : entries_) {
        std::string name;
        Mood mood;
        if (e.isCard) {
            const std::string code = codeOf(e.card.card, id, e.card.group);
            if (code.empty()) continue;
            name = prefix + code + e.card.variant;
            mood = e.card.mood;
        } else {
            if (e.line.character >= 0 && e.line.character != id) continue;
            name = prefix + e.line.code + e.line.variant;
            mood = e.line.mood;
        }
        // Cards may share a code, so even one group can yield the same name twice. The set only
        // detects repeats; the vector keeps the table order.
        if (seen.insert(name).second) clips.push_back({name, mood});
    }
    return clips;
}

}  // namespace soundgen
