/*
 * Replaces a file in one step: the bytes go to a temporary in the same folder, which is then
 * renamed over the target, so a reader finds the old content or the new but no mixture. Mode,
 * content and the optional fsync must be done before the rename, and the folder is synced after
 * it. If a step fails once the temporary exists, the temporary is unlinked and the target is left
 * as it was.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) {
    return std::error_code(e, std::generic_category()).message();
}

// The process's umask, read without changing it (umask(2) would set it, racing any thread
// that creates a file meanwhile). Nothing when the kernel does not say.
std::optional<mode_t> currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) continue;
        try {
            // The value is octal: a field of 0022 is read as 18 in decimal, the mask 022.
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which here means the current directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already atomic, this makes it durable
    ::close(fd);
}

}  // namespace

bool writeAllToFd(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken and
        // retries when a signal interrupts it.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, or the loop could spin without progress.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool writeFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error, const AtomicWriteOptions& options) {
    const fs::path folder = file.parent_path();
    if (options.makeFolders && !folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // rename cannot cross file systems, hence a temporary beside the target. mkostemp replaces the
    // X's in place, so `tmp` afterwards holds the real name.
    std::string tmp = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // made with mode 0600
    if (fd < 0) {
        error = "cannot create a temporary beside " + file.string() + ": " + errnoText(errno);
        return false;
    }
    // Stays at 0600 when no mode is given and the umask is unknown. With a umask of 022 the mode
    // becomes 0666 & ~022 = 0644, as for an ordinarily created file.
    mode_t mode = 0600;
    if (options.mode) {
        mode = static_cast<mode_t>(*options.mode & fs::perms::mask);
    } else if (const auto mask = currentUmask()) {
        mode = static_cast<mode_t>(0666 & ~*mask);
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAllToFd(fd, bytes) &&
              (!options.durable || ::fsync(fd) == 0);
    // Saved at once, because close may overwrite errno.
    int e = errno;
    // close can report a delayed write error, so it counts as a failure, but it does not replace
    // an earlier one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        error = "cannot write " + tmp + ": " + errnoText(e);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot put " + file.string() + " in place: " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file is already in place, so a failed folder sync does not change the result.
    if (options.durable) syncFolder(folder);
    return true;
}

bool writeFileAtomically(const fs::path& file, std::string_view text, std::string& error,
                         const AtomicWriteOptions& options) {
    return writeFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error,
        options);
}

}  // namespace engine
