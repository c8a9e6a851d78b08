/*
 * Builds page addresses with extra query values and picks the host out of an address. withQuery
 * first asks PlayWebView whether the page may be shown, then splits off the fragment, joins the
 * encoded pairs and puts the parts together again.
 */
#include "game/online/PageAddress.h"

#include "game/shell/PlayWebView.h"

namespace game {

std::string PageAddress::encode(std::string_view value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
            continue;
        }
        // char may be signed, and a negative value would index outside kHex. Byte 0xE4 gives 14
        // and 4, so "%E4".
        const auto b = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string PageAddress::hostOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = address.substr(scheme + 3);
    // The path goes first, so an '@' or ':' inside it is not taken for part of the host:
    // "u@h:81/p" becomes "u@h:81", then "h:81", then "h".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    return std::string(rest.substr(0, rest.find(':')));
}

std::optional<std::string> PageAddress::withQuery(std::string_view site, const Query& query) {
    const std::string page(site);
    if (!PlayWebView::allowedWebPage(page)) return std::nullopt;
    const std::size_t hash = page.find('#');
    std::string head = page.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : page.substr(hash);
    std::string joined;
    for (const auto& [name, value] : query) {
        if (!joined.empty()) joined += '&';
        joined += encode(name) + "=" + encode(value);
    }
    // "p?a=1" with b=2 becomes "p?a=1&b=2", while a trailing "?" or "&" gets no second separator.
    // With no pairs the address stays as it was.
    if (!joined.empty()) {
        if (head.find('?') == std::string::npos)
            head += '?';
        else if (head.back() != '?' && head.back() != '&')
            head += '&';
        head += joined;
    }
    return head + fragment;
}

}  // namespace game
