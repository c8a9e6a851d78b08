/*
 * Looks things up in the record of the last GUI pass. The find functions scan it in its own order
 * and return a pointer into it, so a result is good only while that record stays unchanged.
 */
#include "Drawn.h"

#include "engine/gui/Gui.h"

namespace test {
namespace {

bool nameMatches(std::string_view texture, std::string_view name) {
    if (texture.empty() || name.empty()) return false;
    if (texture == name) return true;
    const std::size_t slash = texture.rfind('/');
    const std::string_view leaf =
        slash == std::string_view::npos ? texture : texture.substr(slash + 1);
    if (leaf == name) return true;
    const std::size_t dot = leaf.rfind('.');
    return dot != std::string_view::npos && dot > 0 && leaf.substr(0, dot) == name;
}

}  // namespace

const engine::GuiRecord& drawn(engine::Runtime& rt) {
    // Static, so that the reference returned without a GUI stays valid.
    static const engine::GuiRecord empty;
    const engine::Gui* gui = engine::Gui::find(rt);
    return gui != nullptr ? gui->record() : empty;
}

const engine::DrawnLabel* findLabel(const engine::GuiRecord& r, std::string_view text) {
    for (const auto& l : r.labels)
        if (l.text == text) return &l;
    return nullptr;
}

const engine::DrawnLabel* findLabelContaining(const engine::GuiRecord& r, std::string_view part) {
    for (const auto& l : r.labels)
        if (l.text.find(part) != std::string::npos) return &l;
    return nullptr;
}

const engine::DrawnImage* findImage(const engine::GuiRecord& r, std::string_view name) {
    for (const auto& im : r.images)
        if (nameMatches(im.texture, name)) return &im;
    return nullptr;
}

// An empty `what` must find nothing; unchecked, it would match the first control without an id or
// label. Hidden controls count here, unlike in findButtonByImage.
const engine::DrawnButton* findButton(const engine::GuiRecord& r, std::string_view what) {
    for (const auto& b : r.buttons)
        if ((!what.empty() && (b.id == what || b.label == what)) || nameMatches(b.texture, what))
            return &b;
    return nullptr;
}

const engine::DrawnButton* findButtonByImage(const engine::GuiRecord& r,
                                             std::string_view imageName) {
    for (const auto& b : r.buttons)
        if (b.visible && nameMatches(b.texture, imageName)) return &b;
    return nullptr;
}

}  // namespace test
