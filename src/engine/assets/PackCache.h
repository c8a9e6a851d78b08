#pragma once
// The cache of graphics packs behind the loading screen's pack check:
//
//   engine::PackFetchResult r = co_await cache.fetch(url, 0, crc);
//   if (!r.error.empty()) ...       // the pack was not had
//   else if (r.pack) packs[name] = r.pack;
//
// fetch(url, version, crc) takes the pack name from the last segment of the address
// (".../GP_v7_0/basicmap.pack" is "basicmap"). When the cache holds that pack under that
// version and checksum, and the stored file still has that checksum, it is loaded from
// disk without the network. Otherwise it is downloaded (file:// addresses too), its
// CRC-32 checked against crc ("checksum mismatch" stores nothing), opened, stored
// atomically (a temporary file, fsync, rename, fsync of the folder) as
// <root>/<pack>/<crc8>.pack, and every older copy of that pack is deleted. A checksum of 0
// (a missing tag) is refused. When the disk has no room for it, the downloaded pack is
// still returned, only not kept (logged).
//
// The root is $XDG_CACHE_HOME/dalbrix/packs (~/.cache/dalbrix/packs) unless set; tests
// use a temporary folder and may replace the free-space query. The cache must be
// destroyed before the HTTP client it uses; downloads still running then end with the
// error "aborted". Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine/assets/GraphicsPack.h"
#include "engine/core/Steps.h"
#include "engine/net/HttpClient.h"

namespace engine {

struct PackFetchResult {
    PackPtr pack;            // the loaded pack; null is "none"
    std::string error;       // empty unless the fetch failed
    bool fromCache = false;  // loaded from disk, no download
    bool stored = false;     // downloaded and written to the cache
};

struct PackCacheOptions {
    std::filesystem::path root;            // empty: defaultRoot()
    double timeoutSeconds = 300;           // one download
    std::uint64_t spaceMargin = 1u << 20;  // free space left over after storing a pack
    PackLimits limits;                     // what a pack may hold
};

class PackCache {
public:
    // Free bytes on the file system of a folder; nothing when unknown.
    using FreeSpaceQuery =
        std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

    explicit PackCache(HttpClient& http, PackCacheOptions options = {});
    ~PackCache();
    PackCache(const PackCache&) = delete;
    PackCache& operator=(const PackCache&) = delete;

    static std::filesystem::path defaultRoot();
    const std::filesystem::path& root() const { return root_; }

    Job<PackFetchResult> fetch(const std::string& url, int version, std::uint32_t crc);

    // Free bytes where the cache lives (statvfs of the root, or of its nearest existing
    // parent); 0 when unknown.
    std::uint64_t freeSpaceBytes() const;
    void setFreeSpaceQuery(FreeSpaceQuery query) { freeSpace_ = std::move(query); }

    // Where a pack of that version and checksum is kept.
    std::filesystem::path pathFor(const std::string& pack, int version, std::uint32_t crc) const;
    // The pack name of an address: its last path segment without the extension, when that
    // is a valid pack name.
    static std::optional<std::string> packNameOf(const std::string& url);
    std::size_t downloadsInFlight() const { return pending_.size(); }

private:
    struct Pending {
        Job<PackFetchResult> job;
        std::string pack;
        std::filesystem::path path;
        std::uint32_t crc = 0;
        std::uint64_t exchange = 0;  // the download's id in the HTTP client
    };
    void downloaded(std::uint64_t key, const HttpResult& r);
    bool store(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string& why) const;
    void dropOthers(const std::filesystem::path& keep) const;

    HttpClient& http_;
    PackCacheOptions options_;
    std::filesystem::path root_;
    FreeSpaceQuery freeSpace_;
    std::map<std::uint64_t, Pending> pending_;  // downloads in flight, by key
    std::uint64_t nextKey_ = 1;
};

}  // namespace engine
