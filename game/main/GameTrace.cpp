/*
 * Turns what happens in a running game into a log of JSON objects, one per line. The constructor
 * subscribes to events of the controllers, the boot state and the signal bus, and each handler
 * passes an event name and its fields to Write, which stamps the time and sends the line to the
 * stream. The subscriptions are keyed by this object's address, and the destructor removes them
 * with the same key. The runtime and the stream are held by reference, so both must outlive the
 * trace.
 */
#include "game/main/GameTrace.h"

#include "engine/core/EnumInfo.h"
#include "engine/di/SignalBus.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/frame/Signals.h"
#include "game/frame/StateController.h"
#include "game/frame/states/GameStates.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/UIController.h"

#include <cmath>

namespace Tolvane::Scripts::Main {

using namespace Tolvane::Scripts;

// The lookups resolve through the container, whose bindings GameRuntime::Boot installs, so
// construct the trace after Boot. Without the state machine States() and Bootstrap() are null, and
// no state or settings lines are written.
GameTrace::GameTrace(GameRuntime& runtime, std::ostream& out) : m_runtime(runtime), m_out(out) {
    if (Controllers::StateController* states = runtime.States()) {
        states->OnStateEntered.Subscribe(this, [this](const std::string& from, const std::string& to) {
            Write("state", {{"from", from}, {"to", to}});
        });
    }
    auto& ui = runtime.Controller<Controllers::UIController>();
    ui.OnPanelVisibilityChanged.Subscribe(this, [this](const UI::UIPanel& panel, bool shown) {
        // The panel arrives as a base reference; typeid names the derived panel only while UIPanel
        // has a virtual function.
        Write("panel", {{"class", Engine::ShortTypeName(typeid(panel))}, {"shown", shown}});
    });
    auto& audio = runtime.Controller<Controllers::AudioController>();
    audio.OnPlayRequested.Subscribe(this, [this](Enums::SoundClass soundClass) {
        if (soundClass == Enums::SoundClass::Music) {
            Write("music", {{"action", "start"}});
        } else {
            Write("sound", {{"class", Engine::EnumName(soundClass)}});
        }
    });
    if (States::BootstrapState* boot = runtime.Bootstrap()) {
        // Values are read when the signal fires, not when subscribing, so the line shows the
        // settings then in force.
        boot->OnSettingsApplied.Subscribe(this, [this, &runtime] {
            const auto& data = runtime.Controller<Controllers::Data::DataController>().GameData();
            Write("settings", {{"volume", data.ApplicationVolume},
                               {"sound", data.SoundEnabled},
                               {"framerate", runtime.Scene().Time().TargetFrameRate()},
                               {"glow", data.BloomEnabled},
                               {"shadows", data.ShadowsEnabled}});
        });
    }
    auto& notifications = runtime.Controller<Controllers::NotificationController>();
    notifications.OnNotificationShown.Subscribe(this, [this](const std::string& text, float) {
        Write("popup", {{"text", text}});
    });
    auto& data = runtime.Controller<Controllers::Data::DataController>();
    data.OnSaved.Subscribe(this, [this](std::size_t bytes) { Write("save", {{"bytes", bytes}}); });
    auto& bus = runtime.Container().Resolve<Engine::SignalBus>();
    bus.Subscribe<Signals::ResourceSignal>(
        [this](const Signals::ResourceSignal& signal) {
            Write("resource", {{"type", Engine::EnumName(signal.ResourceType)},
                               {"amount", signal.Amount},
                               {"visual", signal.VisualOnly}});
        },
        this);
    bus.Subscribe<Signals::NotificationSignal>(
        [this](const Signals::NotificationSignal& signal) {
            Write("notification", {{"name", Engine::EnumName(signal.NotificationEvent)}});
        },
        this);
    bus.Subscribe<Signals::ChestSignal>(
        [this](const Signals::ChestSignal& signal) {
            Write("chest", {{"type", Engine::EnumName(signal.ChestType)},
                            {"amount", signal.Amount},
                            {"visual", signal.VisualOnly}});
        },
        this);
    // The captured references name the controllers themselves, not the constructor's locals, so
    // they stay valid after it returns, for as long as the runtime lives. A subscription added
    // above needs its counterpart here, or its handler would keep a dangling this.
    m_unsubscribe = [this, &runtime, &ui, &bus, &audio, &notifications, &data] {
        if (Controllers::StateController* states = runtime.States()) {
            states->OnStateEntered.Unsubscribe(this);
        }
        ui.OnPanelVisibilityChanged.Unsubscribe(this);
        audio.OnPlayRequested.Unsubscribe(this);
        notifications.OnNotificationShown.Unsubscribe(this);
        data.OnSaved.Unsubscribe(this);
        if (States::BootstrapState* boot = runtime.Bootstrap()) {
            boot->OnSettingsApplied.Unsubscribe(this);
        }
        bus.TryUnsubscribe<Signals::ResourceSignal>(this);
        bus.TryUnsubscribe<Signals::ChestSignal>(this);
        bus.TryUnsubscribe<Signals::NotificationSignal>(this);
    };
}

GameTrace::~GameTrace() {
    if (m_unsubscribe) {
        m_unsubscribe();
    }
}

void GameTrace::Write(const std::string& event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Rounds to whole milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
    line["t"] = std::round(m_runtime.Scene().Time().UnscaledNow() * 1000.0) / 1000.0;
    line["event"] = event;
    for (auto& [key, value] : fields.items()) {
        // The ordered object keeps insertion order, so t and event lead each line; a field with
        // either name would overwrite that value.
        line[key] = value;
    }
    m_out << line.dump() << '\n';
    // Flushing per line lets a reader follow the running game and keeps earlier lines if it
    // crashes.
    m_out.flush();
}

} // namespace Tolvane::Scripts::Main
