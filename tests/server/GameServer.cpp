#include "GameServer.h"

#include <chrono>

namespace test {

std::string GameServer::Post::field(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

GameServer::Reply GameServer::json(const nlohmann::json& object) {
    return {Kind::Body, object.dump(), 200, 0};
}

GameServer::Reply GameServer::result(const std::string& verdict, nlohmann::json extra) {
    if (!extra.is_object()) extra = nlohmann::json::object();
    extra["Result"] = verdict;
    return json(extra);
}

GameServer::Reply GameServer::array() {
    return {Kind::Body, R"([{"Result":"Success"}])", 200, 0};
}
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

GameServer::GameServer() {
    server_.Post(R"(/(DalbrixVorn|DalbrixVornAndroid)/(.+))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     handle(req, res, req.matches[2], req.path);
                 });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

GameServer::~GameServer() {
    releaseHeld();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string GameServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void GameServer::script(const std::string& name, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[name].push_back(std::move(reply));
}

std::vector<GameServer::Post> GameServer::posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
}

std::size_t GameServer::count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const Post& p : posts_) n += p.name == name ? 1 : 0;
    return n;
}

void GameServer::releaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    held_.notify_all();
}

std::map<std::string, std::string> GameServer::slots(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = accounts_.find(sid);
    return it != accounts_.end() ? it->second : std::map<std::string, std::string>{};
}

GameServer::Reply GameServer::modelReply(const Post& post) {
    if (post.name == "getBoardNotice") return result("Success", {{"Notice", "0"}, {"Url", ""}});
    if (post.name == "uploadGame") {
        auto& slots = accounts_[post.field("sid")];
        for (const char* key : {"data_00", "data_01", "data_02", "data_03"})
            slots[key] = post.field(key);
        return result("Success", {{"UpdateTime", "1767225600000"}});
    }
    if (post.name == "downloadGame") {
        nlohmann::json reply = {{"Result", "Success"}};
        for (const auto& [k, v] : accounts_[post.field("sid")]) reply[k] = v;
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
    {
        std::unique_lock<std::mutex> lock(mutex_);
        posts_.push_back(post);
        auto& queue = scripts_[name];
        if (!queue.empty()) {
            reply = queue.front();
            queue.pop_front();
        } else {
            reply = modelReply(post);
        }
        if (reply.kind == Kind::Never) {
            held_.wait(lock, [this] { return release_; });
            res.status = 503;
            res.set_content("released", "text/plain");
            return;
        }
    }
    switch (reply.kind) {
        case Kind::Late:
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMillis));
            res.set_content(reply.body, "application/json");
            return;
        case Kind::Status:
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
            return;
        case Kind::Drop:
            res.set_content_provider(1000, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         const std::string part = "{\"Result\":";
                                         sink.write(part.data(), part.size());
                                         return false;
                                     });
            return;
        case Kind::Body:
        case Kind::Never:
            res.set_content(reply.body, "application/json");
            return;
    }
}

}  // namespace test
