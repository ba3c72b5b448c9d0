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
    // The record came from the backup because the save itself was missing or unreadable.
    bool RestoredFromBackup = false;
    // Unreadable files, where they were moved, and why, one line each.
    std::vector<std::string> Problems;
    // Where the unreadable files were moved.
    std::vector<std::filesystem::path> KeptAside;

    // The message for the player, or "" when nothing went wrong.
    std::string Notice() const;
};

// The save file on disk: "<folder>/GameData.json" holding the record as
// enciphered, pretty-printed JSON, and "GameData.json.bak", the content it
// replaced last. Every write replaces the file atomically and durably, so a
// crash at any moment leaves the old or the new save.
//
// A file that cannot be read, deciphered or parsed, or whose content is
// invalid, is never overwritten: loading moves it aside as
// "GameData.json.corrupt-<UTC time>" and falls back to the backup, and to a
// new game when the backup is no good either.
class SaveFile {
public:
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kCorruptSuffix = ".corrupt-";

    SaveFile(std::filesystem::path path, const Engine::Clock& clock);

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path BackupPath() const;

    // Reads the save, applying the recovery rules above.
    SaveLoadResult Load();

    // Writes the record (serialise, encipher, replace durably, keep the old file
    // as the backup). Throws Engine::FileError when the disk refuses; the
    // previous save is then intact. Also refuses, with FileError, while an
    // unreadable save could not be moved out of the way.
    void Write(const GameData& data);
    // The file content Write would produce.
    static std::string Encode(const GameData& data);
    // The record in a file's content; throws SaveFormatError.
    static GameData Decode(std::string_view content);

    // Deletes the save (not its backup) when it exists.
    void Delete();

    // Called by Write after each step of the replace; for crash tests.
    void SetReplaceHook(std::function<void(Engine::ReplaceStep)> hook) { m_replaceHook = std::move(hook); }

private:
    // Reads and decodes one file: the record, or nothing when the file is
    // missing; on failure moves the file aside and notes the problem.
    std::optional<GameData> TryLoad(const std::filesystem::path& file, SaveLoadResult& result);

    std::filesystem::path m_path;
    const Engine::Clock& m_clock;
    bool m_mainBlocked = false;
    std::function<void(Engine::ReplaceStep)> m_replaceHook;
};

} // namespace Tolvane::Scripts::Controllers::Data
