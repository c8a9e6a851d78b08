#pragma once
// The app's settings that are not the player's: server addresses, the web view's hosts,
// the local display name. They come from a config file ($XDG_CONFIG_HOME/dalbrix/config,
// "key = value" lines, '#' comments) and then from environment variables, which win. With
// no server address the game is offline and every online flow takes its offline path.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct AppConfig {
    std::string gameServer;              // DALBRIX_GAME_SERVER / game_server
    std::string fileServer;              // DALBRIX_FILE_SERVER / file_server
    std::vector<std::string> webHosts;   // DALBRIX_WEB_HOSTS / web_hosts, comma-separated
    std::string displayName = "Player";  // DALBRIX_DISPLAY_NAME / display_name
    bool advertsAvailable = false;       // DALBRIX_ADVERTS / adverts: house adverts on

    // Reads the file (when it exists) and then the environment; bad lines are logged.
    static AppConfig load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
    // Applies one "key = value" setting; false for an unknown key.
    bool set(const std::string& key, const std::string& value);
};

}  // namespace app
