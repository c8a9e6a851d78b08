#pragma once
// The app's settings that are not the player's: server addresses, the web view's hosts,
// the local display name. They come from a config file ($XDG_CONFIG_HOME/dalbrix/config,
// "key = value" lines, '#' comments) and then from environment variables, which win. With
// no server address the game is offline and every online flow takes its offline path.
//
// Every value is checked as it is read; a bad one is logged as a warning and ignored, and
// the setting keeps what it had (the default, or the file's value under a bad variable).
// The file is read through engine::readFileBounded: one over kMaxFileBytes is not read,
// and lines after the kMaxLines-th are ignored, each with one warning. docs/app.md.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct AppConfig {
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;  // the config file
    static constexpr int kMaxLines = 1000;                   // lines read of it
    static constexpr std::size_t kMaxUrlBytes = 2048;        // a server address
    static constexpr std::size_t kMaxHostBytes = 253;        // a host name (DNS's bound)
    static constexpr std::size_t kMaxWebHosts = 64;          // hosts of web_hosts
    static constexpr std::size_t kMaxDisplayNameBytes = 64;  // longer names are cut

    std::string gameServer;              // DALBRIX_GAME_SERVER / game_server
    std::string fileServer;              // DALBRIX_FILE_SERVER / file_server
    std::string storePage;               // DALBRIX_STORE_PAGE / store_page: the app's page
    std::string fanPage;                 // DALBRIX_FAN_PAGE / fan_page: customer service
    std::string privacyPage;             // DALBRIX_PRIVACY_PAGE / privacy_page
    std::vector<std::string> webHosts;   // DALBRIX_WEB_HOSTS / web_hosts, comma-separated
    std::string displayName = "Player";  // DALBRIX_DISPLAY_NAME / display_name
    bool advertsAvailable = false;       // DALBRIX_ADVERTS / adverts: house adverts on
    int testing = 1;  // DALBRIX_TESTING / testing: the game server's "testing" field, 0 or 1
    // DALBRIX_SEALED_KEYS (environment only): the sealed store's five key strings joined by
    // ","; empty for the build's own. Checked by the boot, never logged.
    std::string sealedKeys;

    // The environment as load() sees it: the value of a variable, or null.
    using Environment = std::function<const char*(const char*)>;
    static const char* processEnvironment(const char* name);  // std::getenv

    // Reads the file (when it exists; an empty path reads none) and then the environment;
    // bad lines and values are logged and skipped.
    static AppConfig load(const std::filesystem::path& file,
                          const Environment& env = processEnvironment);
    static std::filesystem::path defaultFile();
    // Applies the lines of a config text (at most kMaxLines), logging each bad one as
    // "<where>:<line>: ..."; load() reads the file's text through this.
    void read(std::string_view text, const std::string& where);
    // Applies one "key = value" setting. Empty when applied; otherwise why not ("unknown
    // setting", or what is wrong with the value), and the setting is left as it was.
    std::string set(std::string_view key, std::string_view value);
};

}  // namespace app
