#pragma once
// GameServer: a loopback game server for the online flows' tests. cpp-httplib on
// 127.0.0.1 and a port the system picks, on its own thread; it speaks the game's wire
// protocol (URL-encoded form posts to <base>/DalbrixVorn/<name>, notices under
// <base>/DalbrixVornAndroid/) with in-memory state, logs every post with its ordered,
// decoded form fields, and can be told, per request name, how to answer next: a JSON
// object (any "Result"), a JSON array, a body that is not JSON, an HTTP error status, a
// dropped connection, a late reply, or no answer at all.
//
//   test::GameServer server;                       // listening
//   app.config.gameServer = server.base();
//   server.script("getVersion", test::GameServer::result("Update"));
//   ... server.count("getVersion"), server.posts()[0].fields ...
//
// A request with nothing scripted gets the model's answer: notices "Notice" "0", the
// version "Success", uploads of slots kept per "sid".

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

class GameServer {
public:
    struct Post {
        std::string path;                                         // "/DalbrixVorn/getVersion"
        std::string name;                                         // "getVersion"
        std::vector<std::pair<std::string, std::string>> fields;  // in the order sent
        std::string field(const std::string& key) const;          // "" when absent
    };

    enum class Kind { Body, Status, Drop, Never, Late };
    struct Reply {
        Kind kind = Kind::Body;
        std::string body;
        int status = 200;
        int delayMillis = 0;  // Late: real time before the answer
    };

    static Reply json(const nlohmann::json& object);  // 200 with the JSON
    static Reply result(const std::string& verdict,
                        nlohmann::json extra = nlohmann::json::object());
    static Reply array();                                         // a JSON array
    static Reply notJson();                                       // "<html>...</html>"
    static Reply status(int code);                                // an HTTP error
    static Reply drop();                                          // promises more, sends less
    static Reply never();                                         // no answer until release
    static Reply late(int millis, const nlohmann::json& object);  // the reply, after a while

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    std::string base() const;                           // "http://127.0.0.1:<port>/"
    void script(const std::string& name, Reply reply);  // queued: one reply per post
    std::vector<Post> posts() const;
    std::size_t count(const std::string& name) const;
    void releaseHeld();  // answers every post held by never() (with an HTTP 503)

    // The account model: slot texts uploaded per sid ("data_00".."data_03").
    std::map<std::string, std::string> slots(const std::string& sid) const;

private:
    void handle(const httplib::Request& req, httplib::Response& res, const std::string& name,
                const std::string& path);
    Reply modelReply(const Post& post);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable held_;
    bool release_ = false;
    std::map<std::string, std::deque<Reply>> scripts_;
    std::vector<Post> posts_;
    std::map<std::string, std::map<std::string, std::string>> accounts_;  // sid -> slots
};

}  // namespace test
