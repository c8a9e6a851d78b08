// Globals: stand-ins for what the new game's hand-over calls of the record and save-slot
// sync, until that sync is built. The download is a real request; no record is decoded
// from it yet, so there is nothing to compare or write, and the uploads send nothing.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"

namespace game {

std::map<std::string, std::string, std::less<>> Globals::serverRecord;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.Globals_syncStandIn",
                                         [] { Globals::serverRecord.clear(); });
    return true;
}();

std::string stampOf(const nlohmann::json& reply, const char* key) {
    if (!reply.contains(key)) return {};
    const nlohmann::json& v = reply[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    return {};
}
}  // namespace

engine::Task<> Globals::downloadRecord(bool coverClient) {
    (void)kReset;
    engine::FormData form = basic_login_form();
    form.add("utime", LoginData::lastSyncTime_server);
    engine::Task<> req = doHttpRequest("downloadRecord", std::move(form));
    co_await req;
    if (!requestResult) {
        mylog("downloadRecord failed, cover: " + std::string(coverClient ? "True" : "False"));
        co_return;
    }
    serverRecord.clear();
    for (const char* key : {"UpdateTime", "NowTime", "action"})
        serverRecord[key] = stampOf(jsonObj1, key);
    if (coverClient) writeGameData(serverRecord);
}

engine::Task<> Globals::uploadRecord(std::string record, bool closedialog, bool uploadgame) {
    (void)record;
    (void)closedialog;
    (void)uploadgame;
    mylog("uploadRecord: the record sync is not in this build");
    requestResult = false;
    engine::NextFrame frame = engine::nextFrame();
    co_await frame;
}

engine::Task<> Globals::upload_GameDatas(bool closedialog) {
    (void)closedialog;
    mylog("upload_GameDatas: the save-slot sync is not in this build");
    requestResult = false;
    engine::NextFrame frame = engine::nextFrame();
    co_await frame;
}

std::string Globals::encodeRecordsToServerFormat(std::string_view type) {
    (void)type;
    return "[]";
}

std::string Globals::differenceBetweenServerClient() const {
    return {};  // no record is decoded yet, so nothing is known to differ
}

void Globals::writeGameData(const std::map<std::string, std::string, std::less<>>& record) {
    (void)record;  // nothing decoded to write
}

}  // namespace game
