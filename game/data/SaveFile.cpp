/*
 * Loads the game record from the save or, failing that, from its backup, and writes it back
 * without destroying a file that could not be read or preserved. Load runs TryLoad on each
 * candidate in turn, and TryLoad both fills the result and records in m_blockedReason and
 * m_backupBlocked what must not be replaced. Write consults those two members, so Load has to run
 * first for the protection to apply. Nothing here resets them, so a block lasts as long as the
 * object. Notice turns the same result into text for the player.
 */
#include "game/data/SaveFile.h"

#include "engine/services/Crypto.h"
#include "engine/services/Json.h"
#include "game/data/GameDataJson.h"
#include "game/data/MD5.h"

#include <algorithm>
#include <cerrno>

namespace Tolvane::Scripts::Controllers::Data {

namespace fs = std::filesystem;

namespace {

// The repairs as the player reads them: the first few, then how many more.
std::string RepairList(const std::vector<std::string>& repairs) {
    // With 7 repairs the list shows the first five, joined by "; ", and ends in "; and 2 more";
    // with exactly five there is no tail.
    constexpr std::size_t kShown = 5;
    std::string list;
    for (std::size_t i = 0; i < repairs.size() && i < kShown; ++i) {
        list += (i == 0 ? "" : "; ") + repairs[i];
    }
    if (repairs.size() > kShown) {
        list += "; and " + std::to_string(repairs.size() - kShown) + " more";
    }
    return list;
}

} // namespace

std::string SaveLoadResult::Notice() const {
    std::string notice;
    if (ReadError) {
        notice = "Your saved game could not be read (" + *ReadError +
                 "). It was left as it is, and nothing will be saved over it until the game is restarted.";
        notice +=
            RestoredFromBackup ? " The previous copy of it was loaded instead." : " A new game was started.";
    } else if (!Problems.empty() && (RestoredFromBackup || !Data)) {
        // Problems alone is not enough to get here: a backup must have been used or no record
        // found. A first start with no files has no Problems and so gives no message.
        notice = RestoredFromBackup
                     ? "Your saved game could not be loaded, so the previous copy of it was restored."
                     : "Your saved game could not be loaded, so a new game was started.";
        // KeptAside also holds copies of repaired files, so the suffix in the name tells whether a
        // corrupt file was really moved.
        if (std::any_of(KeptAside.begin(), KeptAside.end(), [](const std::filesystem::path& p) {
                return p.filename().string().find(SaveFile::kCorruptSuffix) != std::string::npos;
            })) {
            notice += " The unreadable file was kept.";
        }
    }
    if (!Repairs.empty()) {
        if (!notice.empty()) {
            notice += " ";
        }
        notice += "Some values in your saved game could not be used and were reset (" + RepairList(Repairs) +
                  "); the rest of your progress was kept.";
        for (const auto& kept : KeptAside) {
            if (kept.filename().string().find(SaveFile::kRepairedSuffix) != std::string::npos) {
                notice += " The original file was kept as " + kept.filename().string() + ".";
            }
        }
        if (KeepAsideError) {
            notice += " The original file could not be kept aside (" + *KeepAsideError +
                      "), so nothing will be saved over it until the game is restarted.";
        }
    }
    return notice;
}

SaveFile::SaveFile(fs::path path, const Engine::Clock& clock) : m_path(std::move(path)), m_clock(clock) {}

fs::path SaveFile::BackupPath() const {
    // The suffix goes after the whole name, so "GameData.json" becomes "GameData.json.bak" and
    // keeps its own extension.
    return fs::path(m_path.string() + std::string(kBackupSuffix));
}

std::string SaveFile::Encode(const GameData& data) {
    return Utils::MD5::Encrypt(SerializeGameData(data));
}

namespace {

// Both decoders go through here, so their callers see a cipher failure as SaveFormatError, with a
// prefix that names the stage.
std::string Decipher(std::string_view content) {
    try {
        return Utils::MD5::Decrypt(content);
    } catch (const Engine::CryptoError& error) {
        throw SaveFormatError(std::string("cannot decipher: ") + error.what());
    }
}

} // namespace

GameData SaveFile::Decode(std::string_view content) {
    const std::string json = Decipher(content);
    try {
        return ParseGameData(json);
    } catch (const Engine::JsonFormatError& error) {
        throw SaveFormatError(std::string("invalid content: ") + error.what());
    }
}

DecodedSave SaveFile::DecodeTolerant(std::string_view content, Engine::DateTime now) {
    const std::string json = Decipher(content);
    DecodedSave decoded;
    try {
        // RepairGameData reports through decoded.Repairs; a list that is not empty later makes
        // TryLoad copy the original bytes.
        decoded.Data = RepairGameData(json, now, decoded.Repairs);
    } catch (const Engine::JsonFormatError& error) {
        throw SaveFormatError(std::string("invalid content: ") + error.what());
    }
    return decoded;
}

std::string SaveFile::Stamp() const {
    return Engine::FormatUtcCompact(m_clock.UtcNow());
}

std::optional<GameData> SaveFile::TryLoad(const fs::path& file, SaveLoadResult& result) {
    // Decides how far a failure reaches: trouble with the save stops every Write, trouble with the
    // backup only stops Write from replacing the backup.
    const bool isMain = file == m_path;
    const std::string name = file.filename().string();
    std::optional<std::string> content;
    try {
        content = Engine::ReadWholeFile(file, kMaxFileBytes);
    } catch (const Engine::FileError& error) {
        // Not corruption: the bytes may be perfectly good once the file can be
        // read again, so it stays, and nothing replaces it.
        result.Problems.push_back(name + ": " + error.what() + "; left in place");
        if (isMain) {
            // ReadError is set for the save alone; a backup that cannot be read shows up only in
            // Problems.
            result.ReadError = error.what();
            m_blockedReason = "the saved game '" + m_path.string() + "' could not be read (" + error.what() +
                              "), so it is not written over";
        } else {
            m_backupBlocked = true;
        }
        return std::nullopt;
    }
    // A missing file adds nothing to Problems, which is how Load tells it from an unusable one.
    if (!content) {
        return std::nullopt;
    }

    DecodedSave decoded;
    try {
        decoded = DecodeTolerant(*content, m_clock.UtcNow());
    } catch (const SaveFormatError& error) {
        std::string line = name + ": " + error.what();
        try {
            // Moving the file frees its path, so a later Write can go ahead without a block; only
            // a failed move sets one.
            const fs::path aside = Engine::MoveAside(file, std::string(kCorruptSuffix) + Stamp());
            line += "; kept as " + aside.filename().string();
            result.KeptAside.push_back(aside);
        } catch (const Engine::FileError& moveError) {
            // It stays where it is; the save itself must then not be written over.
            line += std::string("; could not be moved aside (") + moveError.what() + ")";
            if (isMain) {
                m_blockedReason = "the unreadable save '" + m_path.string() + "' could not be moved aside";
            } else {
                m_backupBlocked = true;
            }
        }
        result.Problems.push_back(std::move(line));
        return std::nullopt;
    }

    if (!decoded.Repairs.empty()) {
        for (std::string& repair : decoded.Repairs) {
            // Repairs from the backup carry its file name, as in "GameData.json.bak: ...", while
            // those of the save stand bare.
            result.Repairs.push_back(isMain ? std::move(repair) : name + ": " + repair);
        }
        // The original bytes first, so the repaired record may replace them.
        try {
            // Copies the content exactly as read, still enciphered, and leaves the file itself in
            // place until a Write replaces it.
            result.KeptAside.push_back(Engine::WriteNewFileDurably(
                fs::path(file.string() + std::string(kRepairedSuffix) + Stamp()), *content));
        } catch (const Engine::FileError& error) {
            result.Problems.push_back(name + ": the original could not be kept (" + error.what() + ")");
            // A failed copy does not cost the player the record: it is still returned below, and
            // only writing over the original is held back.
            result.KeepAsideError = error.what();
            if (isMain) {
                m_blockedReason = std::string("the original of the repaired save could not be kept (") +
                                  error.what() + "), so it is not written over";
            } else {
                m_backupBlocked = true;
            }
        }
    }
    return std::move(decoded.Data);
}

SaveLoadResult SaveFile::Load() {
    try {
        Engine::RemoveStaleTemporaries(m_path);
        Engine::RemoveStaleTemporaries(BackupPath());
    } catch (const Engine::FileError&) {
        // Leftovers do no harm; a link loop at the save is reported below.
    }
    SaveLoadResult result;
    result.Data = TryLoad(m_path, result);
    if (result.Data) {
        return result;
    }
    // Taken before the backup is tried, because that call can add Problems of its own and would
    // hide that the save was simply missing.
    const bool mainMissing = result.Problems.empty() && m_blockedReason.empty();
    result.Data = TryLoad(BackupPath(), result);
    if (result.Data) {
        result.RestoredFromBackup = true;
        if (mainMissing) {
            // Gives Notice a problem to report; without this line a restored backup would be
            // loaded with no word to the player.
            result.Problems.push_back(m_path.filename().string() + ": missing while its backup exists");
        }
    }
    return result;
}

SaveWriteResult SaveFile::Write(const GameData& data) {
    if (!m_blockedReason.empty()) {
        throw Engine::FileError(m_blockedReason, EEXIST);
    }
    Engine::ReplaceOptions options;
    if (!m_backupBlocked) {
        // Left unset when the backup is blocked, so the replace is not asked to put a new copy
        // over a file that could not be read or preserved.
        options.BackupSuffix = std::string(kBackupSuffix);
    }
    options.AfterStep = m_replaceHook;
    SaveWriteResult result;
    // Encoded in full before the replace starts, so a failure to serialise or encipher leaves the
    // disk untouched.
    const std::string bytes = Encode(data);
    result.BackupProblem = Engine::ReplaceFileDurably(m_path, bytes, options).BackupProblem;
    // Counts the Base64 text that goes to disk, which is longer than the JSON inside it.
    result.Bytes = bytes.size();
    return result;
}

void SaveFile::Delete() {
    // The backup stays, so a later Load finds the save missing and restores the record from the
    // backup if that is usable.
    Engine::DeleteFileIfExists(m_path);
}

} // namespace Tolvane::Scripts::Controllers::Data
