#include "engine/store/KeptCopy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

bool taken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// link() is not offered by every file system; these say so rather than fail.
bool noLinks(int e) {
    return e == EPERM || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK;
}

// Gives to the same file as from, never replacing to; false with errno set otherwise.
bool linkWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          bool& linked) {
    linked = false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        linked = true;
        return true;
    }
    if (!noLinks(errno)) return false;
    if (taken(to)) {  // the check and the rename are not atomic, but nothing else races here
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    bool linked = false;
    if (!linkWithoutReplacing(from, to, linked)) return false;
    if (linked) ::unlink(from.c_str());
    return true;
}

std::filesystem::path keepCopy(const std::filesystem::path& file, std::string_view suffix,
                               bool keepOriginal, std::string& error,
                               std::initializer_list<const char*> companions) {
    const std::string base = file.string() + std::string(suffix);
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        bool used = taken(target);
        for (const char* c : companions) used = used || taken(target + c);
        if (used) continue;
        bool linked = false;
        if (linkWithoutReplacing(file, target, linked)) {
            if (linked && !keepOriginal) ::unlink(file.c_str());
            return target;
        }
        if (errno != EEXIST) {
            error = "cannot keep it as " + target + ": " + std::strerror(errno);
            return {};
        }
    }
    error = "there are already " + std::to_string(kMaxKeptCopies) + " kept copies of " +
            file.string() + "; remove some of them";
    return {};
}

}  // namespace engine
