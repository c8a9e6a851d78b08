#pragma once
// PageAddress: the one builder of the page addresses the game opens with values of its
// own added (the mail box's redeem-code and lottery pages). The page must be one the web
// view would show (https, a host on PlayWebView::allowedHosts); the values are joined to
// its query with "?" or "&" as the address already holds one, each name and value
// percent-encoded, in front of any "#" fragment.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class PageAddress {
public:
    PageAddress() = delete;

    using Query = std::vector<std::pair<std::string, std::string>>;

    // The address with the query added; nothing when the page may not be opened.
    static std::optional<std::string> withQuery(std::string_view site, const Query& query);
    // Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX.
    static std::string encode(std::string_view value);
    // The host of an address, for the log ("" when it has none).
    static std::string hostOf(std::string_view address);
};

}  // namespace game
