/*
 * Collects checked assets in memory and turns them into one zip file with a JSON index. The typed
 * adders all go through the private add, which either appends a whole asset to assets_ or leaves
 * the list as it was and sets error_. Later, build walks that list once, numbering the zip entries
 * and writing the index, then passes the bytes to a ZipBuilder. The zip is complete only once
 * finish has closed the archive and read it back, so finish comes last. Since build is const, it
 * reports failures through its own parameter and leaves error_ alone.
 */
#include "engine/assets/PackWriter.h"

#include <zip.h>

#include <deque>

#include "engine/assets/Json.h"

namespace engine {
namespace {

// Every entry carries this DOS time (2020-01-01 00:00), whatever the clock or time zone.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
// DOS dates count years from 1980 in the bits from 9 up, with the month in bits 5 to 8 and the day
// below: 40 * 512 + 32 + 1 = 20513.
constexpr zip_uint16_t kDosTime = 0;

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// A zip made in memory; entries keep the order they were added in.
class ZipBuilder {
public:
    ZipBuilder() {
        zip_error_init(&ze_);
        src_ = zip_source_buffer_create(nullptr, 0, 0, &ze_);
        if (src_ == nullptr) return;
        // A successful zip_close drops the archive's reference to the source. This second
        // reference keeps the buffer alive for finish and is released by the destructor.
        zip_source_keep(src_);  // the bytes are read back from it after zip_close
        zip_ = zip_open_from_source(src_, ZIP_TRUNCATE, &ze_);
    }
    ~ZipBuilder() {
        // Discarding drops the archive without writing it. It runs before the members are
        // destroyed, so held_ still backs the entries at this point.
        if (zip_ != nullptr) zip_discard(zip_);
        if (src_ != nullptr) zip_source_free(src_);
        zip_error_fini(&ze_);
    }
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    bool ok() const { return zip_ != nullptr; }

    bool add(const std::string& entry, const std::vector<std::uint8_t>& data, bool deflate) {
        // The buffer must outlive zip_close, so keep a copy here.
        held_.push_back(data);
        const auto& kept = held_.back();
        zip_source_t* s = zip_source_buffer(zip_, kept.data(), kept.size(), 0);
        if (s == nullptr) return false;
        const zip_int64_t idx = zip_file_add(zip_, entry.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // The archive takes over the source only when zip_file_add succeeds, so after a
            // failure it has to be freed here.
            zip_source_free(s);
            return false;
        }
        const auto i = static_cast<zip_uint64_t>(idx);
        // Level 9 matters only to deflated entries. The fixed time replaces the current time that
        // libzip would otherwise record, which would make each build differ.
        return zip_set_file_compression(zip_, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) == 0 &&
               zip_file_set_dostime(zip_, i, kDosTime, kDosDate, 0) == 0;
    }

    std::optional<std::vector<std::uint8_t>> finish() {
        // Entry data is compressed and written into src_ only here. If closing fails the archive
        // is still open, so zip_ stays set and the destructor discards it.
        if (zip_close(zip_) != 0) return std::nullopt;
        // zip_close has freed the archive, and clearing the pointer stops the destructor from
        // discarding it again.
        zip_ = nullptr;
        if (zip_source_open(src_) != 0) return std::nullopt;
        std::vector<std::uint8_t> out;
        std::uint8_t buf[65536];
        zip_int64_t n = 0;
        while ((n = zip_source_read(src_, buf, sizeof buf)) > 0)
            out.insert(out.end(), buf, buf + n);
        zip_source_close(src_);
        // The loop ends on 0 at the end of the data and on a negative value for a read error, and
        // a partly read zip must not be returned.
        if (n < 0) return std::nullopt;
        return out;
    }

private:
    zip_error_t ze_;
    zip_source_t* src_ = nullptr;
    zip_t* zip_ = nullptr;
    std::deque<std::vector<std::uint8_t>> held_;  // stays put while the zip refers to it
};

}  // namespace

PackWriter::PackWriter(std::string packName) : pack_(std::move(packName)) {}

bool PackWriter::add(Asset a) {
    if (!GraphicsPack::isValidAssetName(a.name)) {
        error_ = "bad asset name '" + a.name + "'";
        return false;
    }
    // Names are unique within a type only, so a texture and an atlas may share one.
    for (const auto& o : assets_) {
        if (o.type == a.type && o.name == a.name) {
            error_ = "repeated " + std::string(packAssetTypeName(a.type)) + " " + a.name;
            return false;
        }
    }
    // Only the signature is checked, so a PNG damaged further on is still accepted.
    if (a.type == PackAssetType::Texture && !hasPngSignature(a.data)) {
        error_ = a.name + " is not a PNG";
        return false;
    }
    // For an atlas, data holds the element JSON and image holds the PNG, so an atlas passes
    // through both this check and the next.
    if (a.type != PackAssetType::Texture &&
        !parseJson(std::string_view(reinterpret_cast<const char*>(a.data.data()), a.data.size()))) {
        error_ = a.name + " is not JSON";
        return false;
    }
    if (a.type == PackAssetType::Atlas && !hasPngSignature(a.image)) {
        error_ = "the texture of " + a.name + " is not a PNG";
        return false;
    }
    assets_.push_back(std::move(a));
    return true;
}

bool PackWriter::addTexture(const std::string& name, std::vector<std::uint8_t> png) {
    return add({name, PackAssetType::Texture, std::move(png), {}});
}

bool PackWriter::addAtlas(const std::string& name, std::vector<std::uint8_t> png,
                          std::string elementsJson) {
    return add({name, PackAssetType::Atlas, bytesOf(elementsJson), std::move(png)});
}

bool PackWriter::addClip(const std::string& name, std::string json) {
    return add({name, PackAssetType::Clip, bytesOf(json), {}});
}

bool PackWriter::addTemplate(const std::string& name, std::string json) {
    return add({name, PackAssetType::Template, bytesOf(json), {}});
}

std::optional<std::vector<std::uint8_t>> PackWriter::build(std::string* error) const {
    // Fills the caller's string, if one was given, and yields the empty result, so each failure
    // below is a single return.
    auto fail = [&](std::string why) -> std::optional<std::vector<std::uint8_t>> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (!GraphicsPack::isValidPackName(pack_)) return fail("bad pack name '" + pack_ + "'");

    JsonValue index = JsonValue::object();
    index["format"] = GraphicsPack::kFormat;
    index["formatVersion"] = GraphicsPack::kFormatVersion;
    index["pack"] = pack_;
    index["assets"] = JsonValue::array();
    struct Entry {
        std::string name;
        // Points into assets_, which build cannot change, so the asset bytes are not copied until
        // ZipBuilder::add.
        const std::vector<std::uint8_t>* data;
        bool deflate;
    };
    std::vector<Entry> entries;
    int counter[kPackAssetTypeCount] = {};
    // Indexed by the numeric value of PackAssetType, so the order here must follow that of the
    // enum.
    static constexpr const char* kPrefix[kPackAssetTypeCount] = {"t/", "a/", "c/", "p/"};
    for (const auto& a : assets_) {
        const auto t = static_cast<std::size_t>(a.type);
        // Numbers run separately for each type. Textures A and B followed by atlas C become
        // t/0.png, t/1.png, and a/0.json with a/0.png. Asset names appear only in the index, never
        // in entry names.
        const std::string base = kPrefix[t] + std::to_string(counter[t]++);
        JsonValue item = JsonValue::object();
        item["name"] = a.name;
        item["type"] = packAssetTypeName(a.type);
        if (a.type == PackAssetType::Texture) {
            item["data"] = base + ".png";
            entries.push_back({base + ".png", &a.data, false});
        } else {
            item["data"] = base + ".json";
            entries.push_back({base + ".json", &a.data, true});
        }
        if (a.type == PackAssetType::Atlas) {
            item["texture"] = base + ".png";
            entries.push_back({base + ".png", &a.image, false});
        }
        index["assets"].push_back(std::move(item));
    }

    ZipBuilder zip;
    if (!zip.ok()) return fail("cannot make a zip");
    // The index goes in as the first entry, and it can be written now because the loop above has
    // already settled every entry name.
    if (!zip.add(GraphicsPack::kIndexEntry, bytesOf(dump(index)), true))
        return fail("cannot add the index");
    for (const auto& e : entries)
        if (!zip.add(e.name, *e.data, e.deflate)) return fail("cannot add " + e.name);
    auto out = zip.finish();
    if (!out) return fail("cannot write the zip");
    return out;
}

}  // namespace engine
