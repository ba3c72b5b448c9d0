#pragma once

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

// The whole content of a file, or nothing when it does not exist. Other
// failures (permissions, I/O errors, a folder in its place) throw FileError.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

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

// The points of ReplaceFileDurably, in order, at which a test may stop the process.
enum class ReplaceStep {
    TemporaryWritten, // the new content is in "<path>.tmp", not yet flushed
    TemporarySynced,  // "<path>.tmp" is on the storage device
    BackupKept,       // the old file is also reachable as the backup
    Renamed,          // "<path>" now names the new content
    FolderSynced,     // the rename is on the storage device
};

struct ReplaceOptions {
    // When set and the target exists, the replaced content is kept as
    // "<path><BackupSuffix>" (itself replaced atomically).
    std::optional<std::string> BackupSuffix;
    // Called after each step; tests use it to end the process at that point.
    std::function<void(ReplaceStep)> AfterStep;
};

// Replaces the file at `path` with `bytes` so that, whenever the process or the
// machine stops, the path holds either the complete old content or the complete
// new content: the new content goes to "<path>.tmp" in the same folder, is
// flushed with fsync, renamed over the target, and the folder is flushed.
// Failures throw FileError; up to the rename the target is untouched, and a
// failure of the final folder flush leaves the new content in place.
void ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        const ReplaceOptions& options = {});

// Renames `path` to "<path><suffix>" (adding "-1", "-2"… when that name is
// taken) and flushes the folder. Returns the new path. Throws FileError.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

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
