#include "game/shell/SystemMsgView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/Game.h"
#include "game/shell/RootViewController.h"

namespace game {

SystemMsgView* SystemMsgView::_SystemMsgView = nullptr;

namespace {

const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("shell.SystemMsgView",
                                         [] { SystemMsgView::_SystemMsgView = nullptr; });
    return true;
}();

// The receivers a callback word may name: the class whose live instance receives the call,
// and the delay. "this" (the box) is handled apart. Nothing outside this table is called.
struct TargetWord {
    std::string_view word;
    std::string_view className;
    double delay;
};
constexpr TargetWord kTargetWords[] = {
    {"imgBG", "BackGroundView", 0},  // the board view, ViewPlay.imgBG
    {"ViewPlay", "ViewPlay", 0},     // the play controller
    {"MenuView", "MenuView", 0},     // the main menu
    {"Globals", "Globals", 0.5},     // the online component
    {"RootViewController", "RootViewController", 0},
};

// The entry of a callback word, or null for a word outside the table.
const TargetWord* targetWord(std::string_view word) {
    for (const TargetWord& t : kTargetWords)
        if (t.word == word) return &t;
    return nullptr;
}

void warn(const std::string& text) {
    engine::logWarning("SystemMsgView: " + text);
}

// A callback text that names nothing the box can call: a fault of the code that opened it.
void broken(const std::string& text) {
    engine::contractViolation("SystemMsgView: " + text);
}

// Schedules op on the receiver when its operation table has it; a contract violation
// otherwise.
void schedule(engine::Behaviour& receiver, std::string_view word, const std::string& op,
              double delay) {
    if (op.empty() || receiver.ops().find(op) == nullptr) {
        broken("no operation \"" + op + "\" on " + std::string(word));
        return;
    }
    receiver.callLater(op, delay);
}

// A whole number text or a decimal one, read the same in every locale; nullopt when it is
// not one.
std::optional<float> parseFloat(std::string_view text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void warnWrongKind(std::string_view key) {
    warn("board key \"" + std::string(key) + "\" has a value of the wrong kind");
}

// Hands the board value under `key` to `use` when it is a T; a value of another kind is
// logged, a missing one changes nothing.
template <class T, class Use>
void withValue(const MsgTable& table, std::string_view key, const Use& use) {
    if (!table.has(key)) return;
    if (const T* v = table.get<T>(key))
        use(*v);
    else
        warnWrongKind(key);
}

template <class T>
void storeValue(const MsgTable& table, std::string_view key, T& into) {
    withValue<T>(table, key, [&into](const T& v) { into = v; });
}

// A number is stored as its text.
void storeNumber(const MsgTable& table, std::string_view key, float& into) {
    withValue<std::string>(table, key, [&](const std::string& text) {
        if (const std::optional<float> v = parseFloat(text))
            into = *v;
        else
            warnWrongKind(key);
    });
}

// One part of a position text: its letter (the given default unless it starts with
// "arc_") and its offset (0 when empty or unreadable).
std::pair<char, float> readPart(std::string_view part, char defaultLetter) {
    char letter = defaultLetter;
    if (part.substr(0, 4) == "arc_") {
        letter = part.size() > 4 ? part[4] : '\0';
        part = part.size() > 5 ? part.substr(5) : std::string_view{};
    }
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    const float offset = parseFloat(part).value_or(0.0f);
    return {letter, offset};
}

}  // namespace

// What timed calls and callback texts with the word "this" may call on the box.
ENGINE_OPS(SystemMsgView) {
    ops.add("close", &SystemMsgView::close);
    ops.add("conticlose", &SystemMsgView::conticlose);
    ops.addFn("deleteSelf",
              [](SystemMsgView&, const std::string&) { SystemMsgView::deleteSelf(); });
}

const MsgValue* MsgTable::find(std::string_view key) const {
    const auto it = items_.find(key);
    return it != items_.end() ? &it->second : nullptr;
}

// ---- Opening --------------------------------------------------------------------------------

void SystemMsgView::create() {
    create("", {}, {}, {}, {}, true);
}

void SystemMsgView::create(const std::string& msg, bool isIndicator) {
    create(msg, {}, {}, {}, {}, isIndicator);
}

void SystemMsgView::create(const std::string& msg, std::vector<std::string> images,
                           std::vector<std::string> callbacks) {
    create(msg, std::move(images), std::move(callbacks), {}, {}, false);
}

void SystemMsgView::create(const std::string& msg, std::vector<std::string> images,
                           std::vector<std::string> callbacks, bool isIndicator) {
    create(msg, std::move(images), std::move(callbacks), {}, {}, isIndicator);
}

void SystemMsgView::create(const std::string& msg, std::vector<std::string> images,
                           std::vector<std::string> callbacks, std::vector<MsgTable> btninfo,
                           MsgTable board, bool isIndicator) {
    if (_SystemMsgView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) {
            warn("no play object to open on: " + msg);
            return;
        }
        play->addComponent<SystemMsgView>();
        if (_SystemMsgView == nullptr) return;
    }
    _SystemMsgView->expireView(msg, std::move(images), std::move(callbacks), std::move(btninfo),
                               std::move(board), isIndicator);
}

void SystemMsgView::expireView(const std::string& msg, std::vector<std::string> images,
                               std::vector<std::string> callbacks, std::vector<MsgTable> btninfo,
                               MsgTable board, bool isIndicator) {
    message = msg;
    btnimage = std::move(images);
    callback = std::move(callbacks);
    btnInfo = std::move(btninfo);
    boardinfo = std::move(board);
    indicator = isIndicator;
    resetFields();
    applyBoardInfo();
    setEnabled(true);  // a closed box enters; an open one just draws the new content
}

void SystemMsgView::resetFields() {
    boardname = "00_loading1";
    boardfolder.clear();
    boardanchor = TextAnchor::MiddleCenter;
    boardpoint = {480, 320};
    boardsize = {0, 0};
    boardalpha = 1;
    font = 26;
    textRect = {1, 1, 1, 1};
    textanchor = TextAnchor::MiddleCenter;
    textColor = Color::white();
    subviewInfo.clear();
    // backgroundSrc is not reset: a "board" key leaves the dim backdrop on for good.
}

void SystemMsgView::applyBoardInfo() {
    const MsgTable& t = boardinfo;
    // In the table's order, so the sound plays after the board is set up.
    withValue<std::string>(t, "board", [this](const std::string& v) {
        boardname = v;
        backgroundSrc = "00";  // the dim backdrop, kept for every later opening
    });
    withValue<std::string>(
        t, "anchor", [this](const std::string& v) { boardanchor = Game::toTextAnchor_from(v); });
    storeValue(t, "point", boardpoint);
    storeValue(t, "size", boardsize);
    storeNumber(t, "alpha", boardalpha);
    storeValue(t, "folder", boardfolder);
    storeNumber(t, "font", font);
    storeValue(t, "fontRect", textRect);
    withValue<std::string>(
        t, "textAnchor", [this](const std::string& v) { textanchor = Game::toTextAnchor_from(v); });
    storeValue(t, "textColor", textColor);
    withValue<std::string>(t, "sound", [this](const std::string& v) { playOpeningSound(v); });
    storeValue(t, "subview", subviewInfo);
}

// Through the root controller, which applies the settings' sound switch; before it exists
// (early boot, tests) the box plays it itself.
void SystemMsgView::playOpeningSound(const std::string& name) {
    const std::string* folderName = boardinfo.get<std::string>("sound_folder");
    if (RootViewController* root = RootViewController::shareDelegate) {
        if (folderName != nullptr)
            root->playSound(name, *folderName);
        else
            root->playSound(name);
    } else if (folderName != nullptr) {
        playSound(name, *folderName);
    } else {
        playSound(name);
    }
}

void SystemMsgView::onAwake() {
    _SystemMsgView = this;
    defaultTransition = Transition::None;
}

void SystemMsgView::OnDestroy() {
    if (_SystemMsgView == this) _SystemMsgView = nullptr;
    BasicView::OnDestroy();
}

// ---- Closing and receivers ------------------------------------------------------------------

void SystemMsgView::deleteSelf() {
    if (_SystemMsgView != nullptr) _SystemMsgView->close();
}

void SystemMsgView::close() {
    if (enabled()) exitViewWithAnimation(Transition::None);
}

void SystemMsgView::conticlose() {
    // By class name, like every receiver of the box (a test stands in its own controller).
    if (engine::Behaviour* root = runtime().scene().findLive("RootViewController");
        root != nullptr && root->ops().find("contiPause") != nullptr) {
        root->callNow("contiPause");
    } else {
        warn("no root controller to resume the paused target");
    }
    close();
}

void SystemMsgView::doTargetSel(const std::string& targetname, const std::string& sel) {
    std::string_view word = targetname;
    if (word == "ViewPlay.imgBG") word = "imgBG";
    if (word == "ViewPlay.delegates") word = "ViewPlay";
    if (word == "this") {
        if (_SystemMsgView != nullptr) schedule(*_SystemMsgView, word, sel, 0);
        return;
    }
    const TargetWord* t = targetWord(word);
    if (t == nullptr) {
        broken("unknown target \"" + targetname + "\"");
        return;
    }
    engine::Runtime* rt = engine::Runtime::current();
    if (engine::Behaviour* receiver = rt != nullptr ? rt->scene().findLive(t->className) : nullptr)
        schedule(*receiver, word, sel, t->delay);
    else
        warn("no " + std::string(t->className) + " for \"" + sel + "\"");
}

void SystemMsgView::runCallback(const std::string& text) {
    const std::size_t first = text.find('.');
    if (first == std::string::npos) {
        broken("callback \"" + text + "\" names no operation");
        return;
    }
    const std::string word = text.substr(0, first);
    const std::string op = text.substr(text.rfind('.') + 1);  // middle parts skipped
    if (word == "this") {
        schedule(*this, word, op, 0);  // runs on the next frame, on the closed box
        return;
    }
    const TargetWord* t = targetWord(word);
    if (t == nullptr) {
        broken("unknown target in callback \"" + text + "\"");
        return;
    }
    if (engine::Behaviour* receiver = runtime().scene().findLive(t->className))
        schedule(*receiver, word, op, t->delay);
    else
        warn("no " + std::string(t->className) + " for callback \"" + text + "\"");
}

void SystemMsgView::pressButton(std::size_t i) {
    const MsgTable* t = i < btnInfo.size() ? &btnInfo[i] : nullptr;
    const MsgTarget* target = t != nullptr ? t->get<MsgTarget>("target") : nullptr;
    if (target != nullptr && target->behaviour.wasSet()) {
        const std::string* sel = t->get<std::string>("sel");
        engine::Behaviour* receiver = target->behaviour.get();
        if (receiver == nullptr || receiver->destroyRequested())
            engine::logWarning("SystemMsgView: the button's target is gone");
        else
            schedule(*receiver, receiver->className(), sel != nullptr ? *sel : "", 0);
    } else if (i < callback.size() && !callback[i].empty()) {
        runCallback(callback[i]);
    }
    close();
}

// ---- Position texts -------------------------------------------------------------------------

Vector2 SystemMsgView::parsePoint(std::string_view text, float w, float h) {
    std::string compact;
    compact.reserve(std::min<std::size_t>(text.size(), 256));
    for (const char c : text.substr(0, 256)) {  // a position text is short; the rest is noise
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact.push_back(c);
    }
    const std::size_t comma = compact.find(',');
    const std::string_view all = compact;
    const std::string_view xPart = all.substr(0, comma);
    std::string_view yPart;
    if (comma != std::string::npos) {
        yPart = all.substr(comma + 1);
        yPart = yPart.substr(0, yPart.find(','));
    }
    const auto [hLetter, dx] = readPart(xPart, 'l');
    const auto [vLetter, dy] = readPart(yPart, 't');
    const std::string name{'a', 'r', 'c', '_', vLetter, hLetter};
    const CGPoint origin = (std::string_view("tcb").find(vLetter) != std::string_view::npos &&
                            std::string_view("lcr").find(hLetter) != std::string_view::npos &&
                            vLetter != '\0' && hLetter != '\0')
                               ? Game::arc_origin(name, w, h)
                               : CGPoint{};
    return {origin.x + dx, origin.y + dy};
}

}  // namespace game
