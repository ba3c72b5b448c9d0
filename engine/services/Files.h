#pragma once

// File services: the data folders, whole-file reads and safe replaces.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tolvane::Engine {

// A file operation failed; the message names the operation, the path and the
// system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, int errorCode) : std::runtime_error(what), m_errorCode(errorCode) {}
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// The whole content of a regular file (a link is followed), or nothing when it
// does not exist. Other failures throw FileError: permissions, I/O errors, a
// link loop, something that is not a regular file (a folder, a FIFO, a device:
// never opened for reading, so a FIFO cannot block and /dev/zero cannot fill
// the memory), or a file larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));

bool FileExists(const std::filesystem::path& path);

// Deletes the file when it exists; returns whether it did.
bool DeleteFileIfExists(const std::filesystem::path& path);

// Creates the folder and its parents when missing.
void EnsureFolder(const std::filesystem::path& folder);

// Flushes a folder's entries (creations, renames) to the storage device.
void SyncFolder(const std::filesystem::path& folder);

// Writes `bytes` to a new file and flushes it to the storage device, replacing
// whatever was at `path` (not atomically: used for files nobody reads yet).
void WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to a file that did not exist before, flushed with its folder:
// "<base>", or "<base>-1", "<base>-2"… when that name is taken. The file is
// created exclusively, so nothing already there (a file, a link) is touched.
// Returns the path written. Throws FileError.
std::filesystem::path WriteNewFileDurably(const std::filesystem::path& base, std::string_view bytes);

// The file a path names once every symbolic link on its last component is
// followed (relative links start at the link's folder); the path itself when
// it is not a link. The result need not exist (a dangling link). A loop of
// links throws FileError.
std::filesystem::path ResolveFinalLinks(const std::filesystem::path& path);

// The points of ReplaceFileDurably, in order, at which a test may stop the process.
enum class ReplaceStep {
    TemporaryWritten, // the new content is in a temporary file, not yet flushed
    TemporarySynced,  // the temporary file is on the storage device
    BackupKept,       // the old content is also kept as the backup
    Renamed,          // "<path>" now names the new content
    FolderSynced,     // the rename is on the storage device
};

struct ReplaceOptions {
    // When set and the target exists, a copy of the replaced bytes is kept as
    // "<path><BackupSuffix>" (itself replaced atomically).
    std::optional<std::string> BackupSuffix;
    // Called after each step; tests use it to end the process at that point.
    std::function<void(ReplaceStep)> AfterStep;
};

struct ReplaceResult {
    // Why the backup could not be kept; the new content was written all the same.
    std::optional<std::string> BackupProblem;
};

// The prefix of the temporary files of a replace of `path`:
// "<file name>.tmp-", followed by a unique part.
std::string TemporaryPrefix(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` so that, whenever the process or the
// machine stops, the path holds either the complete old content or the complete
// new content: the new content goes to a temporary file of a unique name in the
// same folder (created exclusively, never through a link), is flushed with
// fsync, renamed over the target, and the folder is flushed.
//
// A `path` that is a symbolic link is written through: the file it points to
// is replaced and the link stays. The backup is a copy of the old bytes, never
// a link; a failing backup is reported in the result and does not stop the
// replace. Failures throw FileError; up to the rename the target is untouched,
// and a failure of the final folder flush leaves the new content in place.
ReplaceResult ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                                 const ReplaceOptions& options = {});

// Deletes the temporary files that replaces of `path` left behind when their
// process was stopped midway (regular files only; links are left alone).
// Returns how many were deleted. Only safe while no replace of `path` runs.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Renames `path` to "<path><suffix>" (adding "-1", "-2"… when that name is
// taken) and flushes the folder. Returns the new path. Throws FileError.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

// Another process holds the lock of a folder.
class FolderInUseError : public std::runtime_error {
public:
    FolderInUseError(const std::string& what, std::string holder)
        : std::runtime_error(what), m_holder(std::move(holder)) {}
    // " (process N)" when the lock file names its holder, else "".
    const std::string& Holder() const { return m_holder; }

private:
    std::string m_holder;
};

// An advisory lock (flock) on a lock file, held from construction to
// destruction, so that only one process at a time works in a folder. The lock
// file holds the holder's process id, for the message of the one refused.
// The lock is released by the system when the process ends in any way.
class FolderLock {
public:
    // Takes the lock on `lockFile` (created when missing, never through a
    // link). Throws FolderInUseError naming the holder when another process
    // has it. When the file can neither be created nor opened because its
    // folder is read-only, the lock is not held (Held() is false, Problem()
    // says why): nothing can be written there anyway. Other failures throw FileError.
    explicit FolderLock(const std::filesystem::path& lockFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    const std::string& Problem() const { return m_problem; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::string m_problem;
};

// Looks up an environment variable; empty values count as unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The application's persistent data folder: `overrideFolder` when given,
// otherwise "$XDG_DATA_HOME/<appName>" when XDG_DATA_HOME is an absolute path,
// otherwise "$HOME/.local/share/<appName>" (HOME from the environment, else
// from the user database). The folder is not created.
std::filesystem::path ResolvePersistentDataFolder(std::string_view appName,
                                                  const std::optional<std::filesystem::path>& overrideFolder,
                                                  const EnvironmentLookup& environment = ProcessEnvironment);

// The user's cache folder for the application (things that can be made
// again, kept to save time): `overrideFolder` when given, otherwise
// "$XDG_CACHE_HOME/<appName>" when XDG_CACHE_HOME is an absolute path,
// otherwise "$HOME/.cache/<appName>". The folder is not created.
std::filesystem::path ResolveCacheFolder(std::string_view appName,
                                         const std::optional<std::filesystem::path>& overrideFolder,
                                         const EnvironmentLookup& environment = ProcessEnvironment);

} // namespace Tolvane::Engine
