/*
 * Picks a news item whose conditions hold now, shows its picture and text, and applies it to the
 * table after a delay. create() makes or reuses the one view and calls expireView, where
 * runNewsEvent draws items and checkInvalidNews refuses them or finds their targets until one
 * stands. The draw fixes the targets, and for items 5, 6 and 14 the amounts too, in newsEventArr,
 * which drawView and doNewsEvent read later. doNewsEvent then changes the seats and resumes the
 * walk itself, or hands over to an effect of the controller. An item's check, text and effect sit
 * in three separate switches that must agree.
 */
#include "game/dialogs/NewsView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BuildData.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

NewsView* NewsView::_NewsView = nullptr;
int NewsView::News_ID = -1;
const std::string NewsView::OWNLAND = "ownLands";
const std::string NewsView::PLAYERID = "playerId";
const std::string NewsView::LANDPROPERTY = "landValue";
const std::string NewsView::STOCKPROPERTY = "stockValue";

namespace {
// Registered during static initialisation, so that a runtime reset drops the pointer to the old
// view and puts News_ID back to its start value.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("dialogs.NewsView", [] {
        NewsView::_NewsView = nullptr;
        NewsView::News_ID = -1;
    });
    return true;
}();

constexpr int kLandItems[] = {0, 1, 7, 8, 11, 12, 15, 16};
// The land items that need a building. Item 7 has its own filter, and item 12 also accepts a land
// with buFloor 0, so both are left out.
constexpr int kBuildingItems[] = {0, 1, 8, 11, 15, 16};
constexpr int kFirstDayOfRuin = 30;  // land items other than 7 wait for this day
constexpr float kFontSize = 30;      // the item's text, the kit's own size

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
bool isLandItem(int id) {
    return std::find(std::begin(kLandItems), std::end(kLandItems), id) != std::end(kLandItems);
}

// A missing key reads as 0, so the land rankings and the stock ranking can share this reader
// although their entries carry different keys.
int at(const NewsView::Entry& e, const std::string& key) {
    const auto it = e.find(key);
    return it != e.end() ? it->second : 0;
}

// The living seats in turn order.
std::vector<Char*> livingSeats() {
    // Without a play controller or game data the list stays empty, which makes the ranking items
    // and item 17 refuse themselves. The turn order carries through to the rows of the levy text.
    std::vector<Char*> out;
    DialogPlay* play = DialogPlay::play;
    const GameData* gd = GameData::current();
    if (play == nullptr || gd == nullptr) return out;
    for (const int id : gd->playTurnIds) {
        Char* seat = play->getIdChar(id);
        if (seat != nullptr && seat->char_state != DIED) out.push_back(seat);
    }
    return out;
}

// The lands whose owner is a seat of the game, in the board's row-scan order.
std::vector<BuildData*> ownedLands() {
    // The pointers belong to the board's unBuildData and are used within one check; a chosen land
    // is remembered by its cell instead.
    std::vector<BuildData*> out;
    DialogPlay* play = DialogPlay::play;
    const GameData* gd = GameData::current();
    BackGroundView* board = play != nullptr ? play->board() : nullptr;
    if (board == nullptr || gd == nullptr) return out;
    for (const auto& land : board->unBuildData)
        if (land && land->buOwner >= 0 && contains(gd->playTurnIds, land->buOwner))
            out.push_back(land.get());
    return out;
}

// Without game data the factor is 1, which leaves the news amounts unscaled.
int index() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->govPriceIndex : 1;
}

std::string charName(int id) {
    return SYSTEM_MSG::msgType(_SYS_TEXT_CHAR_NAME_, id);
}

// 5 % of a sum, worked in double precision, narrowed to single and rounded down.
int fivePercent(std::int64_t sum) {
    // A sum of 1,999 gives 99.95 and so 99; a debt of 30 gives -1.5 and so -2, because floor goes
    // down and not toward zero. Single precision holds every whole number only up to 16,777,216,
    // so larger shares can shift: 335,544,340 gives 16,777,216 and not 16,777,217. The clamp keeps
    // the value within int, since converting one outside that range is undefined.
    const auto share = static_cast<float>(static_cast<double>(sum) * 5 / 100);
    return static_cast<int>(
        std::clamp<double>(static_cast<double>(std::floor(share)), -2147483648.0, 2147483647.0));
}

}  // namespace

ENGINE_OPS(NewsView) {
    ops.add("doNewsEvent", &NewsView::doNewsEvent);
}

// A view that still exists is reused and draws a fresh item. A new one is reached through
// _NewsView, which onAwake sets, so the second test also covers a pointer that is still null.
void NewsView::create() {
    if (_NewsView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<NewsView>();
    }
    if (_NewsView != nullptr) _NewsView->expireView();
}

void NewsView::onAwake() {
    image_folder = "destiny";
    _NewsView = this;
}

// The draw comes first because the text is built from its id and arguments. Cancelling before
// booking restarts the display time and keeps doNewsEvent from running twice when the view is
// shown again early; the earlier item is then overwritten without being applied.
void NewsView::expireView() {
    newsEventArr = runNewsEvent();
    message = SYSTEM_MSG::msgType(_SYS_TEXT_NEWS_EVENT_, newsEventArr.id, newsEventArr.texts);
    setEnabled(true);
    playSound("destiny");
    cancelPending(&NewsView::doNewsEvent);
    callLater(&NewsView::doNewsEvent, kShowSeconds);
}

// Draws 0 to 17 stand for themselves. The two spare numbers give items 7 and 14 a second chance,
// so each of them comes up in 2 of 20 draws and the other items in 1 of 20, before refusals.
int NewsView::itemOfDraw(int draw) {
    if (draw == 18) return 7;
    if (draw == 19) return 14;
    return draw;
}

// Sorts in descending order. Equal entries compare false both ways, as std::stable_sort requires,
// and so keep their turn order.
bool NewsView::CompareOWNLand(const Entry& x, const Entry& y) {
    if (at(x, OWNLAND) != at(y, OWNLAND)) return at(x, OWNLAND) > at(y, OWNLAND);
    return at(x, LANDPROPERTY) > at(y, LANDPROPERTY);
}

bool NewsView::CompareStock(const Entry& x, const Entry& y) {
    return at(x, STOCKPROPERTY) > at(y, STOCKPROPERTY);
}

// The refused list may name more items than the one asked about, when the same finding rules them
// out too; runNewsEvent then skips those without another check. A land item that passes also uses
// up one number of Constants::rand to choose its land.
NewsView::NewsCheck NewsView::checkInvalidNews(int newsId) {
    NewsCheck out;
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play != nullptr ? play->board() : nullptr;
    const GameData* gd = GameData::current();
    switch (newsId) {
        case 2:
        case 3: {
            std::vector<Entry> entries;
            for (const Char* seat : livingSeats())
                entries.push_back(
                    {{PLAYERID, seat->_id},
                     {OWNLAND, board != nullptr ? board->checkOwnedLand(seat->_id) : 0},
                     {LANDPROPERTY, seat->getTotalBuildProperty()}});
            std::stable_sort(entries.begin(), entries.end(), CompareOWNLand);
            const int top = entries.empty() ? 0 : at(entries.front(), OWNLAND);
            const int bottom = entries.empty() ? 0 : at(entries.back(), OWNLAND);
            // With no lands at all, or with the same count for every seat (a lone living seat
            // included), nobody leads or trails. A bottom of 0 under a higher top is accepted, so
            // a seat without land can be the trailing one.
            if (top == 0 || top == bottom) {
                out.refused.push_back(newsId);
                break;
            }
            std::vector<Entry> candidates;
            const int count = newsId == 2 ? top : bottom;
            for (const Entry& e : entries)
                if (at(e, OWNLAND) == count) candidates.push_back(e);
            if (candidates.size() > 1) {
                // Land worth breaks a tie in the count. The front entry has the highest worth,
                // which suits item 2; item 3 looks for the lowest. With counts 5, 3, 3 and worths
                // 900, 400, 200, item 2 takes the first seat and item 3 the last. Seats equal in
                // both count and worth all stay targets.
                int keep = at(candidates.front(), LANDPROPERTY);
                if (newsId == 3)
                    for (const Entry& e : candidates) keep = std::min(keep, at(e, LANDPROPERTY));
                std::erase_if(candidates, [&](const Entry& e) {
                    return newsId == 2 ? at(e, LANDPROPERTY) < keep : at(e, LANDPROPERTY) != keep;
                });
            }
            for (const Entry& e : candidates) out.seats.push_back(at(e, PLAYERID));
            break;
        }
        case 4: {
            std::vector<Entry> entries;
            for (const Char* seat : livingSeats())
                if (const int value = seat->getTotalStockProperty(); value != 0)
                    entries.push_back({{PLAYERID, seat->_id}, {STOCKPROPERTY, value}});
            // Seats whose stock is worth 0 were left out above, so an empty list means there is
            // nobody to rank.
            if (entries.empty()) {
                out.refused.push_back(newsId);
                break;
            }
            std::stable_sort(entries.begin(), entries.end(), CompareStock);
            // Every seat that matches the best value becomes a target, and doNewsEvent pays each
            // of them the full gain.
            const int best = at(entries.front(), STOCKPROPERTY);
            for (const Entry& e : entries)
                if (at(e, STOCKPROPERTY) == best) out.seats.push_back(at(e, PLAYERID));
            break;
        }
        case 6:
            if (ownedLands().empty()) out.refused.push_back(newsId);
            break;
        case 17: {
            int onRoad = 0;
            for (const Char* seat : livingSeats())
                if (seat->OnStreet()) ++onRoad;
            if (onRoad < 2) out.refused.push_back(newsId);
            break;
        }
        default: {
            if (!isLandItem(newsId)) break;
            std::vector<BuildData*> lands = ownedLands();
            // No owned land rules out the whole land group, so one draw settles all of its items.
            if (lands.empty()) {
                out.refused.assign(std::begin(kLandItems), std::end(kLandItems));
                break;
            }
            // Needs a non-empty list, because the random number is used as its index; both callers
            // test that first.
            const auto pick = [&](const std::vector<BuildData*>& from) {
                out.hasLand = true;
                out.land = from[static_cast<std::size_t>(
                                    Constants::rand.Next(static_cast<int>(from.size())))]
                               ->buPos;
            };
            if (newsId == 7) {
                // Lands with buType 1 cannot be the target of item 7. This filter belongs to item
                // 7 alone, so running out of lands here refuses no other item.
                std::erase_if(lands, [](const BuildData* l) { return l->buType == 1; });
                if (lands.empty()) {
                    out.refused.push_back(7);
                } else {
                    pick(lands);
                }
                break;
            }
            // The building items and 12 together are the land group without 7, so a single early
            // draw settles them all. Round 29 still refuses them and round 30 lets them through.
            if (gd == nullptr || gd->roundCount < kFirstDayOfRuin) {
                out.refused.assign(std::begin(kBuildingItems), std::end(kBuildingItems));
                out.refused.push_back(12);
                break;
            }
            // Item 12 may strike a land with buFloor 0; the others need something built. When
            // nothing is built, the building items are refused together while 12 stays open.
            if (newsId != 12)
                std::erase_if(lands, [](const BuildData* l) { return l->buFloor == 0; });
            if (lands.empty()) {
                out.refused.assign(std::begin(kBuildingItems), std::end(kBuildingItems));
            } else {
                pick(lands);
            }
            break;
        }
    }
    return out;
}

NewsView::NewsEvent NewsView::runNewsEvent() {
    NewsEvent out;
    // Item 11 is refused from the start because doNewsEvent has no effect for it.
    std::vector<int> refusedList{11};
    NewsCheck found;
    int id = -1;
    // Items 5, 9, 10, 13 and 14 are always valid, so the loop ends; the bound only guards a
    // broken generator.
    for (int tries = 0; tries < 100000 && id < 0; ++tries) {
        const int drawn = itemOfDraw(Constants::rand.Next(20));
        if (contains(refusedList, drawn)) continue;
        // Overwritten at each try, so after a successful loop it holds the targets of the accepted
        // item.
        found = checkInvalidNews(drawn);
        refusedList.insert(refusedList.end(), found.refused.begin(), found.refused.end());
        if (!contains(refusedList, drawn)) id = drawn;
    }
    // Item 5 takes no targets from found, which is cleared because it may still hold the result of
    // a refused check.
    if (id < 0) {
        id = 5;
        found = {};
    }
    out.id = id;
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play != nullptr ? play->board() : nullptr;
    switch (id) {
        case 2:
        case 3:
        case 4: {
            std::string names;
            for (const int seat : found.seats) names += charName(seat) + ",";
            if (!names.empty()) names.pop_back();
            // doNewsEvent works out this product again instead of reading it from the record, so
            // both formulas must change together or the text and the payment will differ.
            out.texts = {names,
                         Game::numberCommaFormat(
                             Constants::_NEWS_VALUE_[static_cast<std::size_t>(id)] * index())};
            out.seats = found.seats;
            break;
        }
        case 5:
        case 6: {
            std::string list;
            const TextTable::Lines* family = SYSTEM_MSG::msgsType(_SYS_TEXT_NEWS_EVENT_ * 10000);
            // The last line of the text family is the template for one seat's row, filled with the
            // name and the amount.
            const std::string line = family != nullptr && !family->empty() ? family->back() : "";
            for (const Char* seat : livingSeats()) {
                // Item 5 is measured on cash and item 6 on land worth. The amount is fixed here,
                // so a seat is charged the sum shown even if its holdings change meanwhile.
                // Amounts of 0 or less are listed too, though doNewsEvent skips them.
                const int amount =
                    fivePercent(id == 5 ? seat->getTotalCash() : seat->getTotalBuildProperty());
                const std::string values[] = {charName(seat->_id), Game::numberCommaFormat(amount)};
                list += "\n" + Game::fillTemplate(line, values);
                out.amounts.emplace_back(seat->_id, amount);
            }
            out.texts = {list};
            break;
        }
        case 13:
            out.texts = {std::to_string(Constants::_NEWS_VALUE_[13])};
            break;
        case 14:
            out.texts = {std::to_string(Constants::_NEWS_VALUE_[14])};
            // Ten per cent of the bank balance, rounded toward zero: 1,234 gives 123. The 64-bit
            // step is needed because a balance above 214,748,364 times ten would overflow int.
            for (const Char* seat : livingSeats())
                out.amounts.emplace_back(
                    seat->_id, static_cast<int>(static_cast<std::int64_t>(seat->bank) * 10 / 100));
            break;
        // Land items fill in the name of their land; items 9, 10 and 17 come here without a land
        // and need no arguments.
        default:
            if (found.hasLand) {
                out.hasLand = true;
                out.land = found.land;
                const BuildData* land =
                    board != nullptr ? board->getBuildData(found.land) : nullptr;
                out.texts = {SYSTEM_MSG::msgType(_SYS_TEXT_LAND_NAME_,
                                                 land != nullptr ? land->buLandId : 0)};
            }
            break;
    }
    if (play != nullptr)
        if (Char* seat = play->getCurrChar()) seat->bufferEvent = id;
    News_ID = id;
    return out;
}

// Closes the view first, then applies the stored item. Once the controller is found, each path
// must either call goOnMove or start an effect that takes over the turn; a new case that does
// neither would leave the walk waiting.
void NewsView::doNewsEvent() {
    exitViewWithAnimation(Transition::None);
    DialogPlay* play = DialogPlay::play;
    if (play == nullptr) return;
    BackGroundView* board = play->board();
    const auto goOnMove = [board] {
        if (board != nullptr) board->goOnMove();
    };
    const NewsEvent& e = newsEventArr;
    // The land is looked up again by its cell, and the test below guarantees that the land cases
    // can dereference it.
    BuildData* land = e.hasLand && board != nullptr ? board->getBuildData(e.land) : nullptr;
    if (isLandItem(e.id) && land == nullptr) {
        engine::logError("NewsView: news " + std::to_string(e.id) + " has lost its land");
        goOnMove();
        return;
    }
    switch (e.id) {
        case 2:
        case 3:
        case 4: {
            const int gain = Constants::_NEWS_VALUE_[static_cast<std::size_t>(e.id)] * index();
            for (const int id : e.seats)
                if (Char* seat = play->getIdChar(id))
                    seat->money = Game::plusInt(seat->money, gain);
            play->updateCharNumberInfoImage();
            goOnMove();
            return;
        }
        case 5:
        case 6:
            // Into the lottery jackpot; a share of 0 or less (a debt) pays nothing.
            for (const auto& [id, amount] : e.amounts)
                if (Char* seat = play->getIdChar(id); seat != nullptr && amount > 0)
                    seat->pay(amount, -1);
            play->setIsCheckRound(true);
            goOnMove();
            return;
        case 7:
            play->startUpgradeEvent(*land, _EVENT_NEWS_, 7, 1, true);
            return;
        case 0:
            play->startDestroyEvent(*land, _EVENT_NEWS_, 0, 5, true);
            return;
        case 1:
        case 16:
            play->startDestroyEvent(*land, _EVENT_NEWS_, e.id, 5, false);
            return;
        case 12:
            play->startDestroyEvent(*land, _EVENT_NEWS_, 12, -1, false);
            return;
        case 15:
            play->startDestroyEvent(*land, _EVENT_NEWS_, 15, 1, true);
            return;
        case 8:
            play->startFireHouseEvent({land});
            play->startDestroyEvent(*land, _EVENT_NEWS_, 8, 1, false);
            return;
        case 9:
        case 10:
        case 13:
            for (Char* seat : livingSeats()) {
                // Item 13 affects every living seat. Otherwise item 10 hits those on a car or moto
                // and item 9 the rest: for a seat with neither, drives is false, which equals e.id
                // == 10 just when the item is 9.
                const bool drives = seat->isDriveCar() || seat->isDriveMoto();
                if (e.id == 13) {
                    seat->setStateCount(pBANK_BLOCK, Constants::_NEWS_VALUE_[13]);
                } else if (drives == (e.id == 10)) {
                    seat->setStateCount(
                        pSTOP, Constants::_NEWS_VALUE_[static_cast<std::size_t>(e.id)] + 1);
                }
            }
            goOnMove();
            return;
        case 14:
            for (const auto& [id, amount] : e.amounts)
                if (Char* seat = play->getIdChar(id))
                    seat->bank = Game::plusInt(seat->bank, amount);
            play->updateCharNumberInfoImage();
            goOnMove();
            return;
        case 17:
            play->startWindEvent();
            return;
        // An id without an effect is logged, and the walk still resumes so that the turn goes on.
        default:
            engine::logError("NewsView: news " + std::to_string(e.id) + " has no effect");
            goOnMove();
            return;
    }
}

void NewsView::drawView() {
    const Rect frame = drawImage(480, 320, "news", TextAnchor::MiddleCenter);
    // Picture names count from 1, so item 0 shows "news_1". An id of -1 means nothing has been
    // drawn yet.
    if (newsEventArr.id >= 0)
        drawImage(frame.x + play_news_pos.x, frame.y + play_news_pos.y,
                  "news_" + std::to_string(newsEventArr.id + 1));
    const float down = News_ID == 5 || News_ID == 6 ? 11.0f : 0.0f;
    const Rect word{frame.x + play_news_word_rect.x, frame.y + play_news_word_rect.y + down,
                    play_news_word_rect.width, play_news_word_rect.height};
    // The levy lists (a line a seat) take a smaller font so that six seats fit the box.
    const auto lines = static_cast<float>(std::count(message.begin(), message.end(), '\n') + 2);
    // The count allows two lines beyond the line breaks. With one break a seat, six seats give 8
    // lines and 220 / (8 * 1.6), about 17; three seats give 27.5; two would give 34 and are held
    // at 30.
    const float fontSize =
        down > 0 ? std::min(kFontSize, play_news_word_rect.height / (lines * 1.6f)) : kFontSize;
    Label(word, message, Color::white(), fontSize, TextAnchor::MiddleCenter);
}

void NewsView::OnDestroy() {
    // Drops the booked doNewsEvent so that it cannot run on a destroyed view. Clearing the pointer
    // afterwards lets create() build a new one.
    cancelPending();
    _NewsView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
