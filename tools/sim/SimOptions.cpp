/*
 * Turns the simulator's argument list into a SimOptions or a one-line refusal. parseSimLine walks
 * the names and hands each value to a strict reader (parseMap, cardList or wholeNumber) that gives
 * an empty optional for input it does not accept. The first such failure ends the walk through
 * refuse. Accepted values go straight into the caller's options, so a refused line can leave them
 * partly changed; test SimParse::run() before using them.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "game/data/MAPS_INFO.h"

namespace sim {

namespace {

// The size test must come first: std::equal takes its length from `a` alone and would read past
// the end of a shorter `b`.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole decimal number in [lo, hi], nothing else (no sign, no blanks, no exponent).
template <class T>
std::optional<T> wholeNumber(std::string_view text, T lo, T hi) {
    // from_chars takes a leading minus for signed types, so the digit test is what refuses "-5".
    // The empty test guards front().
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return {};
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three refusals meet here: a value too big for T sets ec, trailing text leaves `end` short
    // ("12x" stops at the x), and the rest is the range.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return {};
    return value;
}

SimParse refuse(std::string why) {
    SimParse p;
    p.exitCode = kExitUsage;
    p.error = std::move(why);
    return p;
}

// Card ids 0..50 joined by ",", at least one and no more than the hand limit.
std::optional<std::vector<int>> cardList(std::string_view text) {
    std::vector<int> cards;
    while (true) {
        const auto comma = text.find(',');
        // With no comma left, substr(0, npos) takes the whole remainder. An empty piece is refused
        // by wholeNumber, so "", "3," and "3,,5" all fail, while "3,7" gives 3 and then 7.
        const auto card = wholeNumber<int>(text.substr(0, comma), 0, kMaxCardId);
        if (!card) return {};
        cards.push_back(*card);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Counted once the list is read; repeated ids are kept and each counts towards the limit.
    if (cards.size() > static_cast<std::size_t>(kDealLimit)) return {};
    return cards;
}

}  // namespace

// A word's index in MAP_WORD is its level, so the table's order matters and its size sets the
// highest number accepted. Words are tried before numbers.
std::optional<int> parseMap(std::string_view text) {
    const auto& words = game::MAPS_INFO::MAP_WORD;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (sameWord(text, words[i])) return static_cast<int>(i);
    return wholeNumber<int>(text, 0, static_cast<int>(words.size()) - 1);
}

// The limits and defaults in this text are typed by hand, as are those in the refusals below; a
// change to the constants in the header has to be repeated in both.
std::string simUsage() {
    return "usage: dalbrix-sim --map M --seats K --seed S [--days D] [--money X] [--deal CARDS]\n"
           "Plays a whole game headless: one human seat on automatic play and K-1 computer\n"
           "seats. Prints a line per day and, last, the result.\n"
           "  --map M     the map: its word (Taiwan, Mini, America, Hongkong, ...) or level 0-27\n"
           "  --seats K   seats in all, 2 to 6\n"
           "  --seed S    the random seed, a whole number of 64 bits\n"
           "  --days D    the day on which the time limit ends the game, 1 to 100000\n"
           "              (default: one year from the start date)\n"
           "  --money X   every seat's starting money, 1 to 2147483647 (default 100000)\n"
           "  --deal CARDS  the cards each computer seat starts with in place of its start\n"
           "              cards: card ids 0-50 joined by \",\", at most 20\n"
           "  --help      this text\n"
           "Exit status: 0 the game ended, 1 it stalled or could not start, 2 a bad command "
           "line.\n";
}

SimParse parseSimLine(const std::vector<std::string_view>& args, SimOptions& out) {
    // SimOptions has usable defaults for all three, so its values cannot tell whether the option
    // was given; these flags can.
    bool map = false, seats = false, seed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        // Help answers as soon as the walk reaches it, even with required options absent. An error
        // earlier on the line wins, and in "--map --help" the word is taken as the map's value and
        // refused.
        if (name == "--help" || name == "-h") {
            SimParse p;
            p.exitCode = 0;
            p.output = simUsage();
            return p;
        }
        // Tested before the value is looked for, so a misspelt last argument is reported as
        // unknown rather than as needing a value.
        const bool known = name == "--map" || name == "--seats" || name == "--seed" ||
                           name == "--days" || name == "--money" || name == "--deal";
        if (!known) return refuse("unknown argument \"" + std::string(name) + "\"");
        if (i + 1 >= args.size()) return refuse(std::string(name) + " needs a value");
        // Steps over the value so that the loop resumes at the next name. A repeated option
        // overwrites the earlier one.
        const std::string_view value = args[++i];
        const std::string quoted = "\"" + std::string(value) + "\"";
        if (name == "--map") {
            const std::optional<int> level = parseMap(value);
            if (!level)
                return refuse("--map " + quoted +
                              ": not a map's word (Taiwan, Mini, America, Hongkong, ...) nor a "
                              "level number 0-27");
            out.level = *level;
            map = true;
        } else if (name == "--seats") {
            const auto k = wholeNumber<int>(value, kMinSeats, kMaxSeats);
            if (!k) return refuse("--seats " + quoted + ": a whole number from 2 to 6");
            out.seats = *k;
            seats = true;
        } else if (name == "--seed") {
            const auto s =
                wholeNumber<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
            if (!s) return refuse("--seed " + quoted + ": a whole number of 64 bits");
            out.seed = *s;
            seed = true;
        } else if (name == "--days") {
            const auto d = wholeNumber<int>(value, 1, kMaxDays);
            if (!d) return refuse("--days " + quoted + ": a whole number from 1 to 100000");
            out.days = *d;
        } else if (name == "--deal") {
            auto cards = cardList(value);
            if (!cards)
                return refuse("--deal " + quoted +
                              ": card ids 0-50 joined by \",\", from 1 to 20 of them");
            out.deal = std::move(*cards);
        } else {
            // Only --money is left here, thanks to the test of known names. A name added there
            // without its own branch would be read as money.
            const auto x = wholeNumber<int>(value, 1, std::numeric_limits<int>::max());
            if (!x) return refuse("--money " + quoted + ": a whole number from 1 to 2147483647");
            out.money = *x;
        }
    }
    if (!map) return refuse("--map is required");
    if (!seats) return refuse("--seats is required");
    if (!seed) return refuse("--seed is required");
    // A default SimParse has exit code -1, which run() reads as go ahead.
    return {};
}

}  // namespace sim
