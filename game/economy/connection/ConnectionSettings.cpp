/*
 * Reads the connection check's settings from JSON, refuses what it cannot use, and copies the
 * result into a controller. ReadConnectionSettings fetches the text and hands it to
 * ParseConnectionSettings, which returns a complete settings value or throws. Errors found in the
 * content are raised as JsonFormatError and start with the source name. ApplyConnectionSettings is
 * a separate step, so a refused file leaves the controller as it was.
 */
#include "game/economy/connection/ConnectionSettings.h"

#include "engine/services/Files.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Json.h"
#include "game/economy/connection/ConnectionController.h"

#include <cmath>

namespace Tolvane::Scripts::Economy {

namespace {

constexpr float kMaxTimeoutSeconds = 60.0f;

// Puts the source first in the message; the handler in ParseConnectionSettings relies on that
// prefix to recognise errors that are already complete.
[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& reason) {
    throw Engine::JsonFormatError(source + ": " + path + ": " + reason);
}

} // namespace

ConnectionSettings ParseConnectionSettings(std::string_view text, const std::string& source) {
    Engine::Json document;
    try {
        document = Engine::ParseJson(text);
    } catch (const Engine::JsonFormatError& error) {
        throw Engine::JsonFormatError(source + ": " + error.what());
    }
    ConnectionSettings settings;
    try {
        Engine::RequireObject(document, "");
        for (const auto& [key, value] : document.items()) {
            // An unknown key is an error, so a misspelt setting is reported by name and not
            // silently passed over.
            if (key != "RequestsFetch" && key != "LogConnectionEvents" && key != "RequestTimeoutSeconds" &&
                key != "WebRequestAddressList") {
                Fail(source, key, "unknown field");
            }
        }
        const std::string mode =
            Engine::ReadString(Engine::Member(document, "RequestsFetch", ""), "RequestsFetch");
        if (!Engine::EnumTryParse(mode, settings.RequestsFetch)) {
            Fail(source, "RequestsFetch",
                 "\"" + mode +
                     "\" is not one of NoConnectionRequired, Any, All, InfiniteConnection, NoConnection");
        }
        settings.LogConnectionEvents =
            Engine::ReadBool(Engine::Member(document, "LogConnectionEvents", ""), "LogConnectionEvents");
        settings.RequestTimeoutSeconds =
            Engine::ReadFloat(Engine::Member(document, "RequestTimeoutSeconds", ""), "RequestTimeoutSeconds");
        // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false. 0
        // fails, 60 passes and 60.5 fails.
        if (!(settings.RequestTimeoutSeconds > 0.0f) || settings.RequestTimeoutSeconds > kMaxTimeoutSeconds) {
            Fail(source, "RequestTimeoutSeconds", "must be above 0 and at most 60 seconds");
        }
        const Engine::Json& list = Engine::Member(document, "WebRequestAddressList", "");
        Engine::RequireArray(list, "WebRequestAddressList");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath("WebRequestAddressList", i);
            std::string address = Engine::ReadString(list[i], path);
            // Checked in every mode, even those that never send a request.
            if (!Engine::IsHttpUrl(address)) {
                Fail(source, path, "\"" + address + "\" is not an http or https address");
            }
            settings.WebRequestAddressList.push_back(std::move(address));
        }
    } catch (const Engine::JsonFormatError& error) {
        const std::string message = error.what();
        // Errors from Fail already begin with the source and go on unchanged; those from the
        // Engine readers lack it and are wrapped below, so the name appears once.
        if (message.rfind(source + ": ", 0) == 0) {
            throw;
        }
        throw Engine::JsonFormatError(source + ": " + message);
    }
    const bool needsAddresses = settings.RequestsFetch == Enums::RequestsFetch::Any ||
                                settings.RequestsFetch == Enums::RequestsFetch::All;
    // An empty list is accepted in the other modes, which answer without requests or not at all.
    if (needsAddresses && settings.WebRequestAddressList.empty()) {
        // Any would never find the device online, All would call it online without asking anyone.
        Fail(source, "WebRequestAddressList",
             "mode " + Engine::EnumName(settings.RequestsFetch) + " needs at least one address");
    }
    return settings;
}

ConnectionSettings ReadConnectionSettings(const std::filesystem::path& file) {
    const auto text = Engine::ReadWholeFile(file);
    if (!text) {
        // Uses the same error type as bad content; a FileError thrown by ReadWholeFile passes
        // through as it is.
        throw Engine::JsonFormatError(file.string() + ": the file cannot be read");
    }
    return ParseConnectionSettings(*text, file.string());
}

void ApplyConnectionSettings(const ConnectionSettings& settings,
                             Controllers::ConnectionController& controller) {
    controller.m_requestsFetch = settings.RequestsFetch;
    controller.m_logConnectionEvents = settings.LogConnectionEvents;
    // The controller reads the timeout when it makes its HTTP client, so apply settings before the
    // first check that needs the network; a client already made keeps its old timeout.
    controller.m_requestTimeoutSeconds = settings.RequestTimeoutSeconds;
    // A running check works on its own copy of the list, so this takes effect from the next check.
    controller.m_webRequestAddressList = settings.WebRequestAddressList;
}

} // namespace Tolvane::Scripts::Economy
