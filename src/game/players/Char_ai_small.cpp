// The computer player's short answers: how many dice, which way at a fork, which counter
// card, which magic item, which god figure the god-stick card calls. Every draw is on the
// logic stream (Constants::rand), so a seed replays each answer.

#include <algorithm>
#include <cmath>

#include "engine/assets/Json.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderable.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

constexpr int kFirstGod = 810;  // figure ids from here on are gods

// Uniform over lo..hi, both included.
int randomBetween(int lo, int hi) {
    // An empty or one-value range returns lo without a draw, so it does not advance the logic
    // stream. For 2..3 it draws Next(2) and adds 0 or 1 to 2.
    return hi <= lo ? lo : lo + Constants::rand.Next(hi - lo + 1);
}

// A plain membership test; the functions below also use it for seat ids, not just for cards.
bool offered(const std::vector<int>& cards, int card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// A character id of a pending record, -1 when the key is missing or the record unreadable.
int recordCharId(const std::string& record, std::string_view key) {
    const auto v = engine::parseJson(record);
    if (!v || !v->is_object()) return -1;
    const auto it = v->find(key);
    return it == v->end() ? -1 : engine::jsonInt(*it, -1);
}

}  // namespace

// A carried bomb decides first. Without one, the choice weighs the land ahead: rival land asks for
// more dice, free or own land for a single one.
int Char::AI_decideDice(int maxdice) {
    maxdice = std::max(1, maxdice);
    if (withBomb) {
        // The flag alone is not enough: when bomb() gives nothing, the choice falls through to the
        // land count.
        if (const SeatBomb* carried = bomb()) {
            const int left = carried->stepsLeft();
            // With maxdice 3, 14 steps left gives one die, 15 to 19 give two, and 20 or more give
            // three. With maxdice 2, 15 or more already gives two.
            if (left < 15) return 1;
            if (left < 20 && maxdice == 3) return 2;
            return maxdice;
        }
    }
    int free = 0, rival = 0;
    if (const BackGroundView* board = boardView()) {
        for (const NextStep& cell : checkForNextStep(5, true)) {
            const BuildData* land = board->getBuildData(cell.x, cell.y);
            if (land == nullptr) continue;
            // Unowned land (-1) counts together with the seat's own; cells without land were
            // skipped above and count for neither side.
            if (land->buOwner == -1 || land->buOwner == _id) {
                ++free;
            } else {
                ++rival;
            }
        }
    }
    // Rival 3 and free 1 with maxdice 3 draws two or three dice. The min keeps the lower bound at
    // 1 when a single die is allowed.
    if (rival >= 2 && free <= 2) return randomBetween(std::min(maxdice, 2), maxdice);
    if (rival < 2 && free > 1) return 1;
    // Reached by mixed streets, such as rival 2 and free 3, and by a stretch with little or no
    // land, such as 0 and 0.
    return randomBetween(1, maxdice);
}

void Char::AI_decideDirection() {
    // Cleared before the early returns, so the choice counts as closed even when the facing stays
    // as it was.
    enableSelectDir = false;
    const BackGroundView* board = boardView();
    if (board == nullptr) return;
    // Opposite directions are two apart in the 0..3 code, so facing 3 has 1 behind it and facing 0
    // has 2.
    const int back = (direction + 2) % 4;
    std::vector<int> ways = getRoadDirections(*board, currPos);
    ways.erase(std::remove(ways.begin(), ways.end(), back), ways.end());
    // The callers ask only where there is a way other than back; a dead end keeps the facing.
    if (ways.empty()) return;
    const int way = ways[static_cast<std::size_t>(Constants::rand.Next()) % ways.size()];
    if (way == direction) return;
    direction = way;
    updateStandImage();
}

// The cards are tried in a fixed order: revenge, impute, guilt-free, free. With a host present,
// each path answers through hitBack exactly once, with -1 for no card; the returns after each
// answer keep it so.
void Char::AI_askHitBack(const std::vector<int>& selecetions) {
    if (host == nullptr) return;
    if (!isAwake()) {
        host->hitBack(-1);
        return;
    }
    const std::vector<std::string>& pending = host->tempBufferArr();
    // Records written outside the counter-card offer carry no "fromCharId": no attacker.
    const int attacker = pending.empty() ? -1 : recordCharId(pending.back(), "fromCharId");
    const Char* from = attacker == -1 ? nullptr : host->getIdChar(attacker);
    // The coin is tossed only when the attacker has guilt-free protection, because the conditions
    // short-circuit. Moving the draw forward would shift the logic stream and change later answers
    // of a replay.
    if (hasRevenge() && offered(selecetions, _CARD_REVENGE_) && from != nullptr &&
        (!from->hasGuiltFree() || Constants::rand.Next(2) == 1)) {
        host->hitBack(_CARD_REVENGE_);
        return;
    }
    if (hasImpute() && offered(selecetions, _CARD_IMPUTE_)) {
        // Seats already named as a target in a pending record can't be picked to take the blame.
        std::vector<int> targeted;
        for (const std::string& record : pending)
            targeted.push_back(recordCharId(record, "toCharId"));
        std::vector<int> candidates;
        if (const GameData* gd = GameData::current()) {
            for (const int id : gd->playTurnIds) {
                if (id == _id || offered(targeted, id)) continue;
                const Char* other = host->getIdChar(id);
                if (other != nullptr && other->OnStreet()) candidates.push_back(id);
            }
        }
        // With nobody to blame, the impute card is passed over and the next cards are still tried.
        if (!candidates.empty()) {
            // The chosen seat id goes into bufferEvent before the answer, so it is in place when
            // the host handles the card.
            bufferEvent = candidates[static_cast<std::size_t>(
                Constants::rand.Next(static_cast<int>(candidates.size())))];
            host->hitBack(_CARD_IMPUTE_);
            return;
        }
    }
    if (hasGuiltFree() && offered(selecetions, _CARD_GUILTY_FREE_)) {
        host->hitBack(_CARD_GUILTY_FREE_);
        return;
    }
    if (hasFreeCard() && offered(selecetions, _CARD_FREE_)) {
        host->hitBack(_CARD_FREE_);
        return;
    }
    host->hitBack(-1);
}

int Char::AI_checkMagicItem(const std::vector<int>& leaders) const {
    // An empty list of leaders counts as not leading and draws from the last set of items.
    const bool leading = offered(leaders, _id);
    std::vector<int> items;
    if (leading && leaders.size() == 1) {
        items = {kMagicGetCard, kMagicTurn};
    } else if (leading) {
        items = {kMagicGetCard, kMagicStay, kMagicTurn};
    } else {
        items = {kMagicJail, kMagicHos, kMagicDestroy, kMagicSaleCards, kMagicSaveMoney};
    }
    return items[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(items.size())))];
}

void Char::checkDoStickGod() {
    BackGroundView* board = boardView();
    if (board == nullptr || host == nullptr) return;
    const engine::SpriteSystem* sprites = engine::SpriteSystem::find(runtime());
    const engine::Camera* camera = sprites ? sprites->mainCamera() : nullptr;
    std::vector<RankRecord> gods;
    for (const engine::Ref<NPC>& ref : board->npcData) {
        NPC* figure = ref.get();
        if (figure == nullptr || figure->npcId < kFirstGod) continue;
        const engine::GameObject* picture = figure->imgNPC.get();
        const auto* sprite = picture ? picture->getComponent<engine::SpriteRenderable>() : nullptr;
        // Without a camera no figure passes this test, so the seat ends up with the "no figure on
        // screen" message below.
        if (camera == nullptr || sprite == nullptr || !camera->isOnScreen(*sprite)) continue;
        const float dx = std::fabs(figure->npcPos.x - currPos.x);
        const float dy = std::fabs(figure->npcPos.y - currPos.y);
        // The larger of the two axis distances, cut to a whole number: dx 3.0 and dy 5.7 give 5.
        // The cut lets figures at nearly equal distances tie.
        const int distance = static_cast<int>(std::max(dx, dy));
        RankRecord r;
        r.set(STEP, distance).set(NPCID, figure);
        gods.push_back(std::move(r));
    }
    if (gods.empty()) {
        host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_NO_NPC_INSCREEN_, -1, -1, {});
        return;
    }
    // The card leaves the hand only after a figure has been found; the message path above keeps
    // it.
    throwCardId(_CARD_STICK_);
    sortRanking(gods, CompareStep);
    const int nearest = gods.front().intValue(STEP);
    // After the sort the nearest figures fill the front, so the tie count is also the range of the
    // draw: steps 2, 2, 5 give ties = 2 and an index of 0 or 1. The front record itself matches,
    // so there is at least one.
    const auto ties =
        static_cast<int>(std::count_if(gods.begin(), gods.end(), [nearest](const RankRecord& r) {
            return r.intValue(STEP) == nearest;
        }));
    NPC* chosen = gods[static_cast<std::size_t>(Constants::rand.Next(ties))].figure(NPCID);
    if (chosen != nullptr) host->npcWork(*chosen);
}

}  // namespace game
