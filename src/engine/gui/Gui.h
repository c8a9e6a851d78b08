#pragma once
// The immediate-mode GUI: one pass per frame, in which every view draws and runs its
// controls by calling this class from its GUI hook. The pass emits a draw list that the
// backend translates, and a record of what was drawn for tests. docs/gui.md has the rules.
//
//   auto& gui = engine::Gui::attach(runtime);        // once: a runtime service with its hooks
//   // in a view's onGui():
//   gui.setMatrix(engine::GuiMatrix::scaleOffset(s, offx, offy));
//   gui.drawTexture({0, 0, 960, 640}, background);
//   if (gui.button({100, 100, 80, 40}, engine::GuiContent(okTexture))) ...
//
// Coordinates: the caller draws in GUI coordinates (y down), mapped to device pixels (y down)
// by the transform and moved by the open groups. Each view's pass starts with the identity
// transform, white tints, the default skin and no group.
//
// Hot control: on the frame of a press, the controls whose rectangle holds the press point
// (inside the visible clip of their groups) are candidates; the first one each view calls is
// its candidate, and at the end of the pass the candidate of the view with the smallest GUI
// depth becomes the hot control (on a tie, the view drawn last). Controls act from the next
// frame on: only the hot control reacts while the pointer is held, and on the release frame
// it reports a click when the release point is inside its rectangle.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/FontProvider.h"
#include "engine/gui/GuiMatrix.h"
#include "engine/gui/GuiRecord.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTypes.h"
#include "engine/gui/TextLayout.h"

namespace engine {

class Behaviour;

// What a styled control shows: a texture, a text, or both (the text over the texture).
struct GuiContent {
    GuiContent() = default;
    GuiContent(TexturePtr tex) : texture(std::move(tex)) {}     // NOLINT: a texture is content
    GuiContent(std::string_view t) : text(t) {}                 // NOLINT: so is a text
    GuiContent(const char* t) : text(t != nullptr ? t : "") {}  // NOLINT
    GuiContent(TexturePtr tex, std::string_view t) : texture(std::move(tex)), text(t) {}

    TexturePtr texture;
    std::string text;
};

class Gui {
public:
    Gui();
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // The runtime's GUI: made on the first call and kept as a service; opens a pass in the
    // BeginGui phase (screen size and input from rt.input()), closes it in EndGui, and wraps
    // each view's GUI hook in beginView/endView.
    static Gui& attach(Runtime& rt);
    static Gui* find(Runtime& rt) { return rt.services().find<Gui>(); }  // null when not attached

    // ---- The pass -------------------------------------------------------------------------
    void beginPass(int screenWidth, int screenHeight, const Input& input);  // clears the draw list
    void endPass();                         // resolves the press, ends a release
    void beginView(const Behaviour& view);  // id and depth from the behaviour
    void beginView(std::uint64_t viewId, int guiDepth);
    void endView();                               // closes groups left open (a contract error)
    int screenWidth() const { return screenW_; }  // device pixels of this pass
    int screenHeight() const { return screenH_; }
    std::uint64_t currentView() const { return view_.id; }

    const DrawList& drawList() const { return drawList_; }  // this pass's, until the next
    const GuiRecord& record() const { return record_; }
    void setRecording(bool on) { recording_ = on; }  // the record is on by default
    // Off in runs that show nothing (the simulator): with the record off too, the pass
    // lays out no text and lists no drawing; controls still take input as drawn.
    void setDrawing(bool on) { drawing_ = on; }

    // ---- Resources ------------------------------------------------------------------------
    void setFontProvider(std::shared_ptr<const FontProvider> fonts);  // null: fixed metrics
    const FontProvider& fonts() const { return *fonts_; }
    // The skin each view starts with (null: the built-in one), and the current view's skin
    // for the rest of its pass (null: the default).
    void setDefaultSkin(std::shared_ptr<const GuiSkin> skin);
    void setSkin(std::shared_ptr<const GuiSkin> skin);
    const GuiSkin& skin() const { return *skin_; }

    // ---- Transform and tints (per view; save by reading, restore by setting) ----------------
    const GuiMatrix& matrix() const { return matrix_; }
    void setMatrix(const GuiMatrix& m) { matrix_ = m; }
    // Scale s, then translate by (s * offx, s * offy).
    void setScaleOffset(float s, float offx, float offy) {
        matrix_ = GuiMatrix::scaleOffset(s, offx, offy);
    }
    // Multiplies a scale about a pivot given in GUI coordinates (the pivot stays put).
    void scaleAroundPivot(GuiVec2 scale, GuiVec2 pivot);
    // Multiplies a turn (degrees, clockwise on screen) about a pivot in device pixels. The
    // pivot is measured as if no group were open: the open groups' offset is added to it.
    void rotateAroundPivot(float degrees, GuiVec2 pivotDevice);
    GuiColor color() const { return color_; }  // multiplies every draw
    void setColor(GuiColor c) { color_ = c; }
    GuiColor contentColor() const { return contentColor_; }  // also multiplies styled text and
    void setContentColor(GuiColor c) { contentColor_ = c; }  // content images, not backgrounds

    // ---- Drawing; each returns the rectangle it drew into --------------------------------
    // The texture into rect (a negative width mirrors it left to right, a negative height
    // upside down). A null texture draws nothing.
    GuiRect drawTexture(const GuiRect& rect, const TexturePtr& tex,
                        ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);
    // The part texCoords of the texture (0..1, v growing upward from the bottom) into rect.
    GuiRect drawTextureWithTexCoords(const GuiRect& rect, const TexturePtr& tex,
                                     const GuiRect& texCoords, bool alphaBlend = true);
    // A flat colour (times the GUI tint) over rect.
    GuiRect fillRect(const GuiRect& rect, GuiColor c);
    // Text in rect by a style (the skin's label style when none is given).
    GuiRect label(const GuiRect& rect, std::string_view text);
    GuiRect label(const GuiRect& rect, std::string_view text, const GuiStyle& style);
    // A style's look with content, not a control.
    GuiRect box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);

    // ---- Groups ---------------------------------------------------------------------------
    // Opens a group: what follows is placed relative to rect's corner and clipped to it (and
    // to the groups around it); controls outside the visible clip cannot take a press.
    void beginGroup(const GuiRect& rect);
    // The same, with a background drawn at its natural size at the group's corner.
    void beginGroup(const GuiRect& rect, const TexturePtr& background);
    void endGroup();
    std::size_t groupDepth() const { return groups_.size(); }

    // ---- Controls ---------------------------------------------------------------------------
    // A button with no look: true on the pass of a click.
    bool invisibleButton(const GuiRect& rect, const GuiId& id = {});
    // A button drawn with a style (the skin's button style when none is given).
    bool button(const GuiRect& rect, const GuiContent& content, const GuiId& id = {});
    bool button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                const GuiId& id = {});
    // True on every pass while it is the hot control and the pointer is held on it.
    bool repeatButton(const GuiRect& rect, const GuiContent& content, const GuiId& id = {});
    bool repeatButton(const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                      const GuiId& id = {});
    // A one-line text field holding at most maxLength UTF-16 units (< 0: no limit). A press on
    // it gives it the keyboard: typed text is appended, backspace removes the last character,
    // enter or a press elsewhere ends the editing. Returns the (edited) text.
    std::string textField(const GuiRect& rect, std::string_view text, int maxLength,
                          const GuiId& id = {});
    std::string textField(const GuiRect& rect, std::string_view text, int maxLength,
                          const GuiStyle& style, const GuiId& id = {});
    // The same, showing mask once per UTF-16 unit of the text.
    std::string passwordField(const GuiRect& rect, std::string_view text, char32_t mask,
                              int maxLength, const GuiId& id = {});
    std::string passwordField(const GuiRect& rect, std::string_view text, char32_t mask,
                              int maxLength, const GuiStyle& style, const GuiId& id = {});
    // A horizontal slider: the track style's background over rect and the thumb style's in
    // the thumb (fixedWidth wide, fixedHeight high or rect's height, centred on the track).
    // Dragging moves the thumb (a press beside it brings the thumb's centre there); the value
    // is min + (max - min) * (thumb x - rect x) / (rect width - thumb width). Returns value
    // unchanged while the slider is not dragged.
    float horizontalSlider(const GuiRect& rect, float value, float min, float max,
                           const GuiId& id = {});
    float horizontalSlider(const GuiRect& rect, float value, float min, float max,
                           const GuiStyle& track, const GuiStyle& thumb, const GuiId& id = {});

    // ---- Input ----------------------------------------------------------------------------
    // Uses up the current touch for the controls after this point, in the order in which
    // views have claim on it (this view's later controls and views of a larger depth). On
    // the press frame it takes the press as a control would: when it wins, no control is hot.
    // On a later frame it drops the hot control, unless that one is in a view of a smaller
    // depth. A dropped touch reaches no control until the next press.
    void useTouch();
    bool touchUsed() const { return touchUsed_; }
    bool wantsTextInput() const { return focus_.has_value(); }  // a field has the keyboard
    // Device pixels (y down) <-> the caller's GUI coordinates (the groups' offset included).
    GuiVec2 toDevice(GuiVec2 local) const;
    std::optional<GuiVec2> toLocal(GuiVec2 device) const;  // nothing for a singular transform
    std::optional<GuiVec2> pointerLocal() const { return toLocal(pointer_); }
    GuiVec2 pointerDevice() const { return pointer_; }  // y down

private:
    struct ControlKey {
        std::uint64_t view = 0;
        std::uint64_t key = 0;
        friend bool operator==(const ControlKey&, const ControlKey&) = default;
    };
    enum class CandidateKind { Control, Slider, Field, Blocker };
    struct Candidate {
        ControlKey key;
        int depth = 0;
        std::uint32_t viewSeq = 0;
        CandidateKind kind = CandidateKind::Control;
        float grab = 0;  // slider: the press's distance from the thumb's left edge
    };
    struct ViewState {
        std::uint64_t id = 0;
        int depth = 0;
        std::uint32_t seq = 0;      // order of the views in this pass
        std::uint64_t calls = 0;    // controls called so far
        bool hasCandidate = false;  // this view already named its press candidate
    };
    struct Group {
        GuiVec2 origin;  // absolute offset of the group's contents, GUI units
        bool clipped = false;
        GuiIRect clip;  // device pixels, intersected with the groups around it
    };
    struct Interaction {  // what a control learns about the touch in this pass
        ControlKey key;
        bool hot = false;              // it holds the touch
        bool held = false;             // hot, and the pointer is down
        bool released = false;         // hot, and the pointer came up this frame
        bool inside = false;           // the pointer is inside the rectangle and the visible clip
        std::optional<GuiVec2> local;  // the pointer in the caller's coordinates
    };

    void resetViewState(std::uint64_t id, int depth);
    ControlKey nextKey(const GuiId& id);
    Interaction interact(const GuiRect& rect, const GuiId& id, CandidateKind kind, float grab = 0);
    bool pointInClip(GuiVec2 device) const;
    void recordButton(DrawnButton::Kind kind, const ControlKey& key, const GuiId& id,
                      const GuiRect& rect, const GuiContent& content, const GuiStyle* style);
    bool buttonImpl(const GuiRect& rect, const GuiContent& content, const GuiStyle* style,
                    const GuiId& id, bool repeat);
    std::string fieldImpl(const GuiRect& rect, std::string_view text, int maxLength,
                          const GuiStyle& style, const GuiId& id, std::optional<char32_t> mask);

    // Draw helpers (rectangles in the caller's coordinates).
    GuiRect deviceBounds(const GuiRect& local) const;
    void corners(const GuiRect& local, std::array<GuiVec2, 4>& out) const;
    void emitQuad(const GuiRect& local, const TexturePtr& tex, DrawUv uv, GuiColor color,
                  bool blend);
    void drawStyled(const GuiRect& rect, const GuiStyle& style, const TexturePtr* image,
                    std::string_view text, bool recordLabel, float textShift = 0);
    // The clip in force for a draw: the open group's, cut by `extra` when given.
    std::optional<GuiIRect> clipInForce(const std::optional<GuiIRect>& extra) const;
    GuiIRect toPixelRect(const GuiRect& device) const;

    Runtime* runtime_ = nullptr;
    Runtime::HookId beginHook_ = 0;
    Runtime::HookId endHook_ = 0;

    std::shared_ptr<const FontProvider> fonts_;
    std::shared_ptr<const GuiSkin> defaultSkin_;
    std::shared_ptr<const GuiSkin> skin_;

    // Pass state.
    int screenW_ = 0;
    int screenH_ = 0;
    std::uint32_t viewSeq_ = 0;
    DrawList drawList_;
    GuiRecord record_;
    bool recording_ = true;
    bool drawing_ = true;
    TextLayout layout_;                  // scratch
    std::optional<GuiIRect> styleClip_;  // a Clip style's rectangle while it draws

    // View state.
    ViewState view_;
    GuiMatrix matrix_;
    GuiColor color_;
    GuiColor contentColor_;
    std::vector<Group> groups_;

    // Touch.
    GuiVec2 pointer_;  // device pixels, y down
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool held_ = false;
    bool touchUsed_ = false;
    std::vector<Candidate> candidates_;
    std::optional<ControlKey> hot_;
    float hotGrab_ = 0;
    int hotDepth_ = 0;
    std::optional<ControlKey> focus_;  // the text field with the keyboard
    std::string typed_;
    bool backspace_ = false;
    bool enter_ = false;
};

}  // namespace engine
