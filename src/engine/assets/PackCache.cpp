/*
 * Fetches graphics packs by URL and keeps them on disk under a name made from checksum and
 * version. fetch answers at once from a stored file that passes its checks; otherwise it records a
 * Pending under a fresh key and starts a download, which ends in downloaded. There the bytes must
 * match the checksum and open as a pack before store may write them, and dropOthers then clears
 * the older copies. Keeping a pack is optional: when there is no room or the write fails, the
 * caller still gets it.
 */
#include "engine/assets/PackCache.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <system_error>

#include "engine/assets/Crc32.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tmp-";

// statvfs needs a path that exists, and the cache folder may not have been created yet, so this
// climbs to the nearest existing ancestor.
std::optional<std::uint64_t> statvfsFree(const fs::path& dir) {
    fs::path p = dir;
    std::error_code ec;
    while (!p.empty() && !fs::exists(p, ec)) {
        // The root directory is its own parent; without this test the climb would not end.
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    struct statvfs st {};
    if (p.empty() || statvfs(p.c_str(), &st) != 0) return std::nullopt;
    // f_bavail counts blocks open to unprivileged users, in units of f_frsize. Both are widened
    // first so that the product is not cut to 32 bits.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

Job<PackFetchResult> completed(PackFetchResult r) {
    Job<PackFetchResult> job;
    job.complete(std::move(r));
    return job;
}

Job<PackFetchResult> failed(std::string why) {
    PackFetchResult r;
    r.error = std::move(why);
    return completed(std::move(r));
}

}  // namespace

// root_ reads options_ rather than the moved-from parameter, so options_ must be declared before
// it in the class.
PackCache::PackCache(HttpClient& http, PackCacheOptions options)
    : http_(http),
      options_(std::move(options)),
      root_(options_.root.empty() ? defaultRoot() : options_.root),
      freeSpace_(statvfsFree) {}

PackCache::~PackCache() {
    // The download callbacks hold this, so running exchanges are aborted before the cache goes,
    // and each waiting job is completed with an error rather than left open. http_ must still be
    // alive here.
    for (auto& [key, p] : pending_) {
        http_.abort(p.exchange);
        PackFetchResult r;
        r.error = "aborted";
        p.job.complete(std::move(r));
    }
}

fs::path PackCache::defaultRoot() {
    // Only an absolute path counts; an empty or relative value is passed over for the next choice.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x != nullptr && *x == '/')
        return fs::path(x) / "dalbrix" / "packs";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/')
        return fs::path(h) / ".cache" / "dalbrix" / "packs";
    return fs::temp_directory_path() / "dalbrix-cache" / "packs";
}

std::optional<std::string> PackCache::packNameOf(const std::string& url) {
    // The query goes first, so a slash inside it is not taken for a path separator.
    // "p/basicmap.v2.zip?x=a/b" becomes "basicmap", cut at the first dot of the last segment.
    std::string s = url.substr(0, url.find_first_of("?#"));
    const auto slash = s.find_last_of('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    const auto dot = s.find('.');
    if (dot != std::string::npos) s = s.substr(0, dot);
    // The name becomes a folder under root_, so it has to pass the pack name check. A URL ending
    // in a slash leaves an empty name.
    if (!GraphicsPack::isValidPackName(s)) return std::nullopt;
    return s;
}

fs::path PackCache::pathFor(const std::string& pack, int version, std::uint32_t crc) const {
    std::string file = crcTag(crc);
    // Version 3 adds "-v3" and version 0 adds nothing. A new checksum or version thus means a new
    // path, and the older file is not found by fetch.
    if (version != 0) file += "-v" + std::to_string(version);
    return root_ / pack / (file + ".pack");
}

std::uint64_t PackCache::freeSpaceBytes() const {
    if (!freeSpace_) return 0;
    // Unknown free space counts as none, so downloaded then uses the pack without storing it.
    return freeSpace_(root_).value_or(0);
}

Job<PackFetchResult> PackCache::fetch(const std::string& url, int version, std::uint32_t crc) {
    // Zero stands for a missing checksum and is refused before the disk or network is touched.
    if (crc == 0) return failed("no checksum");
    const auto name = packNameOf(url);
    if (!name) return failed("bad pack address");
    const fs::path path = pathFor(*name, version, crc);

    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        std::string why;
        std::vector<std::uint8_t> bytes;
        // A stored file is checked as strictly as a download. A failed check falls through to the
        // warning, the removal and a new download.
        if (readFileBounded(path, options_.limits.maxPackBytes, bytes, why)) {
            if (crc32Of(bytes) != crc) {
                why = "checksum differs";
            } else if (auto pack = GraphicsPack::open(bytes, &why, options_.limits)) {
                PackFetchResult r;
                r.pack = std::move(pack);
                r.fromCache = true;
                return completed(std::move(r));
            }
        }
        logWarning("pack cache: the stored " + *name + " is damaged (" + why +
                   "); fetching it again");
        fs::remove(path, ec);
    }

    const std::uint64_t key = nextKey_++;
    Pending p;
    p.pack = *name;
    p.path = path;
    p.crc = crc;
    // Copied before p is moved into pending_; the caller is answered when the stored job
    // completes.
    Job<PackFetchResult> job = p.job;
    HttpRequest req;
    req.name = "pack " + *name;
    req.url = url;
    req.allowFile = true;
    req.maxBytes = options_.limits.maxPackBytes;
    req.timeoutSeconds = options_.timeoutSeconds;
    // Captures the key, not a reference into the map, so a call for an entry already gone is
    // simply ignored.
    req.onDone = [this, key](const HttpResult& r) { downloaded(key, r); };
    auto it = pending_.emplace(key, std::move(p)).first;
    it->second.exchange = http_.start(std::move(req)).id;
    return job;
}

void PackCache::downloaded(std::uint64_t key, const HttpResult& r) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return;
    // Taken out of the map before the job completes, so whatever reacts to the completion no
    // longer finds this entry pending.
    Pending p = std::move(it->second);
    pending_.erase(it);

    PackFetchResult out;
    if (!r.ok()) {
        out.error = r.error.empty() ? std::string("download failed") : r.error;
        p.job.complete(std::move(out));
        return;
    }
    // The body is read in place: a pack may be tens of megabytes.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(r.body.data()),
                                              r.body.size());
    if (crc32Of(bytes) != p.crc) {
        logWarning("pack cache: " + p.pack + " arrived with another checksum");
        out.error = "checksum mismatch";
        p.job.complete(std::move(out));
        return;
    }
    std::string why;
    out.pack = GraphicsPack::open(bytes, &why, options_.limits);
    if (!out.pack) {
        logWarning("pack cache: " + p.pack + " is not a usable pack: " + why);
        out.error = "bad pack: " + why;
        p.job.complete(std::move(out));
        return;
    }
    const std::uint64_t free = freeSpaceBytes();
    // A pack of 30 MB with a margin of 50 MB needs 80 MB free; exactly 80 is enough.
    if (free < bytes.size() + options_.spaceMargin) {
        logWarning("pack cache: no room to keep " + p.pack + "; it is used this run only");
    } else if (!store(p.path, bytes, why)) {
        logWarning("pack cache: cannot keep " + p.pack + ": " + why);
    } else {
        out.stored = true;
        // Runs only after a successful store, so an older copy stays on disk when the new one
        // could not be kept.
        dropOthers(p.path);
    }
    p.job.complete(std::move(out));
}

bool PackCache::store(const fs::path& path, std::span<const std::uint8_t> bytes,
                      std::string& why) const {
    // The temporary is named ".<pack>.tmp-XXXXXX", which dropOthers clears (kTempMark); the
    // cached packs are the user's alone, as they always were.
    return writeFileAtomically(
        path, bytes, why,
        {.mode = fs::perms::owner_read | fs::perms::owner_write, .makeFolders = true});
}

// Looks only in the folder of this one pack, so other packs are untouched, and files that are
// neither packs nor temporaries stay.
void PackCache::dropOthers(const fs::path& keep) const {
    std::error_code ec;
    for (fs::directory_iterator it(keep.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        const bool ours = n.ends_with(".pack") || n.find(kTempMark) != std::string::npos;
        if (ours && it->path().filename() != keep.filename()) {
            // Removal has its own error code: a file that cannot be deleted must not end the loop,
            // which stops on ec.
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace engine
