/*
 * Reads the text files of the language folders, cuts each into lines and into blocks once, and
 * answers lookups from those two views. load() and fromTexts() both fill the map through add(),
 * then hand it out as const, so the tables stay fixed for the callers. msg() and line() choose a
 * table through find(), which tries the language's folder and then the master, and both report the
 * key of the table they really read. sourceText() leads from such a key back to the full text.
 */
#include "TextTables.h"

#include <stdexcept>
#include <system_error>

#include "FileIO.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMaster = "zh-Hant-TW.lproj";
// Family 38 is block 0 of a character's table, 39 is block 1, and so on.
constexpr int kFirstCharacterFamily = 38;
// Below this number the family itself is the block index in "String".
constexpr int kFirstMapFamily = 35;

// Keeps what follows the last LF, so "a\nb\n" gives "a", "b" and an empty third line, and an empty
// text gives one empty line. A CR stays part of its line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

// The game's block format: a line starting with "//" closes the block before it; empty
// blocks are dropped, except the last, which is always kept.
std::vector<std::vector<std::string>> splitBlocks(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::string> current;
    for (const auto& l : lines) {
        // The marker line itself is dropped. Lines "//x", "a", "//y", "b" give the blocks {a} and
        // {b}, since nothing has been collected at the first marker. A blank line does count as an
        // entry, so it keeps a block from being empty.
        if (l.starts_with("//")) {
            if (!current.empty()) blocks.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(l);
        }
    }
    blocks.push_back(std::move(current));
    return blocks;
}

std::string shown(std::string s) {
    // The search resumes just behind the inserted LF, which is one character where "/n" was two.
    for (std::size_t at = s.find("/n"); at != std::string::npos; at = s.find("/n", at + 1))
        s.replace(at, 2, "\n");
    return s;
}

}  // namespace

std::string TextTables::folderOf(const std::string& lang) {
    if (lang == "en") return "en.lproj";
    if (lang == "jp") return "ja.lproj";
    // Any other language, "default" included, ends up at the master.
    return kMaster;
}

void TextTables::add(const std::string& path, std::string text) {
    Table t;
    t.key = "text:" + path;
    t.text = std::move(text);
    // Splits the stored copy, because the parameter has been moved from; the blocks are then built
    // from these lines. A path added twice keeps the later table.
    t.lines = splitLines(t.text);
    t.blocks = splitBlocks(t.lines);
    tables_[path] = std::move(t);
}

std::shared_ptr<const TextTables> TextTables::load(const fs::path& dir) {
    auto t = std::make_shared<TextTables>();
    for (const char* folder : {kMaster, "en.lproj", "ja.lproj"}) {
        std::error_code ec;
        const fs::path sub = dir / folder;
        // With an error code, a missing folder is simply false here instead of an exception.
        if (!fs::is_directory(sub, ec)) continue;
        for (fs::directory_iterator it(sub, ec), end; !ec && it != end; it.increment(ec)) {
            // Only files directly in the folder are read; subfolders and dot files are passed
            // over.
            if (!it->is_regular_file() || it->path().filename().string().starts_with(".")) continue;
            auto text = FileIO::readText(it->path(), kMaxTableBytes);
            if (!text)
                throw std::runtime_error("cannot read the text table " + it->path().string());
            t->add(std::string(folder) + "/" + it->path().filename().string(), std::move(*text));
        }
        // An error ends the loop just as the end of the folder does, so ec is what tells a partial
        // listing from a complete one.
        if (ec) throw std::runtime_error("cannot list " + sub.string() + ": " + ec.message());
    }
    return t;
}

std::shared_ptr<const TextTables> TextTables::fromTexts(
    const std::map<std::string, std::string>& files) {
    auto t = std::make_shared<TextTables>();
    for (const auto& [path, text] : files) t->add(path, text);
    return t;
}

const TextTables::Table* TextTables::find(const std::string& lang, const std::string& name) const {
    auto it = tables_.find(folderOf(lang) + "/" + name);
    // The pointer returned stays valid as long as this object lives, as nothing is added after
    // loading.
    if (it == tables_.end()) it = tables_.find(std::string(kMaster) + "/" + name);
    return it == tables_.end() ? nullptr : &it->second;
}

std::optional<std::string> TextTables::msg(const std::string& lang, int family, int entry,
                                           std::string& table, std::string& why) const {
    // Refused before the casts to size_t below, which would turn a negative number into a huge
    // index.
    if (family < 0 || entry < 0) {
        why = "msg(): family and entry are never negative";
        return std::nullopt;
    }
    const Table* t = nullptr;
    std::size_t block = 0, line = 0;
    if (family < kFirstMapFamily) {
        t = find(lang, "String");
        if (t == nullptr) {
            why = "msg(): there is no table String";
            return std::nullopt;
        }
        block = static_cast<std::size_t>(family);
        line = static_cast<std::size_t>(entry);
    } else if (family < kFirstCharacterFamily) {
        why = "msg(): families 35 to 37 are a map's lists; read them with textline()";
        return std::nullopt;
    } else {
        const std::string name = "Char" + std::to_string(entry / 100 + 1) + "String";
        t = find(lang, name);
        if (t == nullptr) {
            why = "msg(): there is no table " + name;
            return std::nullopt;
        }
        block = static_cast<std::size_t>(family - kFirstCharacterFamily);
        line = static_cast<std::size_t>(entry % 100);
    }
    // Set before the range check, so the caller learns which table was consulted even when the
    // entry is missing.
    table = t->key;
    if (block >= t->blocks.size() || line >= t->blocks[block].size()) {
        why = "msg(" + std::to_string(family) + ", " + std::to_string(entry) + "): " + t->key +
              " has no such entry";
        return std::nullopt;
    }
    return shown(t->blocks[block][line]);
}

std::optional<std::string> TextTables::line(const std::string& lang, const std::string& name, int n,
                                            std::string& table, std::string& why) const {
    // A name with a slash counts as a missing table, so the folder is chosen by the language
    // alone.
    const Table* t = name.find('/') == std::string::npos ? find(lang, name) : nullptr;
    if (t == nullptr) {
        why = "textline(): there is no table " + name;
        return std::nullopt;
    }
    table = t->key;
    // Lines count from 0 and include the "//" lines, which only the block view leaves out.
    if (n < 0 || static_cast<std::size_t>(n) >= t->lines.size()) {
        why = "textline(): " + t->key + " has no line " + std::to_string(n);
        return std::nullopt;
    }
    return shown(t->lines[static_cast<std::size_t>(n)]);
}

std::string TextTables::sourceText(const std::string& key) const {
    if (!key.starts_with("text:")) return {};
    auto it = tables_.find(key.substr(5));
    return it == tables_.end() ? std::string() : it->second.text;
}

}  // namespace artgen
