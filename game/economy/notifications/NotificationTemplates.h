#pragma once

// The look of the notices: the notification panel's template (under
// "UIPanels"), the pop-up template of the utility config, and the badge that
// buttons add to themselves.

#include "engine/assets/AssetStore.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"

namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::UI {

class NotificationPoint;

// Registers the notification panel's template and fills the utility config's
// notification (pop-up) template.
void RegisterNotificationTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility);

// The pop-up template: a rounded backing with a wrapped line of text, both
// fading in and out.
void BuildPopUp(Engine::SceneObject& root, Engine::Container& container);

// Adds a badge to a button under construction: a marker whose centre sits
// `offset` canvas units from the button's upper-right corner. It starts hidden.
NotificationPoint& AddNotificationPoint(Engine::SceneObject& button,
                                        Engine::Vector2 offset = {-18.0f, -18.0f}, float size = 64.0f);

} // namespace Tolvane::Scripts::UI
