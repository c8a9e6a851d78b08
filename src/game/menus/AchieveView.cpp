/*
 * Reads, changes and writes achievement progress as one text per track, and draws the announcement
 * of finished stages. Changes take the same path: stagesOf turns the stored text into stages, the
 * last stage is edited or a new one appended, and store writes the whole text back, so no stage is
 * cached between calls. getAchievementItems turns the current stages into display texts, and
 * chechAchievementFinished filters those into the shared clearItems, which drawView works off from
 * the front. Fill clearItems before opening the view, because create does not do it.
 */
#include "game/menus/AchieveView.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/TextTable.h"
#include "game/shell/RootViewController.h"

namespace game {

AchieveView* AchieveView::_staticView = nullptr;
std::vector<AchieveView::Items> AchieveView::clearItems;
std::vector<std::string> AchieveView::achieveStrings;

// The position in this array is the track id, and the types, targets and rewards tables use the
// same order. The names are the keys in the sealed store, so renaming one leaves progress saved
// under the old key unread.
const std::array<const char*, AchieveView::kTracks> AchieveView::achieveTitles{
    "achieveCompleteMap", "achievePlayed", "achieveWinning", "achieveUnlock"};
// The type decides which count a new stage starts with in nextAchievement: ACH_INDEPENDENT starts
// at 0, ACH_SUM carries the count on.
const std::array<int, AchieveView::kTracks> AchieveView::achieveTypes{ACH_INDEPENDENT, ACH_SUM,
                                                                      ACH_SUM, ACH_SUM};

namespace {
// The constant exists so that its initializer runs at program start and registers the function
// that empties the shared statics.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.AchieveView", [] {
        AchieveView::_staticView = nullptr;
        AchieveView::clearItems.clear();
        AchieveView::achieveStrings.clear();
    });
    return true;
}();

// Entry i here and entry i of the same row in kRewards describe one stage, so both rows need equal
// lengths: parseRecord bounds its index by the targets and uses it on the rewards too. Changing a
// value makes saved records holding the old one fail the check and read as the first stage. The
// first row needs parentheses, since braces would give the two values 10 and 1 instead of ten
// ones.
const std::array<std::vector<long long>, AchieveView::kTracks> kTargets{{
    std::vector<long long>(10, 1),
    {10, 50, 100, 500, 1000, 10000},
    {5, 20, 50, 100, 500, 1000},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
}};
const std::array<std::vector<long long>, AchieveView::kTracks> kRewards{{
    std::vector<long long>(10, 250),
    {200, 1000, 3000, 10000, 200000, 500000},
    {100, 350, 1000, 3000, 10000, 50000},
    {500, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
}};
// Gives the table getters something to refer to for an unknown id. Callers that take the first
// element must check the id beforehand.
const std::vector<long long> kNone;

bool validTrack(int id) {
    return id >= 0 && id < AchieveView::kTracks;
}

// A whole number of 0 to kMaxCount, written in plain digits.
std::optional<long long> number(std::string_view text) {
    // Twelve digits fit a long long easily, so the length limit rules out overflow before the
    // range test.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use and still reports success, so "12x" is
    // refused only because the end is compared.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 ||
        v > AchieveView::kMaxCount)
        return std::nullopt;
    return v;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// result has at least one element. The parts point into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// "a/b" as two numbers.
bool pair(std::string_view text, long long& a, long long& b) {
    const std::vector<std::string_view> p = split(text, '/');
    if (p.size() != 2) return false;
    const auto x = number(p[0]);
    const auto y = number(p[1]);
    if (!x || !y) return false;
    a = *x;
    b = *y;
    return true;
}

// Needs a valid id, because front() on the empty table of an unknown track is undefined.
AchieveView::Stage firstStage(int id) {
    AchieveView::Stage s;
    s.reward = AchieveView::achieveRewards(id).front();
    s.target = AchieveView::achieveTargets(id).front();
    return s;
}

// Replaces the track's whole record, and does nothing when there is no sealed store. The id must
// be valid, as it indexes the titles directly.
void store(int id, const std::vector<AchieveView::Stage>& stages) {
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString(AchieveView::achieveTitles[static_cast<std::size_t>(id)],
                     AchieveView::formatRecord(stages));
}

// The spelling must stay exactly this, since parseRecord compares with these two words.
std::string boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

ENGINE_OPS(AchieveView) {}

// ---- The tables and the record text ----------------------------------------------------------

const std::vector<long long>& AchieveView::achieveTargets(int id) {
    return validTrack(id) ? kTargets[static_cast<std::size_t>(id)] : kNone;
}

const std::vector<long long>& AchieveView::achieveRewards(int id) {
    return validTrack(id) ? kRewards[static_cast<std::size_t>(id)] : kNone;
}

// For track 1, "200/200,10/10,True'0/1000,10/50,False" gives two stages: the first paid and
// announced, the second at 10 of 50 with 1000 to earn. One bad stage rejects the whole text, not
// just that stage.
std::optional<std::vector<AchieveView::Stage>> AchieveView::parseRecord(int id,
                                                                        const std::string& text) {
    if (!validTrack(id) || text.empty() || text.size() > kMaxRecordBytes) return std::nullopt;
    const std::vector<long long>& targets = achieveTargets(id);
    const std::vector<long long>& rewards = achieveRewards(id);
    const std::vector<std::string_view> parts = split(text, '\'');
    // Keeps rewards[i] and targets[i] in range in the loop below.
    if (parts.size() > targets.size()) return std::nullopt;
    std::vector<Stage> stages;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::vector<std::string_view> f = split(parts[i], ',');
        if (f.size() != 3) return std::nullopt;
        Stage s;
        if (!pair(f[0], s.earned, s.reward) || !pair(f[1], s.count, s.target)) return std::nullopt;
        if (f[2] == "True")
            s.announced = true;
        else if (f[2] != "False")
            return std::nullopt;
        if (s.reward != rewards[i] || s.target != targets[i]) return std::nullopt;
        // A reward is paid whole or not at all, so a part payment counts as damage.
        if (s.earned != 0 && s.earned != s.reward) return std::nullopt;
        stages.push_back(s);
    }
    return stages;
}

std::string AchieveView::formatRecord(const std::vector<Stage>& stages) {
    std::string out;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        if (i > 0) out += '\'';
        out += std::to_string(s.earned) + "/" + std::to_string(s.reward) + "," +
               std::to_string(s.count) + "/" + std::to_string(s.target) + "," +
               boolText(s.announced);
    }
    return out;
}

// A valid id gives at least one stage, which is why callers use back() without a test. An unknown
// id gives an empty list, so they check the id first or pass a known track. Reading a damaged
// record does not rewrite it.
std::vector<AchieveView::Stage> AchieveView::stagesOf(int id) {
    (void)kReset;
    if (!validTrack(id)) return {};
    engine::SealedStore* s = GameStores::sealed();
    const std::string key = achieveTitles[static_cast<std::size_t>(id)];
    if (s != nullptr && s->hasKey(key)) {
        if (auto stages = parseRecord(id, s->getString(key, ""))) return *stages;
        engine::logWarning("achievement record " + key + " is damaged: read as its first stage");
    }
    return {firstStage(id)};
}

// ---- The record operations -------------------------------------------------------------------

std::array<std::string, 5> AchieveView::getLastAchievement(int id) {
    const std::vector<Stage> stages = stagesOf(id);
    if (stages.empty()) return {};
    const Stage& s = stages.back();
    return {std::to_string(s.earned), std::to_string(s.reward), std::to_string(s.count),
            std::to_string(s.target), boolText(s.announced)};
}

std::string AchieveView::getDefaultAchievement(int id) {
    if (!validTrack(id)) return {};
    return formatRecord({firstStage(id)});
}

// Replaces only the current stage and keeps the earlier ones. The count is clamped, but earn,
// reward and target are written as given: values that differ from the track's tables make the next
// read fall back to the first stage. The text is returned even when there is no store to write to.
std::string AchieveView::recordAchievement(int id, long long earn, long long reward,
                                           long long count, long long target, bool announced) {
    if (!validTrack(id)) return {};
    std::vector<Stage> stages = stagesOf(id);
    stages.back() = Stage{earn, reward, std::clamp(count, 0LL, kMaxCount), target, announced};
    store(id, stages);
    return formatRecord(stages);
}

void AchieveView::increaseAchievement(int id) {
    if (!validTrack(id)) return;
    const Stage s = stagesOf(id).back();
    recordAchievement(id, s.earned, s.reward, s.count + 1, s.target, s.announced);
}

// Sets the count instead of adding to it. With a target of 10, times 10 finishes the stage, while
// times 11 changes nothing.
void AchieveView::doneAchievement(int id, long long times) {
    if (!validTrack(id)) return;
    const Stage s = stagesOf(id).back();
    if (s.target >= times) recordAchievement(id, s.earned, s.reward, times, s.target, s.announced);
}

// Making earned equal to reward is what marks the stage as paid, and getAchievementItems then no
// longer reports it as rewardable. It is marked announced as well, so it is not announced after
// the payment.
void AchieveView::doneGetRewardAchievement(int id) {
    if (!validTrack(id)) return;
    const Stage s = stagesOf(id).back();
    recordAchievement(id, s.reward, s.reward, s.count, s.target, true);
}

void AchieveView::nextAchievement(int id) {
    if (!validTrack(id)) return;
    engine::SealedStore* st = GameStores::sealed();
    const std::string key = achieveTitles[static_cast<std::size_t>(id)];
    // With no readable record there is no stage to move on from, so the first stage is written and
    // becomes the current one.
    if (st == nullptr || !st->hasKey(key) || !parseRecord(id, st->getString(key, ""))) {
        store(id, {firstStage(id)});
        return;
    }
    std::vector<Stage> stages = stagesOf(id);
    const std::size_t next = stages.size();
    if (next >= achieveTargets(id).size()) return;  // the end of the track
    const Stage& last = stages.back();
    Stage s;
    s.reward = achieveRewards(id)[next];
    s.target = achieveTargets(id)[next];
    switch (achieveTypes[static_cast<std::size_t>(id)]) {
        case ACH_INDEPENDENT:
            s.count = 0;
            break;
        case ACH_SUM:
            // The total runs on: leaving a stage at 12 of 10 starts the next at 12 of 50.
            s.count = last.count;
            break;
        default:
            s.count = std::max(0LL, last.count - last.target);
            break;
    }
    // last refers into this vector, and push_back may move the elements, so last must not be used
    // from here on.
    stages.push_back(s);
    store(id, stages);
}

void AchieveView::recordAchievement_PassLevel() {
    const Stage last = stagesOf(PASS_MAP).back();
    RootViewController* root = RootViewController::shareDelegate;
    // Without a root controller or game data the level is -1, which equals no target in the table,
    // so the map track stays as it is. The two counts below still go up.
    const long long level =
        root != nullptr && root->gamedata ? static_cast<long long>(root->gamedata->level) : -1;
    if (last.target == level) doneAchievement(PASS_MAP, 1);
    increaseAchievement(WON);
    increaseAchievement(PLAYED);
}

void AchieveView::recordAchievement_UnlockChar() {
    increaseAchievement(UNLOCK_CHAR);
}

std::vector<AchieveView::Items> AchieveView::getAchievementItems() {
    // An empty result, as from a failed load, is tried again at the next call.
    if (achieveStrings.empty())
        achieveStrings = TextTable::loadTextfile("Achieve").value_or(TextTable::Lines{});
    std::vector<Items> out;
    for (int id = 0; id < kTracks; ++id) {
        const std::vector<Stage> stages = stagesOf(id);
        const Stage& s = stages.back();
        // The map track names its stage by position, counted from 0: a record of three stages asks
        // for map name 2. Other tracks put the target number into their texts.
        const std::string fill =
            id == PASS_MAP
                ? SYSTEM_MSG::msgType(_SYS_TEXT_MAP_NAME_, static_cast<int>(stages.size()) - 1)
                : std::to_string(s.target);
        const auto line = [&](std::size_t n) {
            const std::string values[] = {fill};
            return n < achieveStrings.size() ? Game::combine(achieveStrings[n], values)
                                             : std::string();
        };
        Items it;
        it[ACH_ID] = std::to_string(id);
        it[ACH_TYPE] = std::to_string(achieveTypes[static_cast<std::size_t>(id)]);
        it[ACH_TITLE] = line(2 * static_cast<std::size_t>(id));
        it[ACH_MSG] = line(2 * static_cast<std::size_t>(id) + 1);
        it[ACH_EARNED] = std::to_string(s.earned);
        it[ACH_REWARD] = std::to_string(s.reward);
        it[ACH_COUNT] = std::to_string(s.count);
        it[ACH_TARGET] = std::to_string(s.target);
        it[ACH_ANNOUNCED] = boolText(s.announced);
        it[ACH_REWARDABLE] = boolText(s.count >= s.target && s.earned != s.reward);
        it[ACH_NOMORE] = "False";
        out.push_back(it);
    }
    return out;
}

// Builds clearItems afresh from the stored records, in track order, so an entry announced in the
// meantime drops out. The caller gets a copy, while the view works on the static list.
std::vector<AchieveView::Items> AchieveView::chechAchievementFinished() {
    clearItems.clear();
    for (const Items& it : getAchievementItems()) {
        const auto count = number(it[ACH_COUNT]);
        const auto target = number(it[ACH_TARGET]);
        if (count && target && *count >= *target && it[ACH_ANNOUNCED] != "True")
            clearItems.push_back(it);
    }
    return clearItems;
}

// ---- The announcement ------------------------------------------------------------------------

void AchieveView::create() {
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<AchieveView>();
    }
    // onAwake sets the pointer, not this function, hence the second test after adding the
    // component.
    if (_staticView != nullptr) _staticView->expireView();
}

void AchieveView::onAwake() {
    _staticView = this;
    image_folder = "achievement";
    defaultTransition = Transition::Zoom;
    defaultEnterTime = 0.1f;
}

// Restarts the stamp, which also holds back taps until it has shrunk again.
void AchieveView::expireView() {
    stampScale = 5;
    stampTimer = 0;
    setEnabled(true);
}

void AchieveView::onUpdate() {
    BasicView::onUpdate();
    stampTimer += runtime().clock().deltaTime();
    if (stampTimer > 0.01f) {
        // Setting the timer to zero allows at most one step a frame. From 5 down to 1 in steps of
        // 0.2 takes about 20 steps, a third of a second at 60 frames per second.
        stampTimer = 0;
        if (stampScale > 1) stampScale -= 0.2f;
    }
}

void AchieveView::drawView() {
    const Rect b = drawImage(480, 320, "menu_achievements_b1", TextAnchor::MiddleCenter);
    drawImage(b.x + 28, b.y + 22, "achievements_cup1");
    if (!clearItems.empty()) {
        const Items& it = clearItems.front();
        Label(Rect{b.x + 172, b.y + 26, 280, 48}, it[ACH_TITLE], Color::black(), 30,
              TextAnchor::MiddleLeft);
        Label(Rect{b.x + 172, b.y + 86, 444, 70}, it[ACH_MSG], Color::black(), 24,
              TextAnchor::UpperLeft);
    }
    // Repeated subtraction can end slightly below 1, so the drawn scale is held at 1.
    drawImage(b.x + 522, b.y + 85, "menu_achievements_ok", 0, std::max(stampScale, 1.0f),
              TextAnchor::MiddleCenter);
    // The scale is tested first, so the full-screen button does not exist while the stamp shrinks,
    // and an early tap can't dismiss an announcement.
    if (stampScale > 1 || !Button(Rect{0, 0, static_cast<float>(fullscreenWidth),
                                       static_cast<float>(fullscreenHeight)}))
        return;
    if (clearItems.empty()) {
        exitView();
        return;
    }
    const Items it = clearItems.front();
    int id = 0;
    std::from_chars(it[ACH_ID].data(), it[ACH_ID].data() + it[ACH_ID].size(), id);
    // The stage is read again from the store instead of from the item's texts, so progress made
    // since the list was built is kept and only the announced mark changes.
    const Stage s = stagesOf(id).back();
    recordAchievement(id, s.earned, s.reward, s.count, s.target, true);
    clearItems.erase(clearItems.begin());
    if (clearItems.empty())
        exitView();
    else
        stampScale = 5;
}

void AchieveView::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying another one leaves it valid.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
