#pragma once

// Utility config: object templates instantiated at run time.

#include "engine/di/Container.h"
#include "game/frame/ConfigAsset.h"

#include <map>
#include <string>

namespace Tolvane::Scripts::Configs {

// Object templates that several parts of the game instantiate at run time.
// A template is a builder that fills a dormant root; the container injects and
// spawns it. Each slot is filled by the subsystem that owns the template.
class UtilityConfig : public ConfigAsset {
    TOLVANE_BINDABLE(UtilityConfig)
public:
    using Template = Engine::Container::TemplateBuilder;

    Template AudioEntity;
    Template BlockPreview;
    Template ChestOpeningObject;
    Template WaterQuad;
    Template InfoBlock;
    Template BlockFrame;
    Template MapPoint;
    Template CollectionPreview;
    Template SortingButton;
    Template PullupObject;
    Template Notification;
    Template IconSlot;
    Template VolumeText;
    Template SwipeRotateHandler;
    Template ChestRenderer;
};

} // namespace Tolvane::Scripts::Configs
