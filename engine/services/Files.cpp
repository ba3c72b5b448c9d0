#include "engine/services/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tolvane::Engine {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& operation, const fs::path& path, int code) {
    throw FileError(operation + " '" + path.string() + "': " + std::strerror(code), code);
}

// Closes a descriptor on every exit path.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }
    // Closes now and reports the result, since close can report a late write error.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("cannot write", path, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void Sync(int fd, const fs::path& path) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            ThrowErrno("cannot flush", path, errno);
        }
    }
}

void Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ThrowErrno("cannot rename to '" + to.string() + "'", from, errno);
    }
}

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes `backup` a second name of the current content of `target`. A hard link
// costs no copy and no flush (the content was flushed when it was written);
// file systems without hard links get a flushed copy instead.
void KeepBackup(const fs::path& target, const fs::path& backup) {
    const fs::path staging = fs::path(backup.string() + ".tmp");
    if (::unlink(staging.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno("cannot remove", staging, errno);
    }
    if (::link(target.c_str(), staging.c_str()) != 0) {
        const int code = errno;
        if (code != EPERM && code != EXDEV && code != ENOTSUP && code != EOPNOTSUPP && code != EMLINK &&
            code != ENOSYS) {
            ThrowErrno("cannot link", staging, code);
        }
        const std::optional<std::string> old = ReadWholeFile(target);
        WriteFileDurably(staging, old.value_or(std::string{}));
    }
    Rename(staging, backup);
}

} // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        ThrowErrno("cannot open", path, errno);
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("cannot read", path, errno);
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

bool FileExists(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFileIfExists(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    ThrowErrno("cannot delete", path, errno);
}

void EnsureFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw FileError("cannot create folder '" + folder.string() + "': " + error.message(), error.value());
    }
}

void SyncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        ThrowErrno("cannot open folder", folder, errno);
    }
    // Some file systems cannot flush a folder and say so with EINVAL; their
    // renames are then as durable as they get.
    while (::fsync(fd.Get()) != 0) {
        if (errno == EINVAL) {
            return;
        }
        if (errno != EINTR) {
            ThrowErrno("cannot flush folder", folder, errno);
        }
    }
}

void WriteFileDurably(const fs::path& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        ThrowErrno("cannot create", path, errno);
    }
    WriteAll(fd.Get(), bytes, path);
    Sync(fd.Get(), path);
    if (fd.Close() != 0) {
        ThrowErrno("cannot close", path, errno);
    }
}

void ReplaceFileDurably(const fs::path& path, std::string_view bytes, const ReplaceOptions& options) {
    const auto step = [&](ReplaceStep done) {
        if (options.AfterStep) {
            options.AfterStep(done);
        }
    };
    const fs::path temporary = fs::path(path.string() + ".tmp");
    try {
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.Get() < 0) {
            ThrowErrno("cannot create", temporary, errno);
        }
        WriteAll(fd.Get(), bytes, temporary);
        step(ReplaceStep::TemporaryWritten);
        Sync(fd.Get(), temporary);
        if (fd.Close() != 0) {
            ThrowErrno("cannot close", temporary, errno);
        }
        step(ReplaceStep::TemporarySynced);
        if (options.BackupSuffix && Exists(path)) {
            KeepBackup(path, fs::path(path.string() + *options.BackupSuffix));
        }
        step(ReplaceStep::BackupKept);
        Rename(temporary, path);
    } catch (const FileError&) {
        ::unlink(temporary.c_str());
        throw;
    }
    step(ReplaceStep::Renamed);
    SyncFolder(FolderOf(path));
    step(ReplaceStep::FolderSynced);
}

fs::path MoveAside(const fs::path& path, std::string_view suffix) {
    const std::string base = path.string() + std::string(suffix);
    fs::path destination = base;
    for (int n = 1; Exists(destination); ++n) {
        destination = base + "-" + std::to_string(n);
    }
    Rename(path, destination);
    SyncFolder(FolderOf(path));
    return destination;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

namespace {

// One XDG base folder: the variable when it holds an absolute path (the rules
// ignore relative values), otherwise the fallback under the home folder.
fs::path ResolveXdgFolder(std::string_view appName, const std::optional<fs::path>& overrideFolder,
                          const EnvironmentLookup& environment, const char* variable,
                          const fs::path& underHome, const char* what) {
    if (overrideFolder && !overrideFolder->empty()) {
        return *overrideFolder;
    }
    if (const auto base = environment(variable); base && fs::path(*base).is_absolute()) {
        return fs::path(*base) / appName;
    }
    std::optional<std::string> home = environment("HOME");
    if (!home) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = std::string(entry->pw_dir);
        }
    }
    if (!home) {
        throw FileError(std::string("cannot find the home folder for the ") + what, ENOENT);
    }
    return fs::path(*home) / underHome / appName;
}

} // namespace

fs::path ResolvePersistentDataFolder(std::string_view appName, const std::optional<fs::path>& overrideFolder,
                                     const EnvironmentLookup& environment) {
    return ResolveXdgFolder(appName, overrideFolder, environment, "XDG_DATA_HOME",
                            fs::path(".local") / "share", "persistent data folder");
}

fs::path ResolveCacheFolder(std::string_view appName, const std::optional<fs::path>& overrideFolder,
                            const EnvironmentLookup& environment) {
    return ResolveXdgFolder(appName, overrideFolder, environment, "XDG_CACHE_HOME", ".cache", "cache folder");
}

} // namespace Tolvane::Engine
