// The resource bar at the top of most screens: one counter per resource or chest kind that the current state
// asks for.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <vector>

namespace Tolvane::Scripts::UI {
class InfoBlock;
}

namespace Tolvane::Scripts::UI::Panels {

class ResourcePanel : public UIPanel {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_layoutRect;
    std::vector<Engine::ObjectRef<InfoBlock>> m_infoBlockList;

    bool IsMultiple() const override { return false; }

    // Keeps, creates or removes counters so the bar shows exactly these kinds,
    // in this order (the other kind's counters keep their places after them).
    void SetResourcesTypes(const std::vector<Enums::ResourceType>& types);
    void SetChestsTypes(const std::vector<Enums::ChestType>& types);
    // The first counter of that kind (none when the bar does not show it).
    InfoBlock* GetInfoBlock(Enums::ResourceType type) const;
    InfoBlock* GetInfoBlock(Enums::ChestType type) const;
    // Where that counter's icon is on screen; std::out_of_range when the bar does not show it.
    Engine::Vector2 GetResourceBlockPosition(Enums::ResourceType type) const;
    Engine::Vector2 GetChestBlockPosition(Enums::ChestType type) const;
    // Lays the row out at the end of the frame.
    void RebuildLayout();

    void Show(Callback callback, float showDelay) override;
    void ShowImmediately(Callback callback) override;

private:
    Engine::Routine RebuildRoutine();
    void Purge();
    template <class Kind> void SetTypes(const std::vector<Kind>& types, Enums::InfoType infoType);
    bool m_rebuildPending = false;
};

} // namespace Tolvane::Scripts::UI::Panels
