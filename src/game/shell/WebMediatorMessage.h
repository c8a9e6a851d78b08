#pragma once
// A message from the web view's page: "path?key=value&key=value". The path is the text
// before the first "?"; each piece after it is a key, "=" and a URL-escaped value ("%41"
// and "+" for a space). A text without "?" is all path, with no arguments. A piece
// without "=" is a key with an empty value; a later piece of the same key wins.
//
// The text comes from a page, so it is bounded: at most kMaxBytes and kMaxArgs pieces.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class WebMediatorMessage {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxArgs = 256;

    std::string path;
    std::map<std::string, std::string> args;

    WebMediatorMessage() = default;
    // None, with the reason in `error`, for a text over the bounds.
    static std::optional<WebMediatorMessage> parse(std::string_view raw,
                                                   std::string* error = nullptr);
    // "%XX" as its byte and "+" as a space; a "%" without two hex digits stays as it is.
    static std::string unescape(std::string_view text);
};

}  // namespace game
