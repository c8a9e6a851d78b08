#include "engine/store/InstallSecret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/store/KeptCopy.h"
#include "engine/store/SealedStore.h"

namespace engine {
namespace {

enum class ReadResult { Ok, Missing, Damaged, Failed };

std::string errnoText(int e) {
    return std::strerror(e);
}

// Reads exactly kBytes; one byte more is read so that a longer file shows as damaged.
ReadResult readSecret(const std::filesystem::path& file, InstallSecret::Bytes& out,
                      std::size_t& size, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = errnoText(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errnoText(errno);
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    unsigned char buf[InstallSecret::kBytes + 1];
    std::size_t got = 0;
    while (got < sizeof buf) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText(errno);
            ::close(fd);
            sodium_memzero(buf, sizeof buf);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    size = got;
    if (got != InstallSecret::kBytes) {
        sodium_memzero(buf, sizeof buf);
        return ReadResult::Damaged;
    }
    std::memcpy(out.data(), buf, InstallSecret::kBytes);
    sodium_memzero(buf, sizeof buf);
    return ReadResult::Ok;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already atomic, this makes it durable
    ::close(fd);
}

// Writes the secret beside file and puts it in place. With replace false it never
// overwrites: when another process made the file first, lostRace is set and nothing moves.
bool writeSecret(const std::filesystem::path& file, const InstallSecret::Bytes& bytes, bool replace,
                 bool& lostRace, std::string& error) {
    std::string tmp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // made with mode 0600
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + errnoText(errno);
        return false;
    }
    bool ok =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && engine::writeAllToFd(fd, bytes) && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        error = "cannot write " + tmp + ": " + errnoText(e);
        ::unlink(tmp.c_str());
        return false;
    }
    if (replace) {
        if (::rename(tmp.c_str(), file.c_str()) != 0) {
            if (errno == ENOENT) {  // our temporary file was taken for a stale one: go round
                lostRace = true;
                return true;
            }
            error = "cannot put " + file.string() + " in place: " + errnoText(errno);
            ::unlink(tmp.c_str());
            return false;
        }
    } else if (::link(tmp.c_str(), file.c_str()) == 0) {
        ::unlink(tmp.c_str());
    } else if (errno == EEXIST || errno == ENOENT) {
        // EEXIST: another process made the secret first. ENOENT: another process starting
        // at the same time took our temporary file for a stale one. Either way, go round.
        ::unlink(tmp.c_str());
        lostRace = true;
        return true;
    } else if (::rename(tmp.c_str(), file.c_str()) != 0) {  // a file system without links
        error = "cannot put " + file.string() + " in place: " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

// An exclusive lock on a damaged secret file, held only while that file is still the one
// at the path and still of the wrong size (another process may have replaced it first).
class DamagedLock {
public:
    static constexpr int kLockWaitMs = 5000;

    DamagedLock() = default;
    explicit DamagedLock(const std::filesystem::path& file) {
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        // Another process holds the lock only while it writes a secret; a file system
        // without locks leaves only the check below.
        bool locked = false;
        bool noLocks = false;
        for (int waited = 0; !locked && !noLocks && waited < kLockWaitMs; waited += 5) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                locked = true;
            else if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
                noLocks = true;
            else
                ::usleep(5000);
        }
        struct stat mine {};
        struct stat current {};
        held_ = (locked || noLocks) && ::fstat(fd_, &mine) == 0 &&
                ::stat(file.c_str(), &current) == 0 && mine.st_dev == current.st_dev &&
                mine.st_ino == current.st_ino &&
                mine.st_size != static_cast<off_t>(InstallSecret::kBytes);
    }
    ~DamagedLock() { release(); }
    DamagedLock(const DamagedLock&) = delete;
    DamagedLock& operator=(DamagedLock&& other) noexcept {
        if (this != &other) {
            release();
            fd_ = std::exchange(other.fd_, -1);
            held_ = std::exchange(other.held_, false);
        }
        return *this;
    }
    bool held() const { return held_; }

private:
    void release() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
        fd_ = -1;
        held_ = false;
    }
    int fd_ = -1;
    bool held_ = false;
};

// Removes the temporary files (file + ".tmp-XXXXXX") that a process killed while making the
// secret left behind: each holds a secret that never came into use.
void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(),
                                           ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0)
            logInfo("sealed store: removed " + it->path().string() +
                    ", left by an interrupted start");
    }
}

}  // namespace

std::unique_ptr<InstallSecret> InstallSecret::load(const std::filesystem::path& file,
                                                   std::string& error) {
    error.clear();
    if (!SealedStore::cryptoReady()) {
        error = "the crypto library cannot start";
        return nullptr;
    }
    removeStaleTemporaries(file);
    std::unique_ptr<InstallSecret> s(new InstallSecret);
    // A lost creation race sends us round again to read the winner's secret.
    for (int round = 0; round < 4; ++round) {
        std::size_t size = 0;
        std::string why;
        bool replace = false;
        DamagedLock lock;  // held until the new secret is in place
        switch (readSecret(file, s->bytes_, size, why)) {
            case ReadResult::Ok:
                return s;
            case ReadResult::Failed:
                error = "cannot read the install secret " + file.string() + ": " + why;
                return nullptr;
            case ReadResult::Missing:
                break;
            case ReadResult::Damaged: {
                // Two processes may find the same damaged file: the one that holds its lock
                // replaces it, and the other goes round to read the new secret.
                lock = DamagedLock(file);
                if (!lock.held()) continue;
                // Its bytes are kept (a hard link under a free name) before the new secret
                // replaces it; when they cannot be kept, nothing is replaced.
                std::string keepError;
                if (s->keptAside_.empty())
                    s->keptAside_ = keepCopy(file, ".damaged", true, keepError);
                if (s->keptAside_.empty()) {
                    error = "the install secret " + file.string() + " is damaged (" +
                            std::to_string(size) + " bytes) and " + keepError;
                    return nullptr;
                }
                s->damagedBytes_ = size;
                replace = true;
                break;
            }
        }
        randombytes_buf(s->bytes_.data(), s->bytes_.size());
        bool lostRace = false;
        if (!writeSecret(file, s->bytes_, replace, lostRace, why)) {
            error = "cannot make the install secret: " + why;
            return nullptr;
        }
        if (!lostRace) {
            s->renewed_ = true;
            return s;
        }
    }
    error = "the install secret " + file.string() + " keeps changing under us";
    return nullptr;
}

InstallSecret::~InstallSecret() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

}  // namespace engine
