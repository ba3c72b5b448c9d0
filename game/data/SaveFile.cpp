#include "game/data/SaveFile.h"

#include "engine/services/Crypto.h"
#include "engine/services/Json.h"
#include "game/data/GameDataJson.h"
#include "game/data/MD5.h"

#include <cerrno>

namespace Tolvane::Scripts::Controllers::Data {

namespace fs = std::filesystem;

std::string SaveLoadResult::Notice() const {
    if (Problems.empty()) {
        return {};
    }
    std::string notice = RestoredFromBackup
                             ? "Your saved game could not be loaded, so the previous copy of it was restored."
                             : "Your saved game could not be loaded, so a new game was started.";
    if (!KeptAside.empty()) {
        notice += " The unreadable file was kept.";
    }
    return notice;
}

SaveFile::SaveFile(fs::path path, const Engine::Clock& clock) : m_path(std::move(path)), m_clock(clock) {}

fs::path SaveFile::BackupPath() const {
    return fs::path(m_path.string() + std::string(kBackupSuffix));
}

std::string SaveFile::Encode(const GameData& data) {
    return Utils::MD5::Encrypt(SerializeGameData(data));
}

GameData SaveFile::Decode(std::string_view content) {
    std::string json;
    try {
        json = Utils::MD5::Decrypt(content);
    } catch (const Engine::CryptoError& error) {
        throw SaveFormatError(std::string("cannot decipher: ") + error.what());
    }
    try {
        return ParseGameData(json);
    } catch (const Engine::JsonFormatError& error) {
        throw SaveFormatError(std::string("invalid content: ") + error.what());
    }
}

std::optional<GameData> SaveFile::TryLoad(const fs::path& file, SaveLoadResult& result) {
    std::string reason;
    try {
        const std::optional<std::string> content = Engine::ReadWholeFile(file);
        if (!content) {
            return std::nullopt;
        }
        return Decode(*content);
    } catch (const SaveFormatError& error) {
        reason = error.what();
    } catch (const Engine::FileError& error) {
        reason = error.what();
    }
    std::string line = file.filename().string() + ": " + reason;
    try {
        const fs::path aside =
            Engine::MoveAside(file, std::string(kCorruptSuffix) + Engine::FormatUtcCompact(m_clock.UtcNow()));
        line += "; kept as " + aside.filename().string();
        result.KeptAside.push_back(aside);
    } catch (const Engine::FileError& error) {
        // It stays where it is; the save itself must then not be written over.
        line += std::string("; could not be moved aside (") + error.what() + ")";
        if (file == m_path) {
            m_mainBlocked = true;
        }
    }
    result.Problems.push_back(std::move(line));
    return std::nullopt;
}

SaveLoadResult SaveFile::Load() {
    SaveLoadResult result;
    result.Data = TryLoad(m_path, result);
    if (result.Data) {
        return result;
    }
    const bool mainMissing = result.Problems.empty() && !m_mainBlocked;
    result.Data = TryLoad(BackupPath(), result);
    if (result.Data) {
        result.RestoredFromBackup = true;
        if (mainMissing) {
            result.Problems.push_back(m_path.filename().string() + ": missing while its backup exists");
        }
    }
    return result;
}

void SaveFile::Write(const GameData& data) {
    if (m_mainBlocked) {
        throw Engine::FileError("not replacing the unreadable save '" + m_path.string() +
                                    "', which could not be moved aside",
                                EEXIST);
    }
    Engine::ReplaceOptions options;
    options.BackupSuffix = std::string(kBackupSuffix);
    options.AfterStep = m_replaceHook;
    Engine::ReplaceFileDurably(m_path, Encode(data), options);
}

void SaveFile::Delete() {
    Engine::DeleteFileIfExists(m_path);
}

} // namespace Tolvane::Scripts::Controllers::Data
