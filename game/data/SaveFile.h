#pragma once

// The save file: reading and writing the record safely.

#include "engine/services/Clock.h"
#include "engine/services/Files.h"
#include "game/data/GameData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Controllers::Data {

// A save could not be turned back into a record; the message says which stage
// failed and why.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What loading found.
struct SaveLoadResult {
    // The loaded record; empty when a new game has to start.
    std::optional<GameData> Data;
    // The record came from the backup because the save itself was missing or unusable.
    bool RestoredFromBackup = false;
    // Values of the loaded file that could not be used and were reset, one
    // line each (see RepairGameData); the rest of the record is as stored.
    std::vector<std::string> Repairs;
    // Unusable files, where they were moved, and why, one line each.
    std::vector<std::string> Problems;
    // Where the unusable files were moved, and where the originals of
    // repaired files were copied.
    std::vector<std::filesystem::path> KeptAside;
    // Why the save exists but could not be read (permissions, an I/O error,
    // not a regular file). Such a save is left in place and nothing is written
    // over it while this SaveFile lives.
    std::optional<std::string> ReadError;
    // Why the original of a repaired save could not be kept aside; the save is
    // then not written over either while this SaveFile lives.
    std::optional<std::string> KeepAsideError;

    // Whether the record differs from the save on disk (repaired, restored
    // from the backup), so that it should be written back at once.
    bool NeedsWriteBack() const { return Data.has_value() && (RestoredFromBackup || !Repairs.empty()); }
    // The message for the player, or "" when nothing went wrong.
    std::string Notice() const;
};

// A record decoded from a save's content, with the repairs it needed.
struct DecodedSave {
    GameData Data;
    std::vector<std::string> Repairs;
};

// What a write did besides replacing the save.
struct SaveWriteResult {
    // Why the backup could not be kept; the save itself was written.
    std::optional<std::string> BackupProblem;
    // The size of the file written.
    std::size_t Bytes = 0;
};

// The save file on disk: "<folder>/GameData.json" holding the record as
// enciphered, pretty-printed JSON, and "GameData.json.bak", a copy of the
// content it replaced last. Every write replaces the file atomically and
// durably through a temporary file of a unique name, so a crash at any moment
// leaves the old or the new save. A save that is a symbolic link is written
// through to the file it names.
//
// Loading keeps all it can:
// - values that cannot be used are reset one by one and the rest of the
//   record is kept; the original bytes are first copied to
//   "GameData.json.repaired-<UTC time>";
// - a file that cannot be deciphered or parsed at all is never overwritten:
//   it is moved aside as "GameData.json.corrupt-<UTC time>" and loading falls
//   back to the backup, and to a new game when the backup is no good either;
// - a file that exists but cannot be read is left where it is, and no write
//   replaces it (Write refuses) while this object lives.
class SaveFile {
public:
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kCorruptSuffix = ".corrupt-";
    static constexpr std::string_view kRepairedSuffix = ".repaired-";
    // Far beyond any real save; a larger file is not read into memory.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    SaveFile(std::filesystem::path path, const Engine::Clock& clock);

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path BackupPath() const;

    // Reads the save, applying the recovery rules above. Also removes the
    // temporary files of writes that a stopped process left behind.
    SaveLoadResult Load();

    // Writes the record (serialise, encipher, replace durably, keep a copy of
    // the old file as the backup). Throws Engine::FileError when the disk
    // refuses; the previous save is then intact. Also refuses, with
    // FileError, while Load found a save it could not read or could not keep
    // a copy of. A backup that cannot be kept does not stop the write.
    SaveWriteResult Write(const GameData& data);
    // Why Write refuses, or "" when it does not.
    const std::string& WriteBlockedReason() const { return m_blockedReason; }
    // The file content Write would produce.
    static std::string Encode(const GameData& data);
    // The record in a file's content, read strictly; throws SaveFormatError.
    static GameData Decode(std::string_view content);
    // The record in a file's content, repaired where needed (see
    // RepairGameData); throws SaveFormatError only when the content cannot be
    // deciphered or is not a JSON object.
    static DecodedSave DecodeTolerant(std::string_view content, Engine::DateTime now);

    // Deletes the save (not its backup) when it exists.
    void Delete();

    // Called by Write after each step of the replace; for crash tests.
    void SetReplaceHook(std::function<void(Engine::ReplaceStep)> hook) { m_replaceHook = std::move(hook); }

private:
    // Reads and decodes one file: the record, or nothing when the file is
    // missing or unusable, noting what went wrong in `result`.
    std::optional<GameData> TryLoad(const std::filesystem::path& file, SaveLoadResult& result);
    std::string Stamp() const;

    std::filesystem::path m_path;
    const Engine::Clock& m_clock;
    std::string m_blockedReason;
    bool m_backupBlocked = false;
    std::function<void(Engine::ReplaceStep)> m_replaceHook;
};

} // namespace Tolvane::Scripts::Controllers::Data
