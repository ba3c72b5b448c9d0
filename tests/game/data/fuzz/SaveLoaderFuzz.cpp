// libFuzzer target for the save loader: whatever bytes a save file holds,
// loading must either give a valid record or refuse with SaveFormatError, and
// every record it accepts must write and read back unchanged and survive the
// progress rules. The tolerant reading used at start-up must accept at least
// what the strict one does, unchanged when it repairs nothing, and whatever it
// repairs must be a record that writes and reads back strictly.
//
// The first input byte picks the mode: odd bytes treat the rest as the plain
// JSON and encipher it first, so the parser and the checks see structured
// input; even bytes hand the rest to the loader as the raw file content.

#include "game/data/GameDataRules.h"
#include "game/data/MD5.h"
#include "game/data/SaveFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace Tolvane::Scripts::Controllers::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const std::string content = (bytes[0] & 1) != 0 ? Tolvane::Scripts::Utils::MD5::Encrypt(rest) : rest;

    std::optional<DecodedSave> tolerant;
    try {
        tolerant = SaveFile::DecodeTolerant(content, Tolvane::Engine::DateTimeFromUtc(2025, 1, 1));
    } catch (const SaveFormatError&) {
    }
    if (tolerant && !(SaveFile::Decode(SaveFile::Encode(tolerant->Data)) == tolerant->Data)) {
        std::abort();
    }

    GameData loaded;
    try {
        loaded = SaveFile::Decode(content);
    } catch (const SaveFormatError&) {
        return 0;
    }
    // What the strict reading accepts, the tolerant one accepts too, and the
    // same when it repaired nothing (it also resets values the strict
    // reading lets through, such as a volume beyond the slider's scale).
    if (!tolerant || (tolerant->Repairs.empty() && !(tolerant->Data == loaded))) {
        std::abort();
    }

    // Accepted records are valid: they write, and read back equal.
    if (!(SaveFile::Decode(SaveFile::Encode(loaded)) == loaded)) {
        std::abort();
    }

    // The start-up merge and level completion cope with any accepted record
    // and leave it writable.
    MergeSaveData(loaded, CreateChapterData({3, 0, 5}));
    int steps = 0;
    for (std::size_t c = 0; c < loaded.ChaptersList.size() && steps < 64; ++c) {
        for (std::size_t l = 0; l < loaded.ChaptersList[c].LevelsList.size() && steps < 64; ++l, ++steps) {
            StoreBestTime(loaded.ChaptersList[c].LevelsList[l], 1.5f);
            AdvanceProgress(loaded, static_cast<int>(c), static_cast<int>(l));
        }
    }
    if (!(SaveFile::Decode(SaveFile::Encode(loaded)) == loaded)) {
        std::abort();
    }
    return 0;
}
