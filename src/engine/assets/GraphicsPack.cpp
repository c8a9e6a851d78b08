/*
 * Opens a zip of named assets, checks it against an index and serves its bytes, text and decoded
 * images. open() has ZipReader test the entry count and declared sizes, reads the index, then
 * reads and checks the entries the index names, refusing the whole pack at the first fault.
 * Entries are unpacked into shared buffers, so the finished pack needs neither the zip nor the
 * caller's bytes. Images are decoded on first request by decoded(), kept in their asset, and
 * dropped by releaseUnused() when nobody else holds them.
 */
#include "engine/assets/GraphicsPack.h"

#include <zip.h>

#include <algorithm>
#include <set>

#include "engine/assets/Json.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A size as a message gives it: whole MiB (rounded up) from 1 MiB on, else bytes.
std::string sizeText(std::uint64_t bytes) {
    // Adding kMiB - 1 before dividing rounds up: 1048577 bytes become 2 MiB, while 1048575 are
    // still given in bytes.
    constexpr std::uint64_t kMiB = 1u << 20;
    if (bytes < kMiB) return std::to_string(bytes) + " bytes";
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

// The view borrows b's memory, so b must outlive it and stay unchanged.
std::string_view asText(const std::vector<std::uint8_t>& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// The entries of one open zip, each read once, in full, within the limits.
class ZipReader {
public:
    // Keeps references to the limits and the error text, so both must outlive the reader. The
    // error text must arrive empty, because ok() and the checks here take any text in it as a
    // failure. A constructor that gives up leaves zip_ null and the reason in error.
    ZipReader(std::span<const std::uint8_t> bytes, const PackLimits& limits, std::string& error)
        : limits_(limits), error_(error) {
        zip_error_t ze;
        zip_error_init(&ze);
        // The 0 tells libzip not to free the buffer: it stays the caller's and must remain in
        // place while the archive is open.
        zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
        if (src == nullptr) {
            fail("cannot read the pack", &ze);
            return;
        }
        zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
        if (zip_ == nullptr) {
            // libzip takes over the source when the open succeeds; after a failure it is still
            // ours to free.
            zip_source_free(src);
            refuseOpen(bytes, &ze);
            return;
        }
        zip_error_fini(&ze);
        const zip_int64_t n = zip_get_num_entries(zip_, 0);
        if (n < 0 || static_cast<std::uint64_t>(n) > limits_.maxEntries) {
            error_ = "too many entries";
            close();
            return;
        }
        // The central directory's sizes bound what reading can unpack (a longer entry is
        // refused as damaged), so they are added up before anything is inflated.
        std::uint64_t total = 0;
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
                (st.valid & ZIP_STAT_SIZE) == 0) {
                error_ = "unreadable entry " + std::to_string(i);
                break;
            }
            if (st.size > limits_.maxEntryBytes) {
                const char* name =
                    (st.valid & ZIP_STAT_NAME) != 0 && st.name != nullptr ? st.name : "?";
                error_ = std::string("entry ") + name + " declares " + sizeText(st.size) +
                         " unpacked; an entry may hold at most " + sizeText(limits_.maxEntryBytes);
                break;
            }
            total += st.size;  // each at most maxEntryBytes, so no overflow
        }
        if (error_.empty() && total > limits_.maxTotalBytes)
            error_ = "the entries declare " + sizeText(total) +
                     " unpacked; a pack may hold at most " + sizeText(limits_.maxTotalBytes);
        // The loop above leaves with break on a fault, so the archive is closed here for its
        // errors and for a total over the limit.
        if (!error_.empty()) close();
    }
    ~ZipReader() { close(); }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const { return zip_ != nullptr && error_.empty(); }

    // The entry's bytes, shared by every asset that names it.
    std::shared_ptr<const std::vector<std::uint8_t>> read(const std::string& entry,
                                                          std::size_t maxBytes) {
        // A second request for an entry costs no unpacking and adds nothing to total_.
        if (auto it = cache_.find(entry); it != cache_.end()) return it->second;
        const zip_int64_t idx = zip_name_locate(zip_, entry.c_str(), 0);
        if (idx < 0) return bad("missing entry " + entry);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(idx), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0)
            return bad("unreadable entry " + entry);
        if (st.size > maxBytes || st.size > limits_.maxEntryBytes)
            return bad("entry too large: " + entry);
        // Written as a subtraction so that it cannot overflow: total_ never passes maxTotalBytes,
        // because of this very test. With a limit of 100 and 70 used, an entry of 30 passes and
        // one of 31 is refused.
        if (st.size > limits_.maxTotalBytes - total_) return bad("pack too large when unpacked");
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(idx), 0);
        if (f == nullptr) return bad("cannot open entry " + entry);
        auto out = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(st.size));
        std::size_t got = 0;
        bool fine = true;
        // zip_fread may give less than was asked for, so it is repeated until the buffer is full;
        // 0 here means the data ended before the stated size, and a negative result is a read
        // error.
        while (got < out->size()) {
            const zip_int64_t r = zip_fread(f, out->data() + got, out->size() - got);
            if (r <= 0) {
                fine = false;
                break;
            }
            got += static_cast<std::size_t>(r);
        }
        std::uint8_t extra = 0;
        // Asking for one byte more makes libzip reach the end of the data, where it compares the
        // CRC. Just 0, a proper end, passes; this also covers entries of size 0, for which the
        // loop above does not run.
        if (fine && zip_fread(f, &extra, 1) != 0)
            fine = false;  // longer than stated, or a CRC error
        zip_fclose(f);
        if (!fine) return bad("damaged entry " + entry);
        // Counted and cached after all the checks, so a damaged entry leaves neither a total nor a
        // buffer behind.
        total_ += out->size();
        cache_.emplace(entry, out);
        return out;
    }

private:
    // Keeps the first reason, and returns null so that read() can refuse in one statement.
    std::shared_ptr<const std::vector<std::uint8_t>> bad(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return nullptr;
    }
    // Says why libzip would not open the pack, in the pack's terms where the code allows.
    void refuseOpen(std::span<const std::uint8_t> bytes, zip_error_t* ze) {
        switch (zip_error_code_zip(ze)) {
            case ZIP_ER_EXISTS:  // the consistency check found two entries of one name
                error_ = "two entries are named " + repeatedName(bytes);
                break;
            case ZIP_ER_NOENT:  // a size or offset of 0xFFFFFFFF without its zip64 field
                error_ =
                    "an entry declares a size or offset of 4 GiB or more, which a pack never needs";
                break;
            default:
                error_ = std::string("not a zip: ") + zip_error_strerror(ze);
                break;
        }
        zip_error_fini(ze);
    }
    // The first name two entries share, found by opening the pack without the check.
    static std::string repeatedName(std::span<const std::uint8_t> bytes) {
        // Stands in when the name cannot be found, so the message still reads as a sentence: two
        // entries are named alike.
        std::string found = "alike";
        zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
        if (src == nullptr) return found;
        zip_t* z = zip_open_from_source(src, ZIP_RDONLY, nullptr);
        if (z == nullptr) {
            zip_source_free(src);
            return found;
        }
        std::set<std::string, std::less<>> seen;
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
            // insert() reports false in second when the name is already there, which makes this
            // its second appearance.
            if (name != nullptr && !seen.insert(name).second) {
                found = name;
                break;
            }
        }
        zip_discard(z);
        return found;
    }
    void fail(const char* what, zip_error_t* ze) {
        // The message is copied before zip_error_fini, which may free the text that
        // zip_error_strerror points to.
        error_ = std::string(what) + ": " + zip_error_strerror(ze);
        zip_error_fini(ze);
    }
    void close() {
        // zip_discard closes without writing and frees the source too. Clearing zip_ afterwards
        // lets the destructor call close() again after the constructor has already done so.
        if (zip_ != nullptr) zip_discard(zip_);
        zip_ = nullptr;
    }

    const PackLimits& limits_;
    std::string& error_;
    zip_t* zip_ = nullptr;
    std::size_t total_ = 0;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> cache_;
};

// Null stands for an absent key, so open() can test presence and type in one condition.
const JsonValue* member(const JsonValue& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

}  // namespace

// These words are also what the index is read with, through packAssetTypeFromName(), so changing
// one changes which packs open.
const char* packAssetTypeName(PackAssetType type) {
    switch (type) {
        case PackAssetType::Texture:
            return "texture";
        case PackAssetType::Atlas:
            return "atlas";
        case PackAssetType::Clip:
            return "clip";
        case PackAssetType::Template:
            return "template";
    }
    return "?";
}

std::optional<PackAssetType> packAssetTypeFromName(std::string_view name) {
    // Compares against packAssetTypeName(), so the spellings live in one place; a new type has to
    // be added to this list as well, or its name is not recognised.
    for (auto t : {PackAssetType::Texture, PackAssetType::Atlas, PackAssetType::Clip,
                   PackAssetType::Template})
        if (name == packAssetTypeName(t)) return t;
    return std::nullopt;
}

// A colon is not allowed, so in the labels decoded() builds as pack:asset the first colon always
// ends the pack's name.
bool GraphicsPack::isValidPackName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPackNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool GraphicsPack::isValidAssetName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters; with it, UTF-8 names pass. The length limit counts bytes, not
        // letters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Gives a complete pack or null with a reason; a half-filled pack is never returned. The checks
// run from cheap to costly: raw size, zip structure, index, then each asset.
std::shared_ptr<GraphicsPack> GraphicsPack::open(std::span<const std::uint8_t> bytes,
                                                 std::string* error, const PackLimits& limits) {
    // Declared before the reader, which writes its reasons here and must not outlive it.
    std::string why;
    auto refuse = [&](std::string reason) -> std::shared_ptr<GraphicsPack> {
        if (error != nullptr) *error = std::move(reason);
        return nullptr;
    };
    if (bytes.empty()) return refuse("empty pack");
    if (bytes.size() > limits.maxPackBytes) return refuse("pack too large");

    ZipReader zip(bytes, limits, why);
    if (!zip.ok()) return refuse(why);
    const auto indexBytes = zip.read(kIndexEntry, limits.maxIndexBytes);
    if (!indexBytes) return refuse(why);
    JsonLimits jl;
    jl.maxBytes = limits.maxIndexBytes;
    jl.maxDepth = 8;
    std::string jsonError;
    const auto index = parseJson(asText(*indexBytes), &jsonError, jl);
    if (!index || !index->is_object())
        return refuse("bad index: " + (index ? std::string("not an object") : jsonError));
    const JsonValue* format = member(*index, "format");
    const JsonValue* version = member(*index, "formatVersion");
    const JsonValue* packName = member(*index, "pack");
    const JsonValue* assets = member(*index, "assets");
    if (format == nullptr || !format->is_string() || format->get<std::string>() != kFormat)
        return refuse("not a graphics pack");
    if (version == nullptr || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion)
        return refuse("unknown pack format version");
    if (packName == nullptr || !packName->is_string() ||
        !isValidPackName(packName->get<std::string>()))
        return refuse("bad pack name");
    if (assets == nullptr || !assets->is_array()) return refuse("bad index: no asset list");
    if (assets->size() > limits.maxEntries) return refuse("too many assets");

    std::shared_ptr<GraphicsPack> pack(new GraphicsPack());
    pack->name_ = packName->get<std::string>();
    JsonLimits dataLimits;
    // Applies to each clip, template and atlas description; the index has its own limits above.
    dataLimits.maxBytes = limits.maxEntryBytes;
    for (const JsonValue& a : *assets) {
        if (!a.is_object()) return refuse("bad index: an asset is not an object");
        const JsonValue* n = member(a, "name");
        const JsonValue* t = member(a, "type");
        const JsonValue* d = member(a, "data");
        if (n == nullptr || !n->is_string() ||
            !isValidAssetName(n->get_ref<const std::string&>(), limits.maxNameLength))
            return refuse("bad asset name");
        const std::string& assetName = n->get_ref<const std::string&>();
        // A missing type, one that is not a string and an unknown word all end as nullopt and get
        // the same refusal.
        const auto type = t != nullptr && t->is_string()
                              ? packAssetTypeFromName(t->get_ref<const std::string&>())
                              : std::nullopt;
        if (!type) return refuse("unknown asset type of " + assetName);
        if (d == nullptr || !d->is_string()) return refuse("no data for " + assetName);
        // Each type has its own table, so a texture and an atlas may share a name, while two
        // textures may not.
        auto& table = pack->assets_[static_cast<std::size_t>(*type)];
        if (table.count(assetName) > 0) return refuse("repeated asset " + assetName);

        Asset asset;
        asset.data = zip.read(d->get<std::string>(), limits.maxEntryBytes);
        if (!asset.data) return refuse(why);
        if (*type == PackAssetType::Texture) {
            // A signature check alone: an image broken further in passes here, and decoded() finds
            // it on first use.
            if (!hasPngSignature(*asset.data)) return refuse(assetName + " is not a PNG");
        } else {
            std::string je;
            // The parsed value is thrown away. This proves that the text parses within the limits,
            // and text() later hands out the raw bytes.
            if (!parseJson(asText(*asset.data), &je, dataLimits))
                return refuse(assetName + " is not JSON: " + je);
        }
        if (*type == PackAssetType::Atlas) {
            const JsonValue* img = member(a, "texture");
            if (img == nullptr || !img->is_string())
                return refuse("no texture for atlas " + assetName);
            asset.image = zip.read(img->get<std::string>(), limits.maxEntryBytes);
            if (!asset.image) return refuse(why);
            if (!hasPngSignature(*asset.image))
                return refuse("the texture of " + assetName + " is not a PNG");
        }
        // From here on data is set for every asset and image for every atlas; data() and decoded()
        // dereference them without a test.
        table.emplace(assetName, std::move(asset));
    }
    if (error != nullptr) error->clear();
    return pack;
}

std::shared_ptr<GraphicsPack> GraphicsPack::openFile(const std::filesystem::path& file,
                                                     std::string* error, const PackLimits& limits) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBounded(file, limits.maxPackBytes, bytes, why)) {
        if (error != nullptr) *error = "cannot read the pack: " + why;
        return nullptr;
    }
    // The file's bytes may go when this returns, since open() has unpacked what the pack keeps.
    return open(bytes, error, limits);
}

// Points into the pack's own table, so the result must not be used after the pack is gone; null
// means no asset of that name and type.
const GraphicsPack::Asset* GraphicsPack::find(std::string_view asset, PackAssetType type) const {
    const auto& table = assets_[static_cast<std::size_t>(type)];
    auto it = table.find(asset);
    return it == table.end() ? nullptr : &it->second;
}

bool GraphicsPack::has(std::string_view asset, PackAssetType type) const {
    return find(asset, type) != nullptr;
}

std::vector<std::string> GraphicsPack::names(PackAssetType type) const {
    std::vector<std::string> out;
    for (const auto& [n, a] : assets_[static_cast<std::size_t>(type)]) out.push_back(n);
    return out;
}

std::size_t GraphicsPack::assetCount() const {
    std::size_t n = 0;
    for (const auto& t : assets_) n += t.size();
    return n;
}

// Decodes once and hands the same texture to later callers. A failure is remembered in failed, so
// a bad image gives one warning and null from then on, without further attempts. Null also stands
// for a name the table lacks.
TexturePtr GraphicsPack::decoded(std::string_view asset, PackAssetType type) {
    auto& table = assets_[static_cast<std::size_t>(type)];
    auto it = table.find(asset);
    if (it == table.end()) return nullptr;
    Asset& a = it->second;
    if (a.texture) return a.texture;
    if (a.failed) return nullptr;
    // An atlas keeps its JSON in data and its picture in image; a texture has its picture in data.
    const auto& png = type == PackAssetType::Atlas ? *a.image : *a.data;
    std::string why;
    a.texture = textureFromPng(name_ + ":" + std::string(asset), png, &why);
    if (!a.texture) {
        a.failed = true;
        logWarning("pack " + name_ + ": image " + std::string(asset) + " does not decode: " + why);
    }
    return a.texture;
}

TexturePtr GraphicsPack::texture(std::string_view asset) {
    return decoded(asset, PackAssetType::Texture);
}

TexturePtr GraphicsPack::atlasTexture(std::string_view asset) {
    return decoded(asset, PackAssetType::Atlas);
}

// The span points into the pack's buffer and is valid no longer than the pack holds it; an absent
// asset gives an empty span.
std::span<const std::uint8_t> GraphicsPack::data(std::string_view asset, PackAssetType type) const {
    const Asset* a = find(asset, type);
    if (a == nullptr) return {};
    return {a->data->data(), a->data->size()};
}

std::string_view GraphicsPack::text(std::string_view asset, PackAssetType type) const {
    const auto d = data(asset, type);
    return {reinterpret_cast<const char*>(d.data()), d.size()};
}

std::size_t GraphicsPack::releaseUnused() {
    std::size_t n = 0;
    for (auto& table : assets_) {
        for (auto& [name, a] : table) {
            // A count of 1 means the pack holds the last reference, so no user loses the texture.
            // The PNG bytes stay, and the next request decodes them again.
            if (a.texture && a.texture.use_count() == 1) {
                a.texture.reset();
                ++n;
            }
        }
    }
    return n;
}

}  // namespace engine
