/*
 * Reads, replaces, backs up and locks files through POSIX calls, so that a crash during a
 * replacement leaves either the old content or the new under the real name. ReplaceFileDurably
 * follows links to the target, writes and flushes a temporary file beside it, keeps a backup,
 * renames the temporary over the target and then flushes the folder; that order is what makes the
 * result durable. Failed system calls mostly surface as FileError carrying the errno value.
 * FolderLock keeps a second process out through an advisory lock, and the last functions work out
 * where the data and cache folders lie.
 */
#include "engine/services/Files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tolvane::Engine {

namespace fs = std::filesystem;

namespace {

// The error code is passed by value because building the message may itself change errno.
[[noreturn]] void ThrowErrno(const std::string& operation, const fs::path& path, int code) {
    throw FileError(operation + " '" + path.string() + "': " + std::strerror(code), code);
}

// Closes a descriptor on every exit path.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    // Copying is forbidden because two owners would close the same descriptor number twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        // A failed open may be stored as a negative number, and there is then nothing to close.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }
    // Closes now and reports the result, since close can report a late write error.
    int Close() {
        const int fd = m_fd;
        // Ownership is given up before closing, so the destructor never closes the number again,
        // even when close reports an error. By then the number could belong to another file.
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may accept fewer bytes than asked, so the loop moves on by what was taken until
    // nothing is left. Empty input makes no call at all.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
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
    // rename swaps the name in one step: an existing file at `to` is replaced, and a reader sees
    // the old file or the new one, never a mixture. Both names must be on the same file system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        throw FileError(
            "cannot rename '" + from.string() + "' to '" + to.string() + "': " + std::strerror(code), code);
    }
}

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    // A bare file name has an empty parent path, which open would reject, so the current folder
    // stands in for it.
    return folder.empty() ? fs::path(".") : folder;
}

bool Exists(const fs::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as a taken name.
    // FileExists follows links and gives the opposite answer there.
    return ::lstat(path.c_str(), &info) == 0;
}

// A name part that no other process or earlier run picks: the process id, a
// counter and a few random bits.
std::string UniquePart() {
    // The counter separates calls within one process, also across threads. The seed is drawn once
    // and mixed with the time on each call.
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%u-%08x", static_cast<long>(::getpid()), counter++,
                  seed ^ static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return text;
}

// Creates a new file exclusively (O_EXCL with O_NOFOLLOW: an existing file or
// link at the name is an error, never opened) under a unique name starting
// with `prefix`. Returns the descriptor and sets `created`.
int CreateUnique(const std::string& prefix, mode_t mode, fs::path& created) {
    for (int attempt = 0;; ++attempt) {
        created = prefix + UniquePart();
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        // Only a name that is already taken is worth another try, and after 101 tries that is
        // given up too. `created` holds the last name tried, which the message uses.
        if (errno != EEXIST || attempt >= 100) {
            ThrowErrno("cannot create", created, errno);
        }
    }
}

// The permission bits new content takes: those of the file it replaces, so a
// save shared through a synced folder keeps them.
mode_t ModeFor(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The mask drops the file-type bits and keeps the permissions with the set-id and sticky
        // bits.
        return info.st_mode & 07777;
    }
    return 0644;
}

// Writes `bytes` to a new, unique temporary file beside `target`, flushed.
// Errors name `target`, not the temporary file, so the same cause always
// reads the same.
fs::path WriteTemporary(const fs::path& target, std::string_view bytes,
                        const std::function<void(ReplaceStep)>& step) {
    fs::path temporary;
    const mode_t mode = ModeFor(target);
    // Creation has its own try block because a failure there leaves no file to remove; once the
    // descriptor exists, the second block unlinks the temporary on any exception.
    int raw = -1;
    try {
        // The temporary goes into the target's own folder, because a rename cannot cross file
        // systems.
        raw = CreateUnique((FolderOf(target) / TemporaryPrefix(target)).string(), mode, temporary);
    } catch (const FileError& error) {
        throw FileError("cannot write '" + target.string() + "': " + std::strerror(error.ErrorCode()),
                        error.ErrorCode());
    }
    Descriptor fd(raw);
    try {
        // The process umask may have narrowed the bits asked for at creation.
        ::fchmod(fd.Get(), mode);
        WriteAll(fd.Get(), bytes, temporary);
        if (step) {
            step(ReplaceStep::TemporaryWritten);
        }
        // The content must reach the disk before the caller renames the file. Otherwise a crash
        // could leave the real name pointing at missing or partial data.
        Sync(fd.Get(), temporary);
        if (fd.Close() != 0) {
            ThrowErrno("cannot close", temporary, errno);
        }
    } catch (const FileError& error) {
        ::unlink(temporary.c_str());
        throw FileError("cannot write '" + target.string() + "': " + std::strerror(error.ErrorCode()),
                        error.ErrorCode());
    } catch (...) {
        ::unlink(temporary.c_str());
        // This branch covers exceptions from the step callback, which pass through unchanged after
        // the temporary is removed.
        throw;
    }
    return temporary;
}

// Keeps a copy of the current bytes of `source` (read through a link) as
// `backup`, replaced atomically. A link or a file at `backup` is replaced, not
// written through. Nothing to copy when `source` does not exist.
void KeepBackup(const fs::path& source, const fs::path& backup) {
    const std::optional<std::string> old = ReadWholeFile(source);
    // An empty source still holds a value and gets an empty backup; only a missing one is skipped.
    if (!old) {
        return;
    }
    const fs::path temporary = WriteTemporary(backup, *old, {});
    try {
        Rename(temporary, backup);
    } catch (const FileError& error) {
        ::unlink(temporary.c_str());
        // Named after the backup, not the temporary file, so it reads the same every time.
        throw FileError("cannot replace '" + backup.string() + "': " + std::strerror(error.ErrorCode()),
                        error.ErrorCode());
    }
}

} // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // Only a missing file gives nothing. An existing empty file gives an empty string, and any
        // other failure throws.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        ThrowErrno("cannot open", path, errno);
    }
    struct stat info {};
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read below.
    if (::fstat(fd.Get(), &info) != 0) {
        ThrowErrno("cannot read", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        throw FileError(
            "cannot read '" + path.string() + "': " +
                (S_ISDIR(info.st_mode) ? std::string("it is a folder") : std::string("not a regular file")),
            code);
    }
    // A file of exactly maxBytes is accepted: with a limit of 64, 64 bytes pass and 65 are
    // refused.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        throw FileError(
            "cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes", EFBIG);
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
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
        // The limit is tested again on what was really read, because the file can grow after its
        // size was taken.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            throw FileError("cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) +
                                " bytes",
                            EFBIG);
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

bool FileExists(const fs::path& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts, while folders and dangling links do
    // not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFileIfExists(const fs::path& path) {
    // unlink removes a link itself and leaves the file it names.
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
    // The returned flag is of no use here: it is false without an error when the folder already
    // exists.
    if (error) {
        throw FileError("cannot create folder '" + folder.string() + "': " + error.message(), error.value());
    }
}

void SyncFolder(const fs::path& folder) {
    // A new or renamed entry is part of the folder's data, so flushing the file alone does not
    // make its name survive a crash.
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
    // Opening truncates in place, so the old content is gone before the first write.
    // ReplaceFileDurably is the one that keeps it until the new content is complete.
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

fs::path WriteNewFileDurably(const fs::path& base, std::string_view bytes) {
    fs::path destination = base;
    // The names tried are base, base-1, base-2 and so on up to base-1000. O_EXCL makes the test
    // and the creation one step, so an existing file is never overwritten.
    for (int n = 1;; ++n) {
        const int raw =
            ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (raw >= 0) {
            Descriptor fd(raw);
            try {
                WriteAll(fd.Get(), bytes, destination);
                Sync(fd.Get(), destination);
                if (fd.Close() != 0) {
                    ThrowErrno("cannot close", destination, errno);
                }
                // The folder flush sits inside the try block, so if it fails the new file is
                // removed as well and the caller is not left with a file it was never told about.
                SyncFolder(FolderOf(destination));
            } catch (...) {
                ::unlink(destination.c_str());
                throw;
            }
            return destination;
        }
        if (errno != EEXIST || n > 1000) {
            ThrowErrno("cannot create", destination, errno);
        }
        destination = base.string() + "-" + std::to_string(n);
    }
}

// Follows links in the last part of the path only; links among the folders are left to the system.
// A dangling link resolves to the missing name it points to, so a replacement creates that file.
fs::path ResolveFinalLinks(const fs::path& path) {
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return current;
            }
            ThrowErrno("cannot look at", current, errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        // The hop limit ends a circle of links with ELOOP instead of looping for ever.
        if (hops >= 40) {
            ThrowErrno("cannot follow the link", path, ELOOP);
        }
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            ThrowErrno("cannot read the link", current, errno);
        }
        // readlink adds no terminator, so the returned length decides where the target ends.
        target.resize(static_cast<std::size_t>(length));
        const fs::path next(target);
        // A relative target counts from the folder of the link, not the current one: /a/save
        // linking to ../b/save becomes /a/../b/save.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

std::string TemporaryPrefix(const fs::path& path) {
    // WriteTemporary and RemoveStaleTemporaries both depend on this form, so they must keep
    // sharing it. For save.dat it is "save.dat.tmp-".
    return path.filename().string() + ".tmp-";
}

ReplaceResult ReplaceFileDurably(const fs::path& path, std::string_view bytes,
                                 const ReplaceOptions& options) {
    const auto step = [&](ReplaceStep done) {
        if (options.AfterStep) {
            options.AfterStep(done);
        }
    };
    ReplaceResult result;
    // Through a link, the file it names is replaced, in its own folder; the
    // link itself stays as it is.
    const fs::path target = ResolveFinalLinks(path);
    const fs::path temporary = WriteTemporary(target, bytes, options.AfterStep);
    try {
        step(ReplaceStep::TemporarySynced);
        if (options.BackupSuffix) {
            try {
                // The backup has to be made before the rename, because afterwards `path` would
                // already yield the new bytes. It is named after `path` as given, so it lies
                // beside a link rather than beside the link's target.
                KeepBackup(path, fs::path(path.string() + *options.BackupSuffix));
            } catch (const FileError& error) {
                // A failed backup does not stop the replacement; the reason is handed back in the
                // result.
                result.BackupProblem = error.what();
            }
        }
        // This step is also reported when no backup was asked for or when it failed.
        step(ReplaceStep::BackupKept);
        Rename(temporary, target);
    } catch (const FileError&) {
        ::unlink(temporary.c_str());
        throw;
    }
    // From here on the new content is in place and nothing is rolled back. An error from the
    // folder flush means only that its durability is not confirmed.
    step(ReplaceStep::Renamed);
    SyncFolder(FolderOf(target));
    if (options.BackupSuffix && FolderOf(target) != FolderOf(path)) {
        // The backup lives beside the link, in another folder.
        SyncFolder(FolderOf(path));
    }
    step(ReplaceStep::FolderSynced);
    return result;
}

int RemoveStaleTemporaries(const fs::path& path) {
    int removed = 0;
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    for (const fs::path& folder : {FolderOf(path), FolderOf(ResolveFinalLinks(path))}) {
        fs::directory_iterator it(folder, error);
        if (error) {
            // A folder that cannot be opened is skipped, since this is only tidying up.
            continue;
        }
        for (const fs::directory_entry& entry : it) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            struct stat info {};
            // Folders and links that happen to carry the prefix are left alone, and only files
            // really removed are counted. When both folders are the same, the second pass finds
            // these files already gone.
            if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::unlink(entry.path().c_str()) == 0) {
                ++removed;
            }
        }
    }
    return removed;
}

fs::path MoveAside(const fs::path& path, std::string_view suffix) {
    const std::string base = path.string() + std::string(suffix);
    fs::path destination = base;
    // Tries base, base-1, base-2 and so on until a name is free. The suffix is meant to extend the
    // file name, so the move normally stays in one folder and one flush covers both names.
    for (int n = 1; Exists(destination); ++n) {
        destination = base + "-" + std::to_string(n);
    }
    Rename(path, destination);
    SyncFolder(FolderOf(path));
    return destination;
}

FolderLock::FolderLock(const fs::path& lockFile) : m_path(lockFile) {
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // The second open may overwrite errno, and the message needs the reason the file could not
        // be created.
        const int createError = errno;
        // An existing lock file can still be locked through a read-only descriptor.
        m_fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // With no lock file and no way to create one, the constructor returns without a lock and
        // leaves the reason in m_problem instead of throwing.
        if (m_fd < 0 && errno == ENOENT) {
            m_problem =
                "cannot create the lock file '" + lockFile.string() + "': " + std::strerror(createError);
            return;
        }
    }
    if (m_fd < 0) {
        ThrowErrno("cannot open the lock file", lockFile, errno);
    }
    // The lock belongs to the open descriptor and the system drops it when the process ends, so a
    // lock file left on disk does not block the next start. LOCK_NB makes a held lock fail at once
    // instead of waiting.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EINTR) {
            continue;
        }
        ::close(m_fd);
        // The destructor does not run when a constructor throws, so the descriptor is closed by
        // hand before either exception below.
        m_fd = -1;
        if (code == EWOULDBLOCK) {
            std::string holder;
            try {
                // The holder wrote its process id as one line, so "1234\n" becomes " (process
                // 1234)".
                if (const auto text = ReadWholeFile(lockFile, 64); text && !text->empty()) {
                    holder = " (process " + text->substr(0, text->find('\n')) + ")";
                }
            } catch (const FileError&) {
                // The holder stays unnamed.
            }
            throw FolderInUseError("another process holds '" + lockFile.string() + "'" + holder, holder);
        }
        ThrowErrno("cannot lock", lockFile, code);
    }
    // Best effort: the process id only serves the message of a refused start.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The old text is cut first, because a shorter id would leave its tail behind: "99\n" over
    // "12345\n" would read "99\n45\n". On a read-only descriptor this fails and the id is not
    // written.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so callers go on to their fallback.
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
    // The override is used exactly as given, without the application name appended. Nothing here
    // creates the folder; the result is only a path.
    if (overrideFolder && !overrideFolder->empty()) {
        return *overrideFolder;
    }
    // With XDG_DATA_HOME set to /data and the name Game the result is /data/Game. A relative value
    // such as data is passed over, which leads to .local/share/Game under the home folder.
    if (const auto base = environment(variable); base && fs::path(*base).is_absolute()) {
        return fs::path(*base) / appName;
    }
    std::optional<std::string> home = environment("HOME");
    if (!home) {
        // Without HOME, the user database supplies the home folder of the real user id.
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
