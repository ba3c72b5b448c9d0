// ConnectionSettings: the connectivity check's authored mode, switches and address list (JSON).
#pragma once

#include "game/economy/connection/RequestsFetch.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Controllers {
class ConnectionController;
}

namespace Tolvane::Scripts::Economy {

// content/connection.json:
//   {
//     "RequestsFetch": "NoConnectionRequired",   // a member name of RequestsFetch
//     "LogConnectionEvents": false,
//     "RequestTimeoutSeconds": 5,                // above 0, at most 60
//     "WebRequestAddressList": ["https://…", …]  // http or https only
//   }
// Every key is required and no other key is allowed. Any and All need at least one address.
struct ConnectionSettings {
    Enums::RequestsFetch RequestsFetch = Enums::RequestsFetch::NoConnectionRequired;
    bool LogConnectionEvents = false;
    float RequestTimeoutSeconds = 5.0f;
    std::vector<std::string> WebRequestAddressList;
};

// Parses and checks the settings. A broken document throws Engine::JsonFormatError
// whose message names `source`, the field and the reason.
ConnectionSettings ParseConnectionSettings(std::string_view text, const std::string& source);
// Reads the file; a missing file is an error as well.
ConnectionSettings ReadConnectionSettings(const std::filesystem::path& file);
// Copies the settings into the controller's authored fields.
void ApplyConnectionSettings(const ConnectionSettings& settings,
                             Controllers::ConnectionController& controller);

} // namespace Tolvane::Scripts::Economy
