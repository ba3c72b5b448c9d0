// The native share service: hands a picture with a subject, a text and a link to the platform, and
// reports how it went. On the desktop, sharing saves a copy of the picture in the pictures folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Tolvane::Engine {

class Clock;

struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
    std::string link;
};

struct ShareResult {
    enum class Outcome { Shared, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    // Where the shared copy went (desktop), when it was written.
    std::filesystem::path savedTo;
    // Why it failed, for the log and the player.
    std::string error;

    bool Shared() const { return outcome == Outcome::Shared; }
};

class ShareService {
public:
    using Callback = std::function<void(const ShareResult&)>;
    virtual ~ShareService() = default;
    // Calls back exactly once with the outcome (at once on the desktop).
    virtual void Share(const ShareRequest& request, Callback onResult) = 0;
};

// Desktop sharing: copies the picture into the pictures folder under a
// UTC-stamped name; shared only when the copy is written.
class DesktopShareService final : public ShareService {
public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // `fallbackFolder` is used when neither $XDG_PICTURES_DIR nor $HOME is
    // known (the game's data folder). `clock` stamps the names.
    DesktopShareService(std::filesystem::path fallbackFolder, const Clock& clock,
                        Environment environment = nullptr);

    void Share(const ShareRequest& request, Callback onResult) override;

    // $XDG_PICTURES_DIR/Tolvane, else ~/Pictures/Tolvane, else the fallback folder.
    std::filesystem::path PicturesFolder() const;
    // "<stem>-YYYYMMDDTHHMMSSZ<extension>" of the source file's name, in UTC.
    std::string StampedName(const std::filesystem::path& source) const;

private:
    std::filesystem::path m_fallbackFolder;
    const Clock& m_clock;
    Environment m_environment;
};

} // namespace Tolvane::Engine
