/*
 * Runs an HTTP server on its own thread that answers the game's online posts for tests. Each post
 * is split into decoded fields and recorded, then answered by the next scripted reply queued for
 * its name or, when none is queued, by a model that keeps accounts, record entries and slots in
 * memory. One mutex guards this state: the public calls and handle() take it, while the model's
 * reply functions, newAccount() and tick() expect it to be held already. A test therefore queues a
 * script before sending the request that should get it.
 */
#include "GameServer.h"

#include <chrono>
#include <stdexcept>

namespace test {

// The first match wins when a key was sent twice. A missing field and an empty one both give empty
// text.
std::string GameServer::Post::field(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

GameServer::Reply GameServer::json(const nlohmann::json& object) {
    return {Kind::Body, object.dump(), 200, 0};
}

// "Result" is written last, so the verdict replaces any "Result" in extra. An extra that is not an
// object is dropped, because a list cannot take a named member.
GameServer::Reply GameServer::result(const std::string& verdict, nlohmann::json extra) {
    if (!extra.is_object()) extra = nlohmann::json::object();
    extra["Result"] = verdict;
    return json(extra);
}

// Valid JSON whose top level is a list, where the other replies give an object.
GameServer::Reply GameServer::array() {
    return {Kind::Body, R"([{"Result":"Success"}])", 200, 0};
}
// The status is 200, so the request itself succeeds and only the parse of the body can fail.
GameServer::Reply GameServer::notJson() {
    return {Kind::Body, "<html>busy</html>", 200, 0};
}
GameServer::Reply GameServer::status(int code) {
    return {Kind::Status, "error", code, 0};
}
GameServer::Reply GameServer::drop() {
    return {Kind::Drop, {}, 200, 0};
}
GameServer::Reply GameServer::never() {
    return {Kind::Never, {}, 200, 0};
}
GameServer::Reply GameServer::late(int millis, const nlohmann::json& object) {
    return {Kind::Late, object.dump(), 200, millis};
}

GameServer::GameServer() : GameServer(0) {}

GameServer::GameServer(int port, const std::string& host) {
    // The second group is the operation name handed to handle(). It takes the rest of the path,
    // slashes included.
    server_.Post(R"(/(DalbrixVorn|DalbrixVornAndroid)/(.+))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     handle(req, res, req.matches[2], req.path);
                 });
    if (port == 0) {
        port_ = server_.bind_to_any_port(host);
    } else {
        port_ = server_.bind_to_port(host, port) ? port : -1;
    }
    // Checked before the thread starts: destroying a joinable thread while the constructor throws
    // would end the program.
    if (port_ <= 0) throw std::runtime_error("GameServer: cannot listen on " + host);
    // The port is bound by now, so only the accept loop runs on the thread. The wait below keeps
    // the constructor from returning before the server is up.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

GameServer::~GameServer() {
    // Must come first: a handler held by a Never reply would otherwise keep its worker busy, and
    // the join below would wait for it.
    releaseHeld();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string GameServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// Replies queue per name, first in, first out. A scripted reply bypasses the model, so the post it
// answers changes no account.
void GameServer::script(const std::string& name, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[name].push_back(std::move(reply));
}

std::vector<GameServer::Post> GameServer::posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
}

// Posts are recorded before they are answered, so held, dropped and failed ones count too.
std::size_t GameServer::count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const Post& p : posts_) n += p.name == name ? 1 : 0;
    return n;
}

void GameServer::releaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag stays set, so a later Never reply is answered with 503 at once. Setting it
        // under the lock keeps a handler about to wait from missing the notice.
        release_ = true;
    }
    held_.notify_all();
}

std::map<std::string, std::string> GameServer::slots(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = accounts_.find(sid);
    return it != accounts_.end() ? it->second.slots : std::map<std::string, std::string>{};
}

std::map<std::string, GameServer::Account> GameServer::accounts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accounts_;
}

std::string GameServer::addAccount(const std::string& said,
                                   std::map<std::string, std::string> record,
                                   long long updateTime) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string sid = newAccount(said);
    // Replaces the whole record, including a "tools" entry newAccount() may have put there.
    accounts_[sid].record = std::move(record);
    // Zero means nothing was uploaded yet; recordReply() then takes the first upload without
    // comparing tokens.
    accounts_[sid].updateTime = updateTime;
    return sid;
}

void GameServer::setSlots(const std::string& sid, std::map<std::string, std::string> slots) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[sid].slots = std::move(slots);
}

void GameServer::setStrict(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    strict_ = on;
}

std::string GameServer::issueToken(const std::string& said) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The count makes each token differ even for the same sign-in id, and issuing one leaves the
    // earlier ones in place.
    const std::string token = "tok-" + std::to_string(tokens_.size() + 1) + "-" +
                              std::to_string(std::hash<std::string>{}(said) % 100000);
    tokens_[token] = said;
    return token;
}

void GameServer::setOnPost(std::function<void(const Post&)> onPost) {
    std::lock_guard<std::mutex> lock(mutex_);
    onPost_ = std::move(onPost);
}

nlohmann::json GameServer::saveState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock and the sid counter are saved too, so a restored server goes on from them instead
    // of repeating sids and update times.
    nlohmann::json out = {
        {"clock", clock_}, {"nextSid", nextSid_}, {"accounts", nlohmann::json::object()}};
    for (const auto& [sid, a] : accounts_)
        out["accounts"][sid] = {{"said", a.said},
                                {"record", a.record},
                                {"slots", a.slots},
                                {"updateTime", a.updateTime}};
    out["lists"] = listsState();
    return out;
}

void GameServer::loadState(const nlohmann::json& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Anything but an object changes nothing. An object without "accounts" leaves the server with
    // none, while a missing clock or counter keeps its present value.
    if (!state.is_object()) return;
    accounts_.clear();
    clock_ = state.value("clock", clock_);
    nextSid_ = state.value("nextSid", nextSid_);
    if (state.contains("lists")) loadListsState(state["lists"]);
    if (!state.contains("accounts") || !state["accounts"].is_object()) return;
    for (const auto& [sid, a] : state["accounts"].items()) {
        Account acc;
        acc.said = a.value("said", "");
        acc.record = a.value("record", std::map<std::string, std::string>{});
        acc.slots = a.value("slots", std::map<std::string, std::string>{});
        acc.updateTime = a.value("updateTime", 0LL);
        accounts_[sid] = acc;
    }
}

// Each call moves the clock on, so two uploads get different update times, which downloadRecord
// relies on to tell them apart.
long long GameServer::tick() {
    clock_ += 1000;
    return clock_;
}

std::string GameServer::newAccount(const std::string& said) {
    // With nextSid_ at 7 this gives "S100007".
    const std::string sid = "S" + std::to_string(100000 + nextSid_++);
    // One account per sign-in id: a new account takes the binding.
    for (auto& [k, a] : accounts_)
        if (!said.empty() && a.said == said) a.said.clear();
    accounts_[sid].said = said;
    if (!newAccountTools_.empty()) accounts_[sid].record["tools"] = newAccountTools_;
    return sid;
}

bool GameServer::proved(const Post& post, const std::string& said) const {
    // When not strict, any sign-in id passes, even an empty one. When strict, the token must have
    // been issued for exactly this id.
    if (!strict_) return true;
    const auto it = tokens_.find(post.field("idtoken"));
    return it != tokens_.end() && it->second == said && !said.empty();
}

namespace {
const char* const kSlots[] = {"data_00", "data_01", "data_02", "data_03"};

GameServer::Reply fail(const std::string& why) {
    return GameServer::result("Fail", {{"Description", why}});
}

std::string sidOf(const std::map<std::string, GameServer::Account>& accounts,
                  const std::string& said) {
    // Unbound accounts hold an empty sign-in id, so an empty one must match none of them.
    if (said.empty()) return {};
    for (const auto& [sid, a] : accounts)
        if (a.said == said) return sid;
    return {};
}
}  // namespace

GameServer::Reply GameServer::recordReply(const Post& post) {
    const std::string sid = post.field("sid");
    const auto it = accounts_.find(sid);
    // The test for an empty binding keeps a post without "said" from matching an unbound account.
    if (it == accounts_.end() || it->second.said.empty() || it->second.said != post.field("said"))
        return fail("no such account for this sign-in");
    Account& a = it->second;
    if (post.name == "downloadRecord") {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [type, data] : a.record)
            list.push_back({{"type", type}, {"title", ""}, {"data", data}});
        // With updateTime 5000, a "utime" of "5000" gives "U" and "4000" gives "D". The two are
        // compared as text.
        const bool upload =
            a.updateTime == 0 || post.field("utime") == std::to_string(a.updateTime);
        return result("Success", {{"Record", list},
                                  {"UpdateTime", std::to_string(a.updateTime)},
                                  {"NowTime", std::to_string(clock_)},
                                  {"action", upload ? "U" : "D"}});
    }
    // uploadRecord: a list that decodes whole, merged type by type.
    const nlohmann::json list = nlohmann::json::parse(post.field("Record"), nullptr, false);
    // Parsing does not throw here; text that is not JSON gives a discarded value, which is no list
    // either.
    if (!list.is_array()) return fail("Record is not a list");
    // Entries are gathered here first, so a malformed one fails the upload before the account is
    // touched. For a repeated type the last entry wins.
    std::map<std::string, std::string> sent;
    for (const nlohmann::json& e : list) {
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() ||
            (e.contains("data") && !e["data"].is_string()))
            return fail("malformed record entry");
        sent[e["type"].get<std::string>()] = e.value("data", "");
    }
    const bool fresh = a.updateTime == 0;
    // After the first upload, a sent token must equal the stored one as text, with "0" for none
    // stored. If the ledger has "50" and "0" is sent, the answer is "DTOKEN" and nothing is
    // merged. An upload without a token skips this test.
    if (!fresh && sent.count("token") != 0) {
        const std::string ledger = a.record.count("token") != 0 ? a.record["token"] : "0";
        if (sent["token"] != ledger)
            return result(
                "Success",
                {{"action", "DTOKEN"}, {"Msg", ""}, {"UpdateTime", std::to_string(a.updateTime)}});
    }
    // Types that were not sent keep their stored data.
    for (const auto& [type, data] : sent) a.record[type] = data;
    a.updateTime = tick();
    return result("Success",
                  {{"action", "U"}, {"Msg", ""}, {"UpdateTime", std::to_string(a.updateTime)}});
}

GameServer::Reply GameServer::transferReply(const Post& post) {
    if (post.name == "AndroidTrans_checkAccount") {
        const std::string said = post.field("said");
        if (!proved(post, said)) return fail("identity not proved");
        const std::string sid = sidOf(accounts_, said);
        return result("Success", {{"hasAccount", sid.empty() ? "False" : "True"}, {"sid", sid}});
    }
    // The field name is matched letter by letter, so its spelling here is part of the protocol.
    const std::string from = post.field("sorce_SAID");
    const std::string to = post.field("target_SAID");
    // The proof is asked for the receiving id, not for the one that gives the account up.
    if (!proved(post, to)) return fail("identity not proved");
    const std::string sid = sidOf(accounts_, from);
    // The target must not have an account yet, which keeps one account per sign-in id.
    if (sid.empty() || !sidOf(accounts_, to).empty()) return fail("no record to move");
    Account& a = accounts_[sid];
    a.said = to;
    // The move's gift goes on the server's own ledger.
    long long tokens = 0;
    // stoll throws on text that does not start with a number or is out of range; the ledger then
    // counts as 0.
    try {
        tokens = std::stoll(a.record.count("token") != 0 ? a.record["token"] : "0");
    } catch (...) {
        tokens = 0;
    }
    // A ledger of "0" becomes "50". With updateTime set below, a later upload that still sends "0"
    // is answered with "DTOKEN".
    a.record["token"] = std::to_string(tokens + 50);
    a.updateTime = tick();
    return result("Success", {{"sid", sid}});
}

// The first handler that knows the name answers; a name none of them knows gets a plain "Success".
GameServer::Reply GameServer::modelReply(const Post& post) {
    if (Reply lists; listsReply(post, lists)) return lists;
    if (post.name == "getBoardNotice") return result("Success", {{"Notice", "0"}, {"Url", ""}});
    if (post.name == "checkLogin") {
        const std::string said = post.field("said");
        if (said.empty() || !proved(post, said)) return fail("identity not proved");
        std::string device = post.field("sid");
        // An unknown sid counts as none. Clearing it also keeps the lookups below from adding an
        // account under it.
        if (accounts_.count(device) == 0) device.clear();
        const std::string mine = sidOf(accounts_, said);
        std::string status;
        std::string sid;
        // The device's sid decides first: none known, bound to this sign-in, unbound, or bound to
        // another. In the last case the sign-in's own account is given if it has one; otherwise
        // the device's sid goes back and no account is made.
        if (device.empty()) {
            status = mine.empty() ? "CreateNew_Normal" : "Login_NoClientSID";
            sid = mine.empty() ? newAccount(said) : mine;
        } else if (accounts_[device].said == said) {
            status = "Login_Normal";
            sid = device;
        } else if (accounts_[device].said.empty()) {
            status = "CreateNew_UnBind";
            sid = newAccount(said);
        } else if (!mine.empty()) {
            status = "Login_DifferentSID";
            sid = mine;
        } else {
            status = "LogoutOrNew";
            sid = device;
        }
        return result("Success", {{"Status", status},
                                  {"sid", sid},
                                  {"UpdateTime", std::to_string(accounts_[sid].updateTime)}});
    }
    if (post.name == "getSID") {
        const std::string said = post.field("said");
        if (said.empty() || !proved(post, said)) return fail("identity not proved");
        const std::string sid = newAccount(said);
        return result("Success", {{"sid", sid}, {"UpdateTime", "0"}});
    }
    if (std::optional<Reply> shop = shopReply(post)) return *shop;
    if (post.name == "downloadRecord" || post.name == "uploadRecord") return recordReply(post);
    if (post.name == "AndroidTrans_checkAccount" || post.name == "AndroidTrans_transAccount")
        return transferReply(post);
    if (post.name == "uploadGame" || post.name == "downloadGame") {
        const auto it = accounts_.find(post.field("sid"));
        if (it == accounts_.end() || it->second.said != post.field("said") ||
            it->second.said.empty())
            return fail("no such account for this sign-in");
        if (post.name == "uploadGame") {
            // A slot missing from the post is stored as empty text, replacing what was there. The
            // update time stays, so a slot upload does not affect the record's "U" or "D".
            for (const char* key : kSlots) it->second.slots[key] = post.field(key);
            return result("Success", {{"UpdateTime", std::to_string(it->second.updateTime)}});
        }
        nlohmann::json reply = {{"Result", "Success"},
                                {"UpdateTime", std::to_string(it->second.updateTime)}};
        // Slots go beside "Result" at the top level, so an account without slots sends none of
        // these members.
        for (const auto& [k, v] : it->second.slots) reply[k] = v;
        return json(reply);
    }
    return result("Success");
}

void GameServer::handle(const httplib::Request& req, httplib::Response& res,
                        const std::string& name, const std::string& path) {
    Post post;
    post.path = path;
    post.name = name;
    // The body's fields in the order sent, decoded.
    std::size_t start = 0;
    const std::string& body = req.body;
    // Pairs are split before decoding, so an encoded "&" or "=" stays inside its value. "a=1&b"
    // gives a with "1" and b with empty text; an empty body gives no fields.
    while (start <= body.size() && !body.empty()) {
        std::size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        post.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                                 eq == std::string::npos
                                     ? std::string()
                                     : httplib::detail::decode_url(pair.substr(eq + 1), true));
        start = amp + 1;
    }
    Reply reply;
    std::function<void(const Post&)> onPost;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Copied under the lock but called after it is released, so the callback may itself call
        // this server's methods.
        onPost = onPost_;
        posts_.push_back(post);
        auto& queue = scripts_[name];
        if (!queue.empty()) {
            reply = queue.front();
            queue.pop_front();
        } else {
            reply = modelReply(post);
        }
        if (reply.kind == Kind::Never) {
            // The wait gives up the mutex, so other posts are answered meanwhile. A held post
            // returns from here without reaching onPost.
            held_.wait(lock, [this] { return release_; });
            res.status = 503;
            res.set_content("released", "text/plain");
            return;
        }
    }
    // The model has already applied the post, but the response has not been sent yet.
    if (onPost) onPost(post);
    switch (reply.kind) {
        case Kind::Late:
            // Slept without the lock, so a late reply does not hold up other requests.
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMillis));
            res.set_content(reply.body, "application/json");
            return;
        case Kind::Status:
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
            return;
        case Kind::Drop:
            // Announces 1000 bytes, writes 10 and returns false, which breaks the connection in
            // the middle of the body.
            res.set_content_provider(1000, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         const std::string part = "{\"Result\":";
                                         sink.write(part.data(), part.size());
                                         return false;
                                     });
            return;
        case Kind::Body:
        // A Never reply has already returned above; the case is here so that the switch names
        // every kind.
        case Kind::Never:
            res.set_content(reply.body, "application/json");
            return;
    }
}

}  // namespace test
