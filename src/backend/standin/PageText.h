#pragma once
// A web page turned into what our web-view stand-in can show: its title, its text in
// paragraphs and its links, with no script, style or markup left. The HTML is read
// defensively: at most kMaxInput bytes, kMaxParagraphs paragraphs and kMaxLinks links;
// links are resolved against the page's address and only http(s) ones are kept.

#include <string>
#include <string_view>
#include <vector>

namespace backend {

struct PageLink {
    std::string text;  // what the link says (its address when it says nothing)
    std::string url;   // absolute
};

class PageText {
public:
    static constexpr std::size_t kMaxInput = 1u << 20;
    static constexpr std::size_t kMaxParagraphs = 2000;
    static constexpr std::size_t kMaxLinks = 200;

    static PageText fromHtml(std::string_view html, const std::string& pageUrl);

    std::string title;
    std::vector<std::string> paragraphs;
    std::vector<PageLink> links;
};

}  // namespace backend
