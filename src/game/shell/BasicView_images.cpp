// Image lookup (one cached chain: graphics pack, language folder, default folder, the folder
// without its costume, its last part, the root folders) and the image drawing members.

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Atlas.h"
#include "game/data/MySettings.h"
#include "game/shell/BasicView.h"
#include "game/shell/ViewBase.h"

namespace game {

namespace {

// Language folder names carry their closing slash, so a file name can be appended directly.
constexpr const char* kDefaultFolder = "iPhone.lproj/";
constexpr const char* kCostumeMark = "0_0";

// The resource loader behind every lookup: one texture per packaged file while anything
// holds it, so keys that reach the same file share it; gc() drops what nothing holds.
std::map<std::string, std::weak_ptr<engine::Texture>, std::less<>> g_loaded;
// Hands the runtime a reset that empties g_loaded. readTexture mentions the constant so that it
// counts as used.
const bool kLoadedReset = [] {
    engine::Runtime::registerStaticReset("game.BasicView.loaded", [] { g_loaded.clear(); });
    return true;
}();

// The PNG at a resource path (the build stages images with their ".png"); a file that is
// there but does not decode counts as missing, with its reason logged.
Texture2D readTexture(const std::string& path) {
    (void)kLoadedReset;
    engine::Runtime* rt = engine::Runtime::current();
    const auto* tree = rt != nullptr ? rt->services().find<engine::ResourceTree>() : nullptr;
    if (tree == nullptr) return nullptr;
    // The name with the suffix is tried first. A path that already ends in ".png" therefore misses
    // once as "a.png.png" and is found as "a.png" on the second round.
    for (const std::string& file : {path + ".png", path}) {
        if (auto it = g_loaded.find(file); it != g_loaded.end()) {
            // An entry may outlive its texture. When the lock fails, the file is decoded again
            // below and the entry is overwritten.
            if (Texture2D live = it->second.lock()) return live;
        }
        auto bytes = tree->readBytes(file);
        if (!bytes) continue;
        std::string error;
        // Both calls give a texture, or none with the reason in error, so the steps after this do
        // not depend on which one ran.
        Texture2D tex = picturesDecoded() ? engine::textureFromPng(file, *bytes, &error)
                                          : engine::sizedTextureFromPng(file, *bytes, &error);
        if (!tex) {
            engine::logWarning("Image file " + file + " cannot be read: " + error);
            continue;
        }
        // Only a weak reference is kept here; the caller's copy, usually the one in guiTextures,
        // is what keeps the texture alive.
        g_loaded[file] = tex;
        return tex;
    }
    return nullptr;
}

// The graphics pack a folder (or a few names) draws from; "" for none.
std::string packFor(std::string_view name, std::string_view folder) {
    // These menu folders and names are settled before the costume mark is looked at, so they win
    // over it.
    if (folder == "fall" || folder == "menu" || name == "menu" || name == "menu_player_1_0" ||
        name == "menu_player_2_0")
        return "uimenu";
    const std::size_t mark = folder.find(kCostumeMark);
    if (mark == std::string_view::npos) return "";
    // Must come before the costume name is cut out: a folder such as "0_0/hat" has the mark but no
    // name after it, and would otherwise give "ui_".
    if (folder.find("snow_") != std::string_view::npos || folder.starts_with("0_0/")) return "ui";
    // Skips the three characters of the mark and takes what follows up to the next slash, or to
    // the end if there is none. "0_0red/hat" gives from 3 and slash 6, hence "ui_red".
    const std::size_t from = mark + 3;
    const std::size_t slash = folder.find('/', from);
    return "ui_" +
           std::string(folder.substr(from, slash == std::string_view::npos ? slash : slash - from));
}

}  // namespace

std::string BasicView::folder(std::string_view name) {
    // "red" becomes "0_0red/", the form packFor reads the costume from; an empty name gives
    // "0_0/", which packFor sends to the plain "ui" pack.
    return "0_0" + std::string(name) + "/";
}

std::string BasicView::getImage_forder(int lang) {
    // A language without its own case gets the default folder, so its language paths in loadImage
    // are the same as the default ones.
    switch (lang) {
        case LANGUAGE_ZH:
            return "iPhone_tw.lproj/";
        case LANGUAGE_EN:
            return "iPhone_en.lproj/";
        case LANGUAGE_CH:
            return "iPhone_cn.lproj/";
        case LANGUAGE_JP:
            return "iPhone_jp.lproj/";
        default:
            return kDefaultFolder;
    }
}

Texture2D BasicView::loadImage(std::string_view name) {
    if (name.empty()) return nullptr;
    // Without an explicit folder the lookup happens in the view's own image_folder.
    return loadImage(name, image_folder);
}

Texture2D BasicView::resolve(const ImageSource& src) {
    // A name goes through the cached search; a texture is passed on as it is and may be null, so
    // callers have to check the result either way.
    return src.byName() ? loadImage(src.name()) : src.texture();
}

Texture2D BasicView::loadImage(std::string_view name, std::string_view folderName) {
    if (name.empty()) return nullptr;
    // Every view looks its pictures up on every GUI pass: the key is built in one buffer.
    static std::string key;
    // Folder "menu" and name "bg" give "menu/bg"; without a folder the key is just "bg". The
    // buffer is static, so this relies on calls coming from one thread.
    key.assign(folderName);
    if (!folderName.empty()) key += '/';
    key += name;
    // A stored miss is a hit too, so a missing image is searched for and logged once, not on every
    // pass. Neither the language nor the pack mode is part of the key: an entry keeps its answer
    // until guiTextures is cleared.
    if (const auto it = guiTextures.find(key); it != guiTextures.end()) return it->second;
    // slot refers to the cache entry itself, so each assignment to it below also stores the
    // result.
    Texture2D& slot = guiTextures[key];  // a miss stays stored as none

    const std::string n(name);
    const std::string& ext = image_extention;
    // Packs come before loose files. A pack that is not there, or that lacks the image, is no
    // failure: the search goes on with the files below.
    if (!folderName.empty() && MySettings::IS_PACK_MODE()) {
        const std::string pack = packFor(name, folderName);
        if (!pack.empty()) {
            if (const auto it = packs.find(pack); it != packs.end() && it->second) {
                slot = it->second->texture(n + ext);
                if (slot) return slot;
            }
        }
    }

    const std::string lang = getImage_forder(language);
    // Paths are listed from the most specific to the most general, and the first one that can be
    // read wins. Changing the order changes which picture is shown when several exist.
    std::vector<std::string> tries;
    if (!folderName.empty()) {
        std::string f(folderName);
        // For folder "shop", name "bg" and English the first path is
        // "images/shop/iPhone_en.lproj/bg" plus the extension; the next is the same without it.
        tries.push_back("images/" + f + "/" + lang + n + ext);
        tries.push_back("images/" + f + "/" + lang + n);
        tries.push_back("images/" + f + "/" + kDefaultFolder + n + ext);
        tries.push_back("images/" + f + "/" + kDefaultFolder + n);
        if (const std::size_t mark = f.find(kCostumeMark); mark != std::string::npos) {
            const std::size_t from = mark + 3;
            const std::size_t slash = f.find('/', from);
            // Cuts the costume name but keeps the mark and the rest: "0_0red/hat" becomes
            // "0_0/hat", and "0_0red" becomes "0_0". f itself changes, so the next step starts
            // from the shortened folder.
            f = f.substr(0, from) + (slash == std::string::npos ? "" : f.substr(slash));
            tries.push_back("images/" + f + "/" + kDefaultFolder + n + ext);
        }
        if (const std::size_t slash = f.find('/'); slash != std::string::npos) {
            // Drops only the first part of the folder: "0_0/hat" becomes "hat", while "a/b/c"
            // becomes "b/c".
            f = f.substr(slash + 1);
            tries.push_back("images/" + f + "/" + kDefaultFolder + n + ext);
        }
    }
    // The folderless paths close the list, and are the only ones when no folder was given.
    tries.push_back("images/" + lang + n + ext);
    tries.push_back(std::string("images/") + kDefaultFolder + n + ext);

    for (std::size_t i = 0; i < tries.size(); ++i) {
        // Only neighbours are compared. This catches the two root paths, which are equal when the
        // language uses the default folder.
        if (i > 0 && tries[i] == tries[i - 1]) continue;  // the same file as the last try
        slot = readTexture(tries[i]);
        if (slot) return slot;
    }
    // By now slot holds none from the last try, and stays in the cache that way.
    NSLog("Image " + n + ": NOT found.");
    return nullptr;
}

Texture2D BasicView::loadImagePath(const std::string& path) {
    if (path.empty()) return nullptr;
    // The path is used whole, as key and as file, without language, folder or pack steps. A stored
    // miss is returned here as well.
    if (const auto it = guiTextures.find(path); it != guiTextures.end()) return it->second;
    Texture2D tex = readTexture(path);
    guiTextures[path] = tex;
    if (!tex) NSLog("Image " + path + ": NOT found.");
    return tex;
}

Texture2D BasicView::uiTex(const std::string& name) {
    if (const auto it = guiTextures.find(name); it != guiTextures.end()) return it->second;
    // The file is read from "UI/", but the result is cached under the bare name.
    Texture2D tex = readTexture("UI/" + name);
    guiTextures[name] = tex;
    if (!tex) NSLog("Tex " + name + ": NOT found.");
    return tex;
}

void BasicView::gc() {
    // Has to come first: these are strong references, and while they stand the entries in g_loaded
    // cannot expire. It also forgets stored misses, so those images are searched for again.
    guiTextures.clear();
    for (auto it = g_loaded.begin(); it != g_loaded.end();) {
        if (it->second.expired())
            it = g_loaded.erase(it);
        else
            ++it;
    }
    // Runs after guiTextures is emptied, because that cache also holds textures taken from the
    // packs.
    for (auto& [name, pack] : packs)
        if (pack) pack->releaseUnused();
}

// ---- Anchoring ----------------------------------------------------------------------------

Rect BasicView::getRect(const Rect& rect, TextAnchor anchor) {
    // A mirrored image arrives with a negative width, starting at its right edge. The size without
    // its sign makes the anchor shift it left like an unmirrored one.
    const float w = std::abs(rect.width);
    const float h = rect.height;
    Rect r = rect;
    // With a share of 0.5, a rect at x 100 and 40 wide moves to x 80, so that 100 is its middle.
    r.x -= w * engine::anchorShareX(anchor);
    r.y -= h * engine::anchorShareY(anchor);
    return r;
}

Rect BasicView::getRect(float x, float y, const Texture2D& texture, TextAnchor anchor) {
    // Without a texture there is no size to anchor, so a box of 100 by 100 at the given point
    // stands in. Callers thus still get an area, for a button for example.
    if (!texture) return {x, y, 100, 100};
    return getRect(
        Rect{x, y, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        anchor);
}

Vector2 BasicView::devicePivot(Vector2 designPoint) const {
    // Through the transform as it stands (scale, offsets and the transition's zoom); the GUI
    // adds the open groups' offset itself.
    return gui().matrix().apply(designPoint);
}

void BasicView::drawPart(const Rect& rect, const Texture2D& tex, const Rect& coords, float angle) {
    engine::Gui& g = gui();
    // Unturned parts, the usual case for sheet cells, skip the matrix work.
    if (angle == 0.0f) {
        g.drawTextureWithTexCoords(rect, tex, coords);
        return;
    }
    // The turn is applied to the GUI's current matrix, so the old one must be put back or
    // everything drawn afterwards would be turned too. The pivot is the middle of the rect,
    // converted by devicePivot while the matrix is still unturned.
    const engine::GuiMatrix saved = g.matrix();
    g.rotateAroundPivot(angle, devicePivot({rect.x + rect.width / 2, rect.y + rect.height / 2}));
    g.drawTextureWithTexCoords(rect, tex, coords);
    g.setMatrix(saved);
}

// ---- Plain --------------------------------------------------------------------------------

Rect BasicView::drawImage(const Rect& rect, const Texture2D& tex) {
    // The rect is returned even when there is nothing to draw, so a caller's layout does not
    // depend on the image being there.
    if (tex) gui().drawTexture(rect, tex);
    return rect;
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src, TextAnchor anchor) {
    const Texture2D tex = resolve(src);
    return drawImage(getRect(x, y, tex, anchor), tex);
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src) {
    return drawImage(x, y, src, TextAnchor::UpperLeft);
}

Rect BasicView::drawImage(Vector2 pos, const ImageSource& src, TextAnchor anchor) {
    return drawImage(pos.x, pos.y, src, anchor);
}

Rect BasicView::drawImage(Vector2 pos, const ImageSource& src) {
    return drawImage(pos.x, pos.y, src, TextAnchor::UpperLeft);
}

// ---- Mirrored -----------------------------------------------------------------------------

Rect BasicView::drawMirrorImage(float x, float y, const ImageSource& src, float scale,
                                TextAnchor anchor, Color color) {
    const Texture2D tex = resolve(src);
    if (!tex) return {x, y, 100, 100};
    const float w = static_cast<float>(tex->width()) * scale;
    const float h = static_cast<float>(tex->height()) * scale;
    // The negative width flips the image, so the rect starts at its right edge. For x 100, w 40
    // and a horizontal share of 0.5 it starts at 140, is moved to 120 and spans back to 80.
    const Rect r = getRect(Rect{x + w, y, -w, h}, anchor);
    engine::Gui& g = gui();
    // The tint belongs to the whole GUI, so the caller's colour is saved and put back after the
    // draw.
    const Color saved = g.color();
    g.setColor(color);
    g.drawTexture(r, tex);
    g.setColor(saved);
    // Turns the flipped rect back into an ordinary one with a positive width: in the example
    // above, x 80 and width 40.
    return {r.x - w, r.y, w, h};
}

Rect BasicView::drawMirrorImage(float x, float y, const ImageSource& src, float scale,
                                TextAnchor anchor) {
    return drawMirrorImage(x, y, src, scale, anchor, Color::white());
}

Rect BasicView::drawMirrorImage(float x, float y, const ImageSource& src, TextAnchor anchor) {
    return drawMirrorImage(x, y, src, 1, anchor, Color::white());
}

Rect BasicView::drawMirrorImage(float x, float y, const ImageSource& src) {
    return drawMirrorImage(x, y, src, 1, TextAnchor::UpperLeft, Color::white());
}

// ---- Rotated, scaled and sheet cells ------------------------------------------------------

Rect BasicView::drawImage(Vector2 pos, const Texture2D& tex, float angle, Vector2 scale,
                          Vector2 center) {
    if (!tex) return {pos.x, pos.y, 100, 100};
    // pos is the upper left corner before the turn, and the returned rect is this unturned one,
    // not the area the turned image covers.
    const Rect r{pos.x, pos.y, scale.x * static_cast<float>(tex->width()),
                 scale.y * static_cast<float>(tex->height())};
    engine::Gui& g = gui();
    const engine::GuiMatrix saved = g.matrix();
    // center is given in unscaled image pixels from the upper left corner. With pos.x 10, scale.x
    // 2 and center.x 16 the pivot lies at x 42.
    g.rotateAroundPivot(angle,
                        devicePivot({pos.x + scale.x * center.x, pos.y + scale.y * center.y}));
    g.drawTexture(r, tex);
    g.setMatrix(saved);
    return r;
}

Rect BasicView::drawRotatedImage(float x, float y, const ImageSource& src, float angle) {
    const Texture2D tex = resolve(src);
    if (!tex) return {x, y, 100, 100};
    // The halves are whole pixels: an image 33 wide turns around 16, not 16.5.
    const Vector2 center{static_cast<float>(tex->width() / 2),
                         static_cast<float>(tex->height() / 2)};
    return drawImage(Vector2{x, y}, tex, angle, Vector2{1, 1}, center);
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src, float angle, float scale) {
    // A sheet of one column and one row makes the whole image the only cell, so plain scaled
    // images share the sheet code and turn around their middle.
    return drawFrameImage({x, y}, src, 0, {1, 1}, angle, {scale, scale}, TextAnchor::UpperLeft);
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src, float angle, float scale,
                          TextAnchor anchor) {
    return drawFrameImage({x, y}, src, 0, {1, 1}, angle, {scale, scale}, anchor);
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src, float angle, float scale,
                          Color color) {
    return drawImage(x, y, src, angle, scale, TextAnchor::UpperLeft, color);
}

Rect BasicView::drawImage(float x, float y, const ImageSource& src, float angle, float scale,
                          TextAnchor anchor, Color color) {
    // Same one-cell sheet, drawn through the tinting variant.
    return drawTintFrameImage(x, y, src, 0, 1, 1, angle, scale, anchor, color);
}

Rect BasicView::drawFrameImage(Vector2 pos, const ImageSource& src, int frame, Vector2 frameNum,
                               float angle, Vector2 scale, TextAnchor align) {
    const Texture2D tex = resolve(src);
    if (!tex) return {pos.x, pos.y, 100, 100};
    const float c = frameNum.x;
    const float r = frameNum.y;
    const int columns = static_cast<int>(c);
    const int rows = static_cast<int>(r);
    // Guards the division and the remainder by columns below. The counts are cut to whole numbers
    // first, so 0.5 is refused as well.
    if (columns <= 0 || rows <= 0) return {pos.x, pos.y, 0, 0};  // no sheet to cut
    // The size is that of one cell, not of the sheet: 256 by 128 cut into 4 columns and 2 rows
    // gives 64 by 64 before scaling.
    const Rect rect = getRect(Rect{pos.x, pos.y, scale.x * static_cast<float>(tex->width()) / c,
                                   scale.y * static_cast<float>(tex->height()) / r},
                              align);
    // Frames count from 0, left to right and then down, and are expected to stay below columns
    // times rows. Frame 5 of a 4 by 2 sheet is row 1, column 1.
    const int row = frame / columns;
    const int column = frame % columns;
    // Texture coordinates count up from the bottom while rows count down from the top, hence the
    // reversal. In a 4 by 2 sheet frame 0 starts at v 0.5, and frame 5 at u 0.25, v 0.
    const Rect coords{static_cast<float>(column) / c, static_cast<float>(rows - 1 - row) / r, 1 / c,
                      1 / r};
    drawPart(rect, tex, coords, angle);
    return rect;
}

Rect BasicView::drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                               float y_num) {
    return drawFrameImage({x, y}, src, frame, {x_num, y_num}, 0, {1, 1}, TextAnchor::UpperLeft);
}

Rect BasicView::drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                               float y_num, TextAnchor anchor) {
    return drawFrameImage({x, y}, src, frame, {x_num, y_num}, 0, {1, 1}, anchor);
}

Rect BasicView::drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                               float y_num, float angle, float scale) {
    // This overload places the cell by its middle, unlike the shorter ones without an anchor,
    // which use the upper left corner.
    return drawFrameImage({x, y}, src, frame, {x_num, y_num}, angle, {scale, scale},
                          TextAnchor::MiddleCenter);
}

Rect BasicView::drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                                   float y_num, float angle, float scale, Color color) {
    // Even with an angle and a scale, the tinted form without an anchor is placed by its upper
    // left corner, unlike its untinted counterpart.
    return drawTintFrameImage(x, y, src, frame, x_num, y_num, angle, scale, TextAnchor::UpperLeft,
                              color);
}

Rect BasicView::drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                                   float y_num, float angle, float scale, TextAnchor anchor,
                                   Color color) {
    engine::Gui& g = gui();
    // The other tinted frame overloads end up here, so this one save and restore keeps the tint
    // from leaking into later drawing, even if no image was found.
    const Color saved = g.color();
    g.setColor(color);
    const Rect r =
        drawFrameImage({x, y}, src, frame, {x_num, y_num}, angle, {scale, scale}, anchor);
    g.setColor(saved);
    return r;
}

Rect BasicView::drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                                   float y_num, Color color) {
    return drawTintFrameImage(x, y, src, frame, x_num, y_num, 0, 1, TextAnchor::UpperLeft, color);
}

Rect BasicView::drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                                   float y_num) {
    // With no colour given, the cell takes the same tint as a pressed button.
    return drawTintFrameImage(x, y, src, frame, x_num, y_num, 0, 1, TextAnchor::UpperLeft,
                              buttonHighLightColor);
}

// ---- Tinted and atlas parts ---------------------------------------------------------------

Rect BasicView::drawTintImage(float x, float y, const ImageSource& src, TextAnchor anchor,
                              Color color) {
    engine::Gui& g = gui();
    const Color saved = g.color();
    g.setColor(color);
    // The rect comes from the plain drawing call, so tinting changes neither the place nor the
    // size.
    const Rect r = drawImage(x, y, src, anchor);
    g.setColor(saved);
    return r;
}

Rect BasicView::drawTintImage(float x, float y, const ImageSource& src, Color color) {
    return drawTintImage(x, y, src, TextAnchor::UpperLeft, color);
}

Rect BasicView::drawRectImage(float x, float y, const Texture2D& tex, const Rect& coords,
                              Vector2 size, float angle, float scale, TextAnchor align,
                              Color color) {
    // The size comes from the caller, because the texture is usually larger than the part being
    // drawn. The rect is worked out before the texture check, so it is valid without an image too.
    const Rect r = getRect(Rect{x, y, size.x * scale, size.y * scale}, align);
    if (!tex) return r;
    engine::Gui& g = gui();
    const Color saved = g.color();
    g.setColor(color);
    drawPart(r, tex, coords, angle);
    g.setColor(saved);
    return r;
}

Rect BasicView::drawRectImage(float x, float y, const Texture2D& tex, const Rect& coords,
                              Vector2 size, float angle, float scale, TextAnchor align) {
    return drawRectImage(x, y, tex, coords, size, angle, scale, align, Color::white());
}

namespace {

// The element's part of its atlas texture, v counting up from the bottom; none without a
// texture (headless, tables only) or with an empty one.
std::optional<Rect> atlasCoords(const engine::Atlas& atlas, const engine::AtlasElement& e) {
    if (!atlas.texture()) return std::nullopt;
    const auto tw = static_cast<float>(atlas.textureWidth());
    const auto th = static_cast<float>(atlas.textureHeight());
    // The sizes are divisors below, so an empty texture has to stop here.
    if (tw <= 0 || th <= 0) return std::nullopt;
    // The element's y counts down from the top, so v is taken from its lower edge. In a texture of
    // 200 by 100, an element at 50, 10 with size 40 by 20 gives u 0.25, v 0.7, width 0.2 and
    // height 0.2.
    return Rect{static_cast<float>(e.x) / tw, (th - static_cast<float>(e.y + e.h)) / th,
                static_cast<float>(e.w) / tw, static_cast<float>(e.h) / th};
}

}  // namespace

bool BasicView::drawAtlasElement(const std::shared_ptr<const engine::Atlas>& atlas,
                                 std::string_view element, float x, float y, TextAnchor anchor,
                                 Color tint, Rect* drawn) {
    // A null atlas and an unknown element end the same way: false, with drawn left untouched.
    const engine::AtlasElement* e = atlas ? atlas->find(element) : nullptr;
    if (e == nullptr) return false;
    // This is the size of the part as packed, so the anchor applies to the trimmed part;
    // drawAtlasPicture anchors the untrimmed picture instead.
    const Vector2 size{static_cast<float>(e->w), static_cast<float>(e->h)};
    if (drawn != nullptr) *drawn = getRect(Rect{x, y, size.x, size.y}, anchor);
    if (const auto coords = atlasCoords(*atlas, *e))
        drawRectImage(x, y, atlas->texture(), *coords, size, 0, 1, anchor, tint);
    // True says that the element exists, not that it was painted: without a texture the rect is
    // still reported.
    return true;
}

bool BasicView::drawAtlasPicture(const std::shared_ptr<const engine::Atlas>& atlas,
                                 std::string_view element, float x, float y, TextAnchor anchor,
                                 float scale, Color tint, Rect* drawn) {
    const engine::AtlasElement* e = atlas ? atlas->find(element) : nullptr;
    if (e == nullptr) return false;
    // Anchors the picture at its full size, trimmed margins included, so pictures of equal full
    // size line up however much was cut from each.
    const Rect whole = getRect(
        Rect{x, y, static_cast<float>(e->width) * scale, static_cast<float>(e->height) * scale},
        anchor);
    // Reports the full picture, not just the part that gets painted.
    if (drawn != nullptr) *drawn = whole;
    // The packed part goes back to its place inside the full picture, with the trim scaled too. A
    // picture 100 wide at x 200, scale 0.5 and a share of 0.5 starts at 175; a trimX of 20 puts
    // the part at 185. The anchor is already used up in whole, hence UpperLeft.
    if (const auto coords = atlasCoords(*atlas, *e))
        drawRectImage(whole.x + static_cast<float>(e->trimX) * scale,
                      whole.y + static_cast<float>(e->trimY) * scale, atlas->texture(), *coords,
                      Vector2{static_cast<float>(e->w), static_cast<float>(e->h)}, 0, scale,
                      TextAnchor::UpperLeft, tint);
    return true;
}

}  // namespace game
