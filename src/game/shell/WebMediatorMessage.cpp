/*
 * Cuts a message into path and arguments in one pass from left to right. The size is checked
 * before anything is copied and the pieces are counted as they come, so a text over the bounds
 * gives no partial message. Only values are unescaped; path and keys keep their raw text.
 */
#include "game/shell/WebMediatorMessage.h"

#include "engine/core/TextUtil.h"

namespace game {

using engine::hexDigitValue;

std::string WebMediatorMessage::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
                   hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            // Passes the two digits, so a decoded byte is not read again: "%41" gives 4 * 16 + 1 =
            // 65, "A", and "%2541" gives "%41".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<WebMediatorMessage> WebMediatorMessage::parse(std::string_view raw,
                                                            std::string* error) {
    if (raw.size() > kMaxBytes) {
        if (error != nullptr)
            *error = "web view message longer than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    WebMediatorMessage m;
    const std::size_t q = raw.find('?');
    m.path = std::string(raw.substr(0, q));
    if (q == std::string_view::npos) return m;
    std::string_view rest = raw.substr(q + 1);
    std::size_t pieces = 0;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        // Empty pieces, as in "a=1&&b=2", are passed over before the count and use up none of
        // kMaxArgs.
        if (piece.empty()) continue;
        if (++pieces > kMaxArgs) {
            if (error != nullptr)
                *error =
                    "web view message with more than " + std::to_string(kMaxArgs) + " arguments";
            return std::nullopt;
        }
        // The first "=" splits, so "a=b=c" gives the key "a" and the value "b=c".
        const std::size_t eq = piece.find('=');
        const std::string key(piece.substr(0, eq));
        m.args[key] = eq == std::string_view::npos ? std::string() : unescape(piece.substr(eq + 1));
    }
    return m;
}

}  // namespace game
