/*
 * Answers text lookups from the "Login" table, which the first find loads and parses into
 * myString. Later lookups use that copy until deleteSelf, also run as the static reset, drops it.
 */
#include "game/online/REQUEST_API.h"

#include "engine/core/Runtime.h"
#include "game/data/TextTable.h"

namespace game {

std::optional<std::map<std::string, std::string, std::less<>>> REQUEST_API::myString;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.REQUEST_API", [] { REQUEST_API::deleteSelf(); });
    return true;
}();
}  // namespace

std::map<std::string, std::string, std::less<>> REQUEST_API::parse(std::string_view text) {
    std::map<std::string, std::string, std::less<>> out;
    for (const std::string& line : TextTable::splitLines(text)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            out.insert_or_assign(line, std::string());
            continue;
        }
        const std::size_t second = line.find('=', eq + 1);
        // For "a=b=c" the signs are at 1 and 3, so the value is the one character from 2, "b". A
        // key that comes again replaces the earlier value.
        out.insert_or_assign(
            line.substr(0, eq),
            line.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1));
    }
    return out;
}

std::optional<std::string> REQUEST_API::find(std::string_view type) {
    (void)kReset;
    if (!myString) {
        // The empty map is made before loading, so a missing table is remembered as empty and not
        // loaded again at each lookup.
        myString.emplace();
        if (auto lines = TextTable::loadTextfile("Login")) {
            std::string joined;
            for (std::size_t i = 0; i < lines->size(); ++i) {
                if (i > 0) joined += '\n';
                joined += (*lines)[i];
            }
            *myString = parse(joined);
        }
    }
    const auto it = myString->find(type);
    if (it == myString->end()) return std::nullopt;
    return it->second;
}

std::string REQUEST_API::getString(std::string_view type) {
    return find(type).value_or("");
}

void REQUEST_API::deleteSelf() {
    myString.reset();
}

}  // namespace game
