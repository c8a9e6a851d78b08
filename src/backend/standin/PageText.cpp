/*
 * Turns HTML into plain text in one forward pass, without building a tree. fromHtml cuts the input
 * into text runs and tags: a run goes to the open paragraph or the title, and to the open link as
 * well, while block and link tags flush those buffers into the page. White space is collapsed as
 * text is gathered, but character references are decoded only at the flush, so an escaped
 * "&lt;p&gt;" ends up as text and is not read as a tag.
 */
#include "backend/standin/PageText.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>

#include "engine/core/TextUtil.h"
#include "engine/core/Utf8.h"

namespace backend {
namespace {

// Text with its character references decoded.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const auto semi = s.find(';', i);
        // A semicolon more than 10 characters on is not taken to belong to this ampersand, which
        // is then kept as plain text, as in "fish & chips".
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        // 0 means not recognised: the "&" is then copied and the name follows as ordinary
        // characters. "&#0;" is mapped to U+FFFD so that it does not look like this case.
        std::uint32_t cp = 0;
        if (name == "amp")
            cp = '&';
        else if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "quot")
            cp = '"';
        else if (name == "apos")
            cp = '\'';
        else if (name == "nbsp")
            cp = ' ';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            if (!digits.empty() && digits.size() <= 7) {
                char* end = nullptr;
                const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                if (end != nullptr && *end == '\0')
                    cp = static_cast<std::uint32_t>(v == 0 ? 0xFFFD : v);
            }
        }
        if (cp == 0) {
            out += '&';
            continue;
        }
        engine::appendUtf8(out, static_cast<char32_t>(cp));
        // The scan goes on behind the semicolon, so each reference is decoded once: "&amp;lt;"
        // gives "&lt;" and not "<".
        i = semi;
    }
    return out;
}

// The value of an attribute in a tag's text ("a href='x' class=y"), or "".
std::string attribute(std::string_view tag, std::string_view name) {
    // Names are matched in the lower-case copy but values are cut from tag itself, so their case
    // survives. This needs both to have the same length, which ASCII lowering keeps.
    const std::string t = engine::asciiLower(tag);
    std::size_t pos = 0;
    while ((pos = t.find(name, pos)) != std::string::npos) {
        // In "a data-href=x href=y" the first hit for href follows a '-', so it is passed over and
        // the second gives "y".
        const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(t[pos - 1]));
        std::size_t p = pos + name.size();
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
        if (!startsWord || p >= t.size() || t[p] != '=') {
            pos += name.size();
            continue;
        }
        ++p;
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
        if (p >= t.size()) return {};
        // A quote that is not closed takes the rest of the tag.
        if (tag[p] == '"' || tag[p] == '\'') {
            const auto close = tag.find(tag[p], p + 1);
            return decodeEntities(tag.substr(
                p + 1, close == std::string_view::npos ? std::string_view::npos : close - p - 1));
        }
        auto end = p;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) &&
               tag[end] != '>')
            ++end;
        return decodeEntities(tag.substr(p, end - p));
    }
    return {};
}

// An absolute http(s) address for a link of the page, or "".
std::string resolve(const std::string& base, const std::string& href) {
    if (href.empty()) return {};
    CURLU* u = curl_url();
    if (u == nullptr) return {};
    std::string out;
    char* full = nullptr;
    char* scheme = nullptr;
    // Setting a second URL on a handle that holds one makes libcurl resolve it against the first:
    // "b.html" on a page at /help/a.html becomes /help/b.html on the same host. A failure at any
    // step leaves out empty.
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, href.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) {
        const std::string s = scheme;
        if (s == "http" || s == "https") out = full;
    }
    curl_free(full);
    curl_free(scheme);
    curl_url_cleanup(u);
    return out;
}

// Where needle (lower case) first occurs in s from `from` on, in any letter case.
std::size_t findNoCase(std::string_view s, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && engine::toAsciiLower(s[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool isBlock(const std::string& tag) {
    static const char* kBlocks[] = {
        "p",  "br", "div", "li", "ul",      "ol",      "tr",     "table",  "h1", "h2",
        "h3", "h4", "h5",  "h6", "section", "article", "header", "footer", "hr", "blockquote"};
    for (const char* b : kBlocks)
        if (tag == b) return true;
    return false;
}

// Collapses runs of white space to one space.
void appendText(std::string& para, std::string_view text) {
    // The test looks at the end of para, so white space split by a tag, as in "a " and " b" around
    // a bold tag, still gives one space. Leading space is dropped.
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!para.empty() && para.back() != ' ') para += ' ';
        } else {
            para += c;
        }
    }
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

PageText PageText::fromHtml(std::string_view html, const std::string& pageUrl) {
    PageText page;
    html = html.substr(0, kMaxInput);
    std::string para;
    std::string titleText;
    bool inTitle = false;
    bool inLink = false;
    std::string linkText, linkUrl;

    auto endParagraph = [&] {
        std::string p = trimmed(decodeEntities(para));
        para.clear();
        if (!p.empty() && page.paragraphs.size() < kMaxParagraphs)
            page.paragraphs.push_back(std::move(p));
    };
    auto endLink = [&] {
        if (!inLink) return;
        inLink = false;
        // An anchor without a usable address adds no link; its words remain in the paragraph.
        if (!linkUrl.empty() && page.links.size() < kMaxLinks) {
            std::string t = trimmed(decodeEntities(linkText));
            page.links.push_back({t.empty() ? linkUrl : t, linkUrl});
        }
        linkText.clear();
        linkUrl.clear();
    };

    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            const auto next = html.find('<', i);
            const auto text =
                html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i);
            if (inTitle)
                appendText(titleText, text);
            else
                appendText(para, text);
            if (inLink) appendText(linkText, text);
            if (next == std::string_view::npos) break;
            i = next;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            const auto end = html.find("-->", i + 4);
            // A comment, tag or script that is not closed ends the scan; what was gathered before
            // it is still flushed after the loop.
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        const auto close = html.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        std::size_t n = closing ? 1 : 0;
        while (n < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[n])))) ++n;
        const std::string name =
            engine::asciiLower(tag.substr(closing ? 1 : 0, n - (closing ? 1 : 0)));
        if (!closing && (name == "script" || name == "style")) {
            const auto end = findNoCase(html, "</" + name, i);
            if (end == std::string_view::npos) break;
            // Stops on the closing tag itself, which the next turn reads as an ordinary tag with
            // no effect. The body is skipped whole because a '<' in a script would otherwise be
            // taken for markup.
            i = end;
            continue;
        }
        if (name == "title") {
            inTitle = !closing;
        } else if (name == "a") {
            if (closing) {
                endLink();
            } else {
                endLink();
                inLink = true;
                linkUrl = resolve(pageUrl, attribute(tag, "href"));
            }
        } else if (isBlock(name)) {
            // Opening and closing tags both end the paragraph: "One", a br tag and "Two" inside a
            // p give two paragraphs, and the empty ones are skipped.
            endParagraph();
        }
    }
    endLink();
    endParagraph();
    page.title = trimmed(decodeEntities(titleText));
    return page;
}

}  // namespace backend
