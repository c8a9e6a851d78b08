/*
 * Builds an atlas, a texture with named rectangles, from a JSON table and a PNG. Both load() forms
 * go through parse(), which checks the whole table before it makes the object, and then through
 * one decoder that holds the image to the table's size. The first failure ends the work with a
 * null result and, if the caller passed an error string, a text saying where it happened. Lookups
 * by name go through an index the constructor fills.
 */
#include "engine/sprite/Atlas.h"

#include "engine/assets/Json.h"
#include "engine/assets/ResourceTree.h"

namespace engine {
namespace {

constexpr std::size_t kMaxTableBytes = 16u << 20;

// Returns false so that a reader can report and leave in one statement; a null error drops the
// text.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Reads an integer member in [lo, hi]; `def` when absent and a default is allowed.
bool readInt(const JsonValue& obj, const char* key, int lo, int hi, const int* def, int& out,
             const std::string& where, std::string* error) {
    auto it = obj.find(key);
    // A null def marks the member as required. A default is taken as it is, without the range
    // check below.
    if (it == obj.end()) {
        if (def == nullptr) return fail(error, where + ": \"" + key + "\" is missing");
        out = *def;
        return true;
    }
    if (!it->is_number_integer()) return fail(error, where + ": \"" + key + "\" is not an integer");
    // Read as 64 bits and narrowed only after the range check, so a value too big for int is
    // refused rather than cut.
    const auto v = it->get<std::int64_t>();
    if (v < lo || v > hi)
        return fail(error, where + ": \"" + key + "\" = " + std::to_string(v) + " is out of range");
    out = static_cast<int>(v);
    return true;
}

std::string folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    // The slash stays on, so a file name can be appended directly; a path without one gives "".
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string leafOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

Atlas::Atlas(std::string name, int textureWidth, int textureHeight,
             std::vector<AtlasElement> elements, TexturePtr texture)
    : name_(std::move(name)),
      textureWidth_(textureWidth),
      textureHeight_(textureHeight),
      elements_(std::move(elements)),
      texture_(std::move(texture)) {
    index_.reserve(elements_.size());
    // try_emplace keeps the first entry, so with a repeated name the lookup finds the earliest
    // element. The index holds positions in elements_, which must therefore keep its order.
    for (std::size_t i = 0; i < elements_.size(); ++i) index_.try_emplace(elements_[i].name, i);
}

const AtlasElement* Atlas::find(std::string_view element) const {
    auto it = index_.find(element);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

int Atlas::indexOf(std::string_view element) const {
    auto it = index_.find(element);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

std::shared_ptr<Atlas> Atlas::parse(std::string_view json, std::string* error) {
    JsonLimits limits;
    // The limits go to the JSON parser, so they hold before any member is looked at.
    limits.maxBytes = kMaxTableBytes;
    limits.maxDepth = 8;
    std::string why;
    auto doc = parseJson(json, &why, limits);
    if (!doc) {
        fail(error, "atlas table: " + why);
        return nullptr;
    }
    if (!doc->is_object()) {
        fail(error, "atlas table: not a JSON object");
        return nullptr;
    }
    const JsonValue& root = *doc;
    // The end test comes first because the iterator may be dereferenced only when the member
    // exists.
    if (auto f = root.find("format"); f == root.end() || !f->is_string() || *f != "dalbrix-atlas") {
        fail(error, "atlas table: \"format\" is not \"dalbrix-atlas\"");
        return nullptr;
    }
    int version = 0;
    // The range 1 to 1 with no default makes the version required and refuses every other one.
    if (!readInt(root, "version", 1, 1, nullptr, version, "atlas table", error)) return nullptr;
    // The size is read before the elements because their rectangles are checked against it.
    int texW = 0, texH = 0;
    if (!readInt(root, "width", 1, kMaxSide, nullptr, texW, "atlas table", error) ||
        !readInt(root, "height", 1, kMaxSide, nullptr, texH, "atlas table", error))
        return nullptr;
    std::string name;
    // The name is optional; load() from a tree fills in an empty one from the path.
    if (auto n = root.find("name"); n != root.end()) {
        if (!n->is_string() || n->get_ref<const std::string&>().size() > kMaxNameLength) {
            fail(error, "atlas table: \"name\" is not a short text");
            return nullptr;
        }
        name = n->get<std::string>();
    }
    std::string image;
    if (auto im = root.find("image"); im != root.end()) {
        // Unlike the name, an image that is given may not be empty: empty imagePath_ means the
        // table named none.
        if (!im->is_string() || im->get_ref<const std::string&>().empty() ||
            im->get_ref<const std::string&>().size() > kMaxNameLength) {
            fail(error, "atlas table: \"image\" is not a short text");
            return nullptr;
        }
        image = im->get<std::string>();
    }
    auto els = root.find("elements");
    if (els == root.end() || !els->is_array()) {
        fail(error, "atlas table: \"elements\" is not a list");
        return nullptr;
    }
    // Checked before the reserve below, so the table cannot ask for room beyond the limit.
    if (els->size() > kMaxElements) {
        fail(error, "atlas table: more than " + std::to_string(kMaxElements) + " elements");
        return nullptr;
    }
    std::vector<AtlasElement> elements;
    elements.reserve(els->size());
    // Finds repeated names here, since the constructor would silently keep only the first.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> seen;
    std::size_t i = 0;
    for (const auto& e : *els) {
        // Counts from 0, so "atlas element 0" in an error is the first in the list.
        const std::string where = "atlas element " + std::to_string(i++);
        if (!e.is_object()) {
            fail(error, where + ": not a JSON object");
            return nullptr;
        }
        AtlasElement el;
        auto n = e.find("name");
        if (n == e.end() || !n->is_string() || n->get_ref<const std::string&>().empty() ||
            n->get_ref<const std::string&>().size() > kMaxNameLength) {
            fail(error, where + ": \"name\" is not a short text");
            return nullptr;
        }
        el.name = n->get<std::string>();
        // Once the name is known, errors carry it beside the number.
        const std::string at = where + " \"" + el.name + "\"";
        if (!readInt(e, "x", 0, texW, nullptr, el.x, at, error) ||
            !readInt(e, "y", 0, texH, nullptr, el.y, at, error) ||
            !readInt(e, "w", 0, texW, nullptr, el.w, at, error) ||
            !readInt(e, "h", 0, texH, nullptr, el.h, at, error))
            return nullptr;
        // Each value fits by itself, but the sum may not: in a texture 256 wide, x 200 with w 56
        // ends exactly at the edge and passes, while w 57 is refused.
        if (el.x + el.w > texW || el.y + el.h > texH) {
            fail(error, at + ": its rectangle runs past the texture");
            return nullptr;
        }
        // A named variable because readInt takes its default by address.
        const int zero = 0;
        // The untrimmed size falls back to the rectangle's own, which is why x, y, w and h are
        // read first. An element w 0 without "width" keeps width 0, though a written 0 is refused.
        if (!readInt(e, "width", 1, kMaxSide, &el.w, el.width, at, error) ||
            !readInt(e, "height", 1, kMaxSide, &el.h, el.height, at, error) ||
            !readInt(e, "trimX", 0, kMaxSide, &zero, el.trimX, at, error) ||
            !readInt(e, "trimY", 0, kMaxSide, &zero, el.trimY, at, error))
            return nullptr;
        // The rectangle must lie inside the untrimmed size: trimX 5 with w 20 needs a width of at
        // least 25. With "width" left out it is 20, so any trimX above 0 fails.
        if (el.trimX + el.w > el.width || el.trimY + el.h > el.height) {
            fail(error, at + ": the trimmed rectangle does not fit the untrimmed size");
            return nullptr;
        }
        // Must come before the push_back, which moves the name out of el.
        if (!seen.try_emplace(el.name, elements.size()).second) {
            fail(error, at + ": the name is used twice");
            return nullptr;
        }
        elements.push_back(std::move(el));
    }
    auto atlas = std::make_shared<Atlas>(std::move(name), texW, texH, std::move(elements));
    // Set afterwards because the constructor takes no image path.
    atlas->imagePath_ = std::move(image);
    return atlas;
}

// Decodes the atlas image and checks it against the table's size.
static TexturePtr decodeAtlasImage(const Atlas& atlas, std::span<const std::uint8_t> png,
                                   const std::string& name, std::string* error) {
    std::string why;
    auto texture = textureFromPng(name, png, &why);
    if (!texture) {
        fail(error, "atlas image " + name + ": " + why);
        return nullptr;
    }
    // The rectangles were checked against the table's size only, so an image of another size could
    // leave them outside the texture or on the wrong pixels.
    if (texture->width() != atlas.textureWidth() || texture->height() != atlas.textureHeight()) {
        fail(error, "atlas image " + name + " is " + std::to_string(texture->width()) + "x" +
                        std::to_string(texture->height()) + ", the table says " +
                        std::to_string(atlas.textureWidth()) + "x" +
                        std::to_string(atlas.textureHeight()));
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Atlas> Atlas::load(std::string_view json, std::span<const std::uint8_t> png,
                                   std::string* error) {
    auto atlas = parse(json, error);
    if (!atlas) return nullptr;
    // The image path, or failing that the atlas name, serves here only as the texture's name and
    // in errors; the bytes come from the caller.
    atlas->texture_ = decodeAtlasImage(
        *atlas, png, atlas->imagePath_.empty() ? atlas->name_ : atlas->imagePath_, error);
    // A table that parsed well is still dropped when its image fails, so this form never returns
    // an atlas without a texture.
    return atlas->texture_ ? atlas : nullptr;
}

std::shared_ptr<Atlas> Atlas::load(const ResourceTree& tree, std::string_view path,
                                   bool withTexture, std::string* error) {
    // The path is tried with ".json" added first and then as given, so "ui/main" finds
    // "ui/main.json" before a file called "ui/main".
    std::string tablePath = std::string(path) + ".json";
    auto text = tree.readText(tablePath);
    if (!text) {
        tablePath = std::string(path);
        text = tree.readText(tablePath);
    }
    if (!text) {
        fail(error, "atlas " + std::string(path) + " not found");
        return nullptr;
    }
    auto atlas = parse(*text, error);
    if (!atlas) return nullptr;
    if (atlas->name_.empty()) atlas->name_ = leafOf(path);
    // Leaves before the image is looked for, so a missing or broken one does not matter to a
    // caller that wants only the table.
    if (!withTexture) return atlas;
    // The image is sought beside the table: "ui/main" without an "image" member gives
    // "ui/main.png", and with "image" set to "a.png" it gives "ui/a.png".
    const std::string imagePath =
        folderOf(tablePath) +
        (atlas->imagePath_.empty() ? leafOf(path) + ".png" : atlas->imagePath_);
    auto png = tree.readBytes(imagePath);
    if (!png) {
        fail(error, "atlas image " + imagePath + " not found");
        return nullptr;
    }
    atlas->texture_ = decodeAtlasImage(*atlas, *png, imagePath, error);
    return atlas->texture_ ? atlas : nullptr;
}

}  // namespace engine
