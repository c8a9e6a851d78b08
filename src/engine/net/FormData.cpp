/*
 * Keeps form fields in a vector, so order and repeated keys survive, and writes them out as one
 * percent-encoded string.
 */
#include "engine/net/FormData.h"

namespace engine {

void FormData::add(std::string key, std::string value) {
    fields_.emplace_back(std::move(key), std::move(value));
}

// A replaced field keeps its position, and later fields with the same key stay as they are.
void FormData::set(std::string_view key, std::string value) {
    for (auto& f : fields_) {
        if (f.first == key) {
            f.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into fields_, so a later add() or set() may invalidate it.
const std::string* FormData::find(std::string_view key) const {
    for (const auto& f : fields_)
        if (f.first == key) return &f.second;
    return nullptr;
}

std::string FormData::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that bytes above 0x7F give table indexes from 0 to 15: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormData::encode() const {
    std::string out;
    for (const auto& [key, value] : fields_) {
        // Even an empty key and value leave "=" in out, so only the first field goes without '&'.
        if (!out.empty()) out.push_back('&');
        out += percentEncode(key);
        out.push_back('=');
        out += percentEncode(value);
    }
    return out;
}

}  // namespace engine
