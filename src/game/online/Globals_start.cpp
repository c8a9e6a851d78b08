// Globals: the new game's hand-over. Before the launch, the check of the server record
// (answered to the set-up screen by name); after the play controller built the game, the
// start's uploads and the collection step, which ends in the play controller's
// switchToPlay (by name: the play controller sits above this layer).

#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/MySettings.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"

namespace game {

int Globals::collect_valid = 0;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.Globals_start",
                                         [] { Globals::collect_valid = 0; });
    return true;
}();

// One of the set-up screen's three answers; nothing when the screen is gone.
void answerSetUp(std::string_view answer) {
    Globals::mylog("check_before_start_new_game: " + std::string(answer));
    engine::Behaviour* setUp = Globals::liveScreen("SelectView");
    if (setUp == nullptr || setUp->ops().find(answer) == nullptr) {
        engine::logWarning("new-game check: no set-up screen to answer " + std::string(answer));
        return;
    }
    setUp->callNow(answer);
}

bool listsTicket(const std::string& differences) {
    std::istringstream in(differences);
    std::string kind;
    while (std::getline(in, kind, ','))
        if (kind == "ticket") return true;
    return false;
}
}  // namespace

void Globals::armAfterStop(const std::string& op) {
    (void)kReset;
    disarmAfterStop(op);
    afterStop_.push_back(op);
}

void Globals::disarmAfterStop(const std::string& op) {
    std::erase(afterStop_, op);
}

// ---- The check before the launch -------------------------------------------------------------

void Globals::check_before_start_new_game() {
    if (_Globals == nullptr || !MySettings::IS_LOGIN()) {
        answerSetUp("checkServerRecordIsPass");
        return;
    }
    // Armed for the whole check: whatever stops it with a time-out, it still answers.
    _Globals->armAfterStop("checkAnswerAfterStop");
    _Globals->startSteps(_Globals->_check_before_start_new_game());
}

engine::Task<bool> Globals::beginHandOver() {
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    requestResult = true;
    isTimeOut = false;
    const bool online = LoginData::SIDUpDownloadable && networkReachable();
    co_return online;
}

engine::Task<> Globals::_check_before_start_new_game() {
    engine::Task<bool> begin = beginHandOver();
    if (co_await begin) {
        engine::Task<> download = downloadRecord(false);
        co_await download;
        if (requestResult) {
            const auto t = serverRecord.find("UpdateTime");
            const std::string serverTime = t != serverRecord.end() ? t->second : "";
            if (LoginData::lastSyncTime_server != serverTime) {
                const std::string differences = differenceBetweenServerClient();
                writeGameData(serverRecord);
                if (listsTicket(differences)) {
                    // The box stays over the set-up screen, which goes back to its rules.
                    myShowDialogOK(REQUEST_API::getString("newgame_check_diff"));
                    disarmAfterStop("checkAnswerAfterStop");
                    answerSetUp("checkServerRecordIsModify");
                    co_return;
                }
            }
            engine::WaitSeconds shown = engine::waitSeconds(1.0);
            co_await shown;
            myCloseDialog();
            disarmAfterStop("checkAnswerAfterStop");
            answerSetUp("checkServerRecordIsNewest");
            co_return;
        }
        myShowDialog(REQUEST_API::getString("newgame_check_fail"));
        engine::WaitSeconds failed = engine::waitSeconds(1.0);
        co_await failed;
    }
    engine::WaitSeconds last = engine::waitSeconds(1.5);
    co_await last;
    myCloseDialog();
    disarmAfterStop("checkAnswerAfterStop");
    answerSetUp("checkServerRecordIsPass");
}

void Globals::checkAnswerAfterStop() {
    // The record download timed out and every flow stopped: no check was possible.
    answerSetUp("checkServerRecordIsPass");
}

// ---- The game start -------------------------------------------------------------------------

void Globals::start_new_game(bool consumeTicket) {
    if (_Globals == nullptr || !MySettings::IS_LOGIN()) {
        callPlay("switchToPlay", 0, true);
        return;
    }
    _Globals->armAfterStop("startAfterStop");
    _Globals->startSteps(_Globals->_start_new_game(consumeTicket));
}

engine::Task<> Globals::_start_new_game(bool consumeTicket) {
    engine::Task<bool> begin = beginHandOver();
    if (co_await begin) {
        if (consumeTicket) {
            engine::Task<> up = uploadRecord(
                encodeRecordsToServerFormat(UPLOAD_DATA_INDEX::TYPE_TICKETS), false, true);
            co_await up;
        } else {
            engine::Task<> up = upload_GameDatas(false);
            co_await up;
        }
    }
    disarmAfterStop("startAfterStop");
    // Neither upload closes the busy box: the collection step does.
    updateCollectionMonthAvailable(true);
}

void Globals::startAfterStop() {
    // A time-out stopped the start's uploads: the game still goes into play.
    updateCollectionMonthAvailable(true);
}

// The collection step (updateCollectionMonthAvailable) is in Globals_events.cpp.

}  // namespace game
