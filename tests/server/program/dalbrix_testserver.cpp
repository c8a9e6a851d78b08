// dalbrix-testserver: the loopback game server of the tests as a small program, for a
// person playing against it. It serves the account model on 127.0.0.1, prints one line per
// post (the request name and its field names, never their values) and keeps its state in
// memory or in the file given with --state. Its shop sells a few items (one on sale), its
// daily board has seven awards and every new account starts with three of each dice tool;
// the shop's order and daily state lives in memory only.
//
//   dalbrix-testserver [--port N] [--state FILE] [--strict]
//   DALBRIX_GAME_SERVER=http://127.0.0.1:N/ scripts/play

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "GameServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::cerr << "usage: dalbrix-testserver [--port N] [--state FILE] [--strict]\n";
    return 2;
}

void saveTo(const std::filesystem::path& file, const nlohmann::json& state) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << state.dump(2) << "\n";
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string stateFile;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || v < 0 || v > 65535) return usage();
            port = static_cast<int>(v);
        } else if (a == "--state" && i + 1 < argc) {
            stateFile = argv[++i];
        } else if (a == "--strict") {
            strict = true;
        } else {
            return usage();
        }
    }
    try {
        test::GameServer server(port);
        server.setStrict(strict);
        server.useDefaultContent();  // one sale, seven daily awards, dice tools on new accounts
        if (!stateFile.empty() && std::filesystem::exists(stateFile)) {
            std::ifstream in(stateFile);
            const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
            if (state.is_discarded()) {
                std::cerr << "dalbrix-testserver: " << stateFile << " is not a state file\n";
                return 1;
            }
            server.loadState(state);
        }
        std::mutex out;
        server.setOnPost([&](const test::GameServer::Post& post) {
            std::string line = post.name;
            for (const auto& [k, v] : post.fields) line += " " + k;
            {
                std::lock_guard<std::mutex> lock(out);
                std::cout << line << std::endl;
            }
            if (!stateFile.empty()) saveTo(stateFile, server.saveState());
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::cout << "dalbrix-testserver listening on " << server.base() << std::endl;
        while (g_stop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!stateFile.empty()) saveTo(stateFile, server.saveState());
    } catch (const std::exception& e) {
        std::cerr << "dalbrix-testserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
