#pragma once
// The per-install random secret under the sealed store's key: 32 random bytes in a file of
// mode 0600 beside the preference database. It is made once, atomically (a temporary
// file is written, flushed to disk and then linked into place), so a crash never leaves a
// half-written secret and two processes starting together agree on one secret. Temporary
// files left by a process killed while making it are removed by the next load. A file of
// the wrong size is damaged: its bytes are kept as file + ".damaged" (".damaged-2", ...,
// never overwriting an earlier copy) and a new secret takes its place, under an exclusive
// lock on the damaged file so that two processes finding it together agree on one new
// secret; whatever was sealed under the old one then reads as absent. The bytes are wiped
// when this goes.

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class InstallSecret {
public:
    static constexpr std::size_t kBytes = 32;
    using Bytes = std::array<unsigned char, kBytes>;

    // Reads the secret from file, making it when the file is missing or damaged. Returns
    // null with the reason in error when the file can be neither read nor made.
    static std::unique_ptr<InstallSecret> load(const std::filesystem::path& file,
                                               std::string& error);
    ~InstallSecret();
    InstallSecret(const InstallSecret&) = delete;
    InstallSecret& operator=(const InstallSecret&) = delete;

    const Bytes& bytes() const { return bytes_; }  // the secret; never log it
    bool renewed() const { return renewed_; }      // made by this load (missing or damaged)
    // Where this load kept a damaged secret's bytes, or empty; damagedBytes() was its size.
    const std::filesystem::path& keptAside() const { return keptAside_; }
    std::size_t damagedBytes() const { return damagedBytes_; }

private:
    InstallSecret() = default;
    Bytes bytes_{};
    bool renewed_ = false;
    std::filesystem::path keptAside_;
    std::size_t damagedBytes_ = 0;
};

}  // namespace engine
