// Globals: the record choices of the login, the account transfer, and the record and
// save-slot requests. Replies are checked before anything on the device changes: a reply
// with a member of an unexpected type counts as a failed request.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"

namespace game {

namespace {

// A text member: the text, "" when missing, nothing when of another type.
std::optional<std::string> textOf(const nlohmann::json& reply, const char* key) {
    // A reply that is not an object at all reads like one with the member missing. The contains
    // test has to come first, because operator[] on a const json must not be used with an absent
    // key.
    if (!reply.is_object() || !reply.contains(key)) return std::string();
    const nlohmann::json& v = reply[key];
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

// A time member: text, or a whole number written as text ("" when missing, nothing when of
// another type).
std::optional<std::string> timeOf(const nlohmann::json& reply, const char* key) {
    // Having times as text lets later code compare them as strings: a number 0 arrives as "0", the
    // value checkBeforeDownload tests for.
    if (!reply.is_object() || !reply.contains(key)) return std::string();
    return field::textOrWhole(reply[key]);
}

// Caps server text at 200 bytes before it goes into a dialog; shorter text passes unchanged.
std::string shortText(std::string t) {
    if (t.size() > 200) t.resize(200);
    return t;
}

// A "downloadRecord" reply's record with its sync members; nothing unless the list and the
// members are all well formed.
std::optional<Globals::Record> replyRecord(const nlohmann::json& reply) {
    // Missing sync members come back as "" and are accepted; one of the wrong type empties its
    // optional and makes the whole reply fail below.
    const std::optional<std::string> update = timeOf(reply, "UpdateTime");
    const std::optional<std::string> nowTime = timeOf(reply, "NowTime");
    const std::optional<std::string> action = textOf(reply, "action");
    std::optional<Globals::Record> rec;
    // A reply without "Record" leaves rec empty, which is refused in the same way as a list that
    // does not decode.
    if (reply.contains("Record")) rec = Globals::decodeRecordsFrServerFormat(reply["Record"]);
    // Tested before the record is touched, so a caller gets either a full record with its three
    // sync members or nothing. The members then sit in the same map as the game values, under
    // their own names.
    if (!rec || !update || !nowTime || !action) return std::nullopt;
    (*rec)["UpdateTime"] = *update;
    (*rec)["NowTime"] = *nowTime;
    (*rec)["action"] = *action;
    return rec;
}

// Writes the current account id to the sealed store. Without a store the id lives on in
// LoginData::mysid alone. Callers must set mysid first.
void storeSid() {
    if (engine::SealedStore* s = GameStores::sealed()) s->setString("sid", LoginData::mysid);
}

}  // namespace

// ---- Forms ---------------------------------------------------------------------------------

engine::FormData Globals::download_form(const std::string& sid) {
    (void)sid;  // the login form carries the account id
    engine::FormData form = basic_login_form();
    // Tells the server which state this device last synced with; uploadRecord moves this time
    // forward after an accepted upload.
    form.add("utime", LoginData::lastSyncTime_server);
    return form;
}

// The encoded record goes out as the single element of a list: record text X is sent as [X]. The
// token count is read from GameData at this moment, so a changed count must be loaded before the
// form is built. The log gets the size, not the content.
engine::FormData Globals::upload_form(const std::string& record) {
    engine::FormData form = basic_login_form();
    form.add("testing", "1");
    form.add("Record", "[" + record + "]");
    form.add("utoken", std::to_string(GameData::ownedToken));
    mylog("upload_form: record of " + std::to_string(record.size()) + " bytes");
    return form;
}

// Sends the four save slots under the keys data_00 to data_03, each encoded on its own. The loop
// bound and the key pattern belong together: an index of 10 would give data_010.
engine::FormData Globals::upload_gamedata_form() {
    engine::FormData form = basic_login_form();
    for (int i = 0; i < 4; ++i) {
        const std::string text = encodeGameDataToServerFormat(i);
        mylog("upload_gamedata_form data_0" + std::to_string(i) + ": " +
              std::to_string(text.size()) + " bytes");
        form.add("data_0" + std::to_string(i), text);
    }
    return form;
}

engine::FormData Globals::download_gamedata_form() {
    engine::FormData form = basic_login_form();
    // Unlike download_form, this does not send the last sync time but a fixed "0".
    form.add("utime", "0");
    return form;
}

// Asks about the account in LoginData::mysaid under the given sign-in name, so mysaid must already
// hold the account to be checked.
engine::FormData Globals::androidTrans_form(const std::string& saname) {
    engine::FormData form = basic_form();
    form.add("said", LoginData::mysaid);
    form.add("saname", saname);
    addIdToken(form);
    return form;
}

// ---- Record requests -------------------------------------------------------------------------

engine::Task<> Globals::downloadRecord(bool coverClient) {
    // Filled by the reply check through a reference. It lives in this coroutine's frame, so it is
    // still there when the reply arrives after the suspension.
    std::optional<Record> rec;
    engine::Task<std::optional<nlohmann::json>> ask =
        exchange(REQUEST_API::RECORD_DOWNLOAD, download_form(LoginData::mysid),
                 [&rec](const nlohmann::json& reply) {
                     // Decoding happens inside the check, so a malformed record makes the request
                     // itself fail and the former serverRecord stays untouched.
                     rec = replyRecord(reply);
                     if (!rec) mylog("downloadRecord reply refused: no well-formed record");
                     return rec.has_value();
                 });
    const std::optional<nlohmann::json> answer = co_await ask;
    if (answer) {
        serverRecord = std::move(*rec);
        hasServerRecord = true;
        // A record that arrived but could not be written counts as a failed request too, so
        // callers need to look at requestResult alone. With coverClient false the device's data is
        // left as it was.
        if (coverClient && !writeGameData(serverRecord)) requestResult = false;
    }
    if (!requestResult)
        mylog(std::string("ERROR!! --- downloadRecord cover : ") +
              (coverClient ? "True" : "False"));
}

// Looks at the current request, not at a stored verdict, so it must be called before another
// request is started. Success of the transfer is not enough: the server must also have answered
// action "U". A missing or non-text action gives false.
bool Globals::lastUploadAccepted() const {
    if (!requestResult || current_ == nullptr || current_->name != REQUEST_API::RECORD_UPLOAD)
        return false;
    const std::optional<std::string> action = textOf(current_->reply, "action");
    return action && *action == "U";
}

// An action that is missing or not text becomes "", which leads to the general message.
std::string Globals::decodeActionErrorMsg() const {
    const std::optional<std::string> action = textOf(jsonObj1, "action");
    return decodeActionErrorMsg(action.value_or(""));
}

std::string Globals::decodeActionErrorMsg(std::string_view action) {
    // The reason is what follows the first 'D': "DAB" gives "ab" and looks up
    // "record_dismatch_ab". A text without 'D' is used whole, and "D" alone leaves nothing to look
    // up.
    const std::size_t d = action.find('D');
    std::string s(d == std::string_view::npos ? action : action.substr(d + 1));
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!s.empty()) {
        // Uses find so that a reason with no text, or an empty one, falls through to the general
        // message.
        const std::optional<std::string> text = REQUEST_API::find("record_dismatch_" + s);
        if (text && !text->empty()) return *text;
    }
    return REQUEST_API::getString("record_dismatch");
}

// Uploads a record and handles three outcomes: accepted (action "U"), refused (another action), or
// failed. A missing action reads as "" and so counts as refused, while an action or Msg of another
// type counts as failed. With closedialog false, an accepted upload leaves the busy box for the
// caller to close.
engine::Task<> Globals::uploadRecord(std::string record, bool closedialog, bool uploadgame) {
    engine::Task<> req =
        send(REQUEST_API::RECORD_UPLOAD, upload_form(record), REQUEST_API::getString("uploading"));
    co_await req;
    const nlohmann::json reply = jsonObj1;
    const std::optional<std::string> action = textOf(reply, "action");
    const std::optional<std::string> msg = textOf(reply, "Msg");
    if (requestResult && action && msg && *action == "U") {
        if (*msg == "gift") Activity::newgift = true;
        // The device now matches the server as of this upload. The time is stored as well, since
        // it is sent with the next record download and compared with the server's UpdateTime
        // before a new game.
        LoginData::lastSyncTime_server = LoginData::lastUploadTime_server;
        if (engine::SealedStore* s = GameStores::sealed())
            s->setString("lastSyncTime_server", LoginData::lastSyncTime_server);
        if (uploadgame) {
            engine::Task<> slots = upload_GameDatas(false);
            co_await slots;
            // The slot upload overwrote the shared flags. They are set back so that the caller
            // sees the result of the record upload, whatever became of the slots.
            requestResult = true;
            isTimeOut = false;
        }
        engine::WaitSeconds w = engine::waitSeconds(0.5);
        co_await w;
        if (closedialog && Activity::newgift) {
            // A gift waits: the gift list comes down, and the player is told.
            myShowDialog(REQUEST_API::getString("downloading_gifts"));
            engine::Task<> gifts = request_GIFT_GetList(false);
            co_await gifts;
            myShowDialogOK(REQUEST_API::getString("goto_gift_box"));
        } else if (closedialog) {
            myCloseDialog();
        }
        co_return;
    }
    if (requestResult && action && msg) {
        // The server refused the record: its own record comes down in its place.
        myShowDialog(decodeActionErrorMsg(*action));
        engine::WaitSeconds w = engine::waitSeconds(1.0);
        co_await w;
        // Passing true overwrites the device's record with the server's, so the slots are fetched
        // afterwards to match it.
        engine::Task<> down = downloadRecord(true);
        co_await down;
        if (requestResult) {
            // download_GameDatas hands this value to the slot decoder, so it must be set before
            // that call.
            decodeDataFromServer_state = 1;
            engine::Task<> slots = download_GameDatas(true);
            co_await slots;
            co_return;
        }
        engine::Task<> failed = uploadFailed("updating_record_fail", closedialog);
        co_await failed;
        co_return;
    }
    // Also reached when the transfer succeeded but the reply was malformed; the flag is cleared so
    // that callers see a failure.
    requestResult = false;
    engine::Task<> failed = uploadFailed("uploading_record_fail", closedialog);
    co_await failed;
}

// With closedialog the message waits for the player's OK. Otherwise it shows for one second and
// the box stays up for the caller's next step.
engine::Task<> Globals::uploadFailed(const char* text, bool closedialog) {
    if (closedialog) {
        myShowDialogOK(REQUEST_API::getString(text));
        co_return;
    }
    myShowDialog(REQUEST_API::getString(text));
    engine::WaitSeconds shown = engine::waitSeconds(1.0);
    co_await shown;
    // Set again after the wait, because the flag is shared and may have been changed by another
    // flow meanwhile.
    requestResult = false;
}

// Sends the record and returns without judging the answer; callers ask lastUploadAccepted. On a
// time-out it does not return at all, so code after its co_await must not be relied on for
// clean-up.
engine::Task<> Globals::uploadRecordNOD(std::string record) {
    engine::Task<> req =
        send(REQUEST_API::RECORD_UPLOAD, upload_form(record), REQUEST_API::getString("uploading"));
    co_await req;
    if (isTimeOut) {
        // Every flow stops; a login that waited on this upload ends without a record.
        if (LoginData::loginChecking && !LoginData::loginChecked) finishLogin(false, true);
        // Comes after finishLogin, since this flow is among those stopped.
        stopAllFlows();
        engine::NextFrame frame = engine::nextFrame();
        co_await frame;  // stopped: never resumes
    }
}

// ---- Record choices
// ------------------------------------------------------------------------------

engine::Task<bool> Globals::downloadForChoice(const char* step) {
    mylog(std::string("#3 ") + step);
    engine::Task<> down = downloadRecord(false);
    co_await down;
    const bool ok = requestResult;
    if (!ok) finishLogin(false, true);
    co_return ok;
}

// Encodes the whole record as it stands at the call, so a new id or new record must be in place
// before. A false result means the login has already been ended; a null step merely leaves out the
// log line.
engine::Task<bool> Globals::uploadWholeRecord(const char* step) {
    engine::Task<> up = uploadRecordNOD(encodeRecordsToServerFormat(UPLOAD_DATA_INDEX::TYPE_ALL));
    co_await up;
    if (lastUploadAccepted()) co_return true;
    if (step != nullptr) mylog(std::string(step) + ": the record upload failed or was refused");
    finishLogin(false, true);
    co_return false;
}

// The last stretch of a successful choice: slots go up or come down, then the login ends as
// passed. The slot result is not looked at, so a failed slot transfer does not fail the login.
engine::Task<> Globals::finishLoginWithSlots(bool upload) {
    if (upload) {
        engine::Task<> slots = upload_GameDatas(false);
        co_await slots;
    } else {
        engine::Task<> slots = download_GameDatas(false);
        co_await slots;
    }
    engine::WaitSeconds w = engine::waitSeconds(0.5);
    co_await w;
    finishLogin(true, false);
}

engine::Task<> Globals::checkBeforeDownloadNoSelsNoCompare() {
    engine::Task<bool> down = downloadForChoice("checkBeforeDownloadNoSelsNoCompare");
    if (!co_await down) co_return;
    // Takes the server's record without comparing. The choice runs as steps of its own and finds
    // the download in serverRecord.
    startSteps(choseServer());
}

engine::Task<> Globals::checkBeforeDownloadNoSels() {
    engine::Task<bool> down = downloadForChoice("checkBeforeDownloadNoSels");
    if (!co_await down) co_return;
    // The lookup finds an entry because a successful download has stored "action", if need be as
    // "". With "U", equal records need just the slots uploaded and different ones send the
    // device's record; any other action takes the server's.
    if (serverRecord["action"] == "U") {
        if (isServerClientRecordSame()) {
            engine::Task<> end = finishLoginWithSlots(true);
            co_await end;
            co_return;
        }
        startSteps(choseClient());
        co_return;
    }
    startSteps(choseServer());
}

engine::Task<> Globals::checkBeforeDownload() {
    engine::Task<bool> down = downloadForChoice("checkBeforeDownload");
    if (!co_await down) co_return;
    // The device's record wins in two cases: the server's is empty, or its action is "U" with
    // UpdateTime "0". For example, "U" with "17" takes the server's record.
    if (isEmptyServer()) {
        startSteps(choseClient());
    } else if (serverRecord["action"] == "U") {
        if (serverRecord["UpdateTime"] == "0")
            startSteps(choseClient());
        else
            startSteps(choseServer());
    } else {
        startSteps(choseServer());
    }
}

engine::Task<> Globals::choseGenerate() {
    mylog("###1 choseGenerate");
    myShowDialog(REQUEST_API::getString("creating_new_id"));
    // Must precede the upload, which encodes the record at that point.
    newGameID();
    engine::WaitSeconds w = engine::waitSeconds(1.0);
    co_await w;
    engine::Task<bool> up = uploadWholeRecord("choseGenerate");
    if (!co_await up) co_return;
    // Stored after the upload was accepted, so a failed attempt does not replace the id kept on
    // the device.
    storeSid();
    engine::Task<> end = finishLoginWithSlots(true);
    co_await end;
}

engine::Task<> Globals::choseClient() {
    mylog("###2 choseClient");
    myShowDialog(REQUEST_API::getString("updating_record"));
    engine::Task<bool> up = uploadWholeRecord("choseClient");
    if (!co_await up) co_return;
    storeSid();
    engine::Task<> end = finishLoginWithSlots(true);
    co_await end;
}

engine::Task<> Globals::choseServer() {
    mylog("###3 choseServer");
    myShowDialog(REQUEST_API::getString("updating_record"));
    engine::WaitSeconds w = engine::waitSeconds(0.5);
    co_await w;
    // This step can also be started by name, without a download just before it, hence the test for
    // a record. A missing or unwritable record ends the login as failed, before the id is stored.
    if (!hasServerRecord || !writeGameData(serverRecord)) {
        finishLogin(false, true);
        co_return;
    }
    storeSid();
    // Set before the slot download inside finishLoginWithSlots, which passes it to the decoder.
    decodeDataFromServer_state = 1;
    engine::Task<> end = finishLoginWithSlots(false);
    co_await end;
}

// Asks the server for a new account id, then starts an empty-handed record under it and uploads
// that.
engine::Task<> Globals::choseNewRecord() {
    mylog("###4 choseNewRecord");
    std::optional<std::string> sid;
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::GET_SID, generate_sid_form(LoginData::mysaid, 0),
        [&sid](const nlohmann::json& reply) {
            sid = replySid(reply);
            return sid.has_value();
        },
        REQUEST_API::getString("creating_new_record"));
    const std::optional<nlohmann::json> answer = co_await ask;
    if (!answer) {
        finishLogin(false, true);
        co_return;
    }
    // Done after the id has arrived: a failed request leaves the device's present record as it
    // was.
    newGameRecord();
    // The new id has to be in place before the upload form is built. Here it is stored ahead of
    // the upload, unlike in choseClient.
    LoginData::mysid = *sid;
    storeSid();
    engine::Task<bool> up = uploadWholeRecord(nullptr);
    if (!co_await up) co_return;
    engine::Task<> end = finishLoginWithSlots(true);
    co_await end;
}

// Maps a screen's choice to its steps; an unknown name starts nothing and returns false.
bool Globals::startLoginStepsByName(std::string_view name) {
    if (name == "choseServer") {
        startSteps(choseServer());
    } else if (name == "choseClient") {
        startSteps(choseClient());
    } else if (name == "choseNewRecord") {
        // Marks a login as under way, which uploadRecordNOD checks on a time-out to decide whether
        // to end the login before stopping the flows.
        LoginData::loginChecking = true;
        startSteps(choseNewRecord());
    } else if (name == "choseGenerate") {
        startSteps(choseGenerate());
    } else {
        return false;
    }
    return true;
}

// ---- Account transfer
// ----------------------------------------------------------------------------

namespace {
void setTransferState(engine::Runtime& rt, int state) {
    // Kept in the static even when no view is open; an open view with a setState operation is also
    // told, as text: state 5 arrives as "5".
    Globals::transferState = state;
    engine::Behaviour* view = rt.scene().findLive("TransferDataView");
    if (view != nullptr && view->ops().find("setState") != nullptr)
        view->callNow("setState", std::to_string(state));
}

// "hasAccount" read strictly: "True" or "False", nothing else.
std::optional<bool> hasAccountOf(const nlohmann::json& reply) {
    const std::optional<std::string> t = textOf(reply, "hasAccount");
    if (t && *t == "True") return true;
    if (t && *t == "False") return false;
    return std::nullopt;
}
}  // namespace

// The name is taken by value: the task runs after its caller's temporaries are gone.
engine::Task<std::optional<Globals::TransferAccount>> Globals::checkTransferAccount(
    std::string saname) {
    engine::Task<> req =
        send(REQUEST_API::ANDROID_TCA, androidTrans_form(saname), std::nullopt, 1.0);
    co_await req;
    // A missing "hasAccount" reads as "" and gives nothing, so an unclear reply is not mistaken
    // for an account without a record.
    const std::optional<bool> has = hasAccountOf(jsonObj1);
    const std::optional<std::string> sid = replySid(jsonObj1);
    if (!requestResult || !has || !sid) co_return std::nullopt;
    co_return TransferAccount{*has, *sid};
}

engine::Task<> Globals::request_ANDROID_TCA_FB() {
    engine::Task<std::optional<TransferAccount>> check = checkTransferAccount("FB");
    const std::optional<TransferAccount> account = co_await check;
    // State 3 is set for every outcome, and 4 follows when the account has a record. After a
    // failed check the state stays at 3 and the account id is unchanged.
    setTransferState(runtime(), 3);
    if (account) {
        LoginData::mysid = account->sid;
        if (account->hasRecord) setTransferState(runtime(), 4);
    }
    myCloseDialog();
}

void Globals::transferSignInStopped() {
    // Run by name after a time-out, when the stopped flow can no longer clear the flag itself.
    LoginData::loginToolChecking = false;
}

engine::Task<> Globals::request_ANDROID_TCA_GOOGLE() {
    // A time-out stops this flow between its requests: the pending sign-in ends with it.
    armAfterStop("transferSignInStopped");
    engine::Task<std::optional<TransferAccount>> check = checkTransferAccount("Google");
    const std::optional<TransferAccount> account = co_await check;
    // Every road that ends here without a new sign-in ends the one the new-account step
    // marked as pending, or every later sign-in would be refused.
    if (!account) {
        disarmAfterStop("transferSignInStopped");
        LoginData::loginToolChecking = false;
        myShowDialogOK("ANDROID_TCA - " + shortText(textOf(jsonObj1, "Description").value_or("")));
        co_return;
    }
    // The account id is adopted even when no record exists yet; a successful move below replaces
    // it with the id the server returns.
    LoginData::mysid = account->sid;
    if (account->hasRecord) {
        disarmAfterStop("transferSignInStopped");
        LoginData::loginToolChecking = false;
        setTransferState(runtime(), 5);
        myCloseDialog();
        co_return;
    }
    // Copied before the request, so the sign-in at the end uses the same account the move was made
    // to, even if mysaid changes during the wait.
    const std::string target = LoginData::mysaid;
    engine::FormData form = basic_form();
    form.add("sorce_SAName", "FB");
    form.add("sorce_SAID", LoginData::mysaid_sorce);
    form.add("target_SAName", "Google");
    form.add("target_SAID", target);
    addIdToken(form);
    engine::Task<> move = doHttpRequest(REQUEST_API::ANDROID_TTA, std::move(form));
    co_await move;
    const std::optional<std::string> moved = replySid(jsonObj1);
    // Disarmed once the last request is back: from here on the flow sets the pending mark itself
    // on both roads.
    disarmAfterStop("transferSignInStopped");
    if (!requestResult || !moved) {
        const std::string why = shortText(textOf(jsonObj1, "Description").value_or(""));
        mylog("ANDROID_TTA - fail");
        LoginData::loginToolChecking = false;
        myShowDialogOK("ANDROID_TTA - " + why);
        co_return;
    }
    mylog("ANDROID_TTA - success");
    LoginData::mysid = *moved;
    LoginData::getFreeTokenReward = true;
    setTransferState(runtime(), 6);
    // Both flags are set before the sign-in result is handed over, since loginResult is called
    // directly and not awaited.
    LoginData::loginToolChecking = true;
    LoginData::loginChecking = false;
    LoginData::loginTool(2);
    loginResult(target, std::string("Google"));
}

engine::Task<> Globals::FreeTokenReward(int freeToken) {
    // A missing count is taken as 0, so a reward of 5 turns 12 into 17 and no entry into 5. The
    // sum is written first, then loaded into GameData, because the upload form reads the count
    // from there. It stays on the device even if the upload is refused.
    if (engine::SealedStore* s = GameStores::sealed())
        s->setInt("ownedToken", s->getInt("ownedToken", 0) + freeToken);
    GameData::loadOwnedToken();
    engine::Task<> up = uploadRecordNOD(encodeRecordsToServerFormat(UPLOAD_DATA_INDEX::TYPE_TOKEN));
    co_await up;
    // A refused or failed upload says so instead of leaving the busy box up.
    if (lastUploadAccepted())
        myCloseDialog();
    else
        myShowDialogOK(REQUEST_API::getString("uploading_record_fail"));
}

// ---- Save slots
// ----------------------------------------------------------------------------------

engine::Task<> Globals::upload_GameDatas(bool closedialog) {
    engine::Task<> req = send(REQUEST_API::GAME_UPLOAD, upload_gamedata_form(),
                              REQUEST_API::getString("uploading_record"));
    co_await req;
    // Both flags are shared, so they are copied before the wait, during which another flow could
    // change them; endSlotRequest puts the result back.
    const bool ok = requestResult;
    const bool timedOut = isTimeOut;
    engine::WaitSeconds w = engine::waitSeconds(0.5);
    co_await w;
    if (ok) myShowDialog(REQUEST_API::getString("uploading_record_success"));
    engine::Task<> end = endSlotRequest(ok, timedOut, closedialog, "uploading_record_fail");
    co_await end;
}

engine::Task<> Globals::endSlotRequest(bool ok, bool timedOut, bool closedialog,
                                       const char* failText) {
    // Restores the request's own result for the caller. With closedialog false nothing else
    // happens, and the box stays as the caller left it.
    requestResult = ok;
    if (!closedialog) co_return;
    if (ok) {
        engine::WaitSeconds shown = engine::waitSeconds(1.0);
        co_await shown;
        myCloseDialog();
        co_return;
    }
    // A time-out gets its own message; other failures use the text of the calling step.
    myShowDialogOK(REQUEST_API::getString(timedOut ? "server_no_response" : failText));
}

engine::Task<> Globals::download_GameDatas(bool closedialog) {
    engine::Task<> req = send(REQUEST_API::GAME_DOWNLOAD, download_gamedata_form(),
                              REQUEST_API::getString("updating_record"), 0.5);
    co_await req;
    const bool ok = requestResult;
    const bool timedOut = isTimeOut;
    if (ok) {
        myShowDialog(REQUEST_API::getString("uploading_record_success"));
        // Holding the shared pointer keeps the reply alive while it is decoded; jsonObj1 serves
        // when there is no last request. The state passed along must have been set by whoever
        // started the download.
        const std::shared_ptr<const Request> r = lastRequest();
        decodeGameDataFrServer(decodeDataFromServer_state, r != nullptr ? r->reply : jsonObj1);
        // The load screen, when open, shows the slots anew.
        engine::Behaviour* load = runtime().scene().findLive("LoadView");
        if (load != nullptr && load->ops().find("create") != nullptr) load->callNow("create");
    }
    engine::Task<> end = endSlotRequest(ok, timedOut, closedialog, "downloading_record_fail");
    co_await end;
}

// The player's own upload: refused with a message while the account may not transfer data,
// otherwise run with closedialog so that the box ends in a result.
void Globals::uploadGameData() {
    if (!LoginData::SIDUpDownloadable) {
        myShowDialogOK(REQUEST_API::getString("please_loginfb"));
        return;
    }
    startSteps(upload_GameDatas(true));
}

void Globals::downloadGameData() {
    if (!LoginData::SIDUpDownloadable) {
        myShowDialogOK(REQUEST_API::getString("please_loginfb"));
        return;
    }
    // Resets the 1 that a login choice or a refused record upload may have left, before the
    // decoder reads it.
    decodeDataFromServer_state = 0;
    startSteps(download_GameDatas(true));
}

}  // namespace game
