/*
 * Fills and closes the information dialogs for a resource or a chest, and animates the rarity rows
 * of the chest dialog. In both dialogs Show connects the close button and the backdrop to
 * HidePanel, while Initialize copies texts, icons and the current count into the widgets. The
 * chest dialog also hands its rarity list to a block of rows, which fills as many rows as it needs
 * and runs a routine that sends a shine down them. The counts are read once, so an open dialog
 * does not follow later changes.
 */
#include "game/economy/resources/InfoPanels.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Layout.h"
#include "game/data/DataController.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/ui/UIController.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/panels/SharedPanels.h"

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;

// ---- Rarity rows ----------------------------------------------------------------

void RarityBlock::SetRarity(const Configs::Rarity& rarity) {
    // The gem's colour needs both the image and the colour config; the weight text below does not
    // depend on either.
    if (Engine::UI::Image* gem = m_gemImage.Get(); gem != nullptr && m_rarityColorsConfig.Get() != nullptr) {
        gem->SetColor(m_rarityColorsConfig->GetColor(rarity.Type));
    }
    if (Engine::UI::Text* text = m_rarityText.Get()) {
        text->SetText(FormatMask(m_textMaskString, {std::to_string(rarity.Weight)}));
    }
}

void RarityBlock::Shine() {
    ++m_shines;
    Engine::UI::Image* shine = m_uiShine.Get();
    if (shine == nullptr) {
        return;
    }
    // A bright band sweeps across the row from left to right.
    Engine::UI::RectTransform& rect = shine->Rect();
    auto& tweens = GetScene().Service<TweenEngine>();
    // A sweep still running is stopped first, so that two tweens do not move the same anchors.
    tweens.KillTweensOf(&rect);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 1.0f});
    shine->SetAlpha(0.45f);
    // Both anchors get the same x, so the band keeps its width while it travels from the left edge
    // (0) to the right edge (1) in 0.45 seconds. It is made transparent again at the end.
    tweens
        .To([&rect] { return rect.AnchorMin().x; },
            [&rect](float x) {
                rect.SetAnchorMin({x, 0.0f});
                rect.SetAnchorMax({x, 1.0f});
            },
            1.0f, 0.45f)
        .SetEase(Ease::InOutQuad)
        .SetTarget(Engine::Tweening::TweenTarget::Of(rect))
        .OnComplete([shine] { shine->SetAlpha(0.0f); });
}

void RaritiesBlock::SetRarities(const std::vector<Configs::Rarity>& rarities) {
    for (std::size_t i = 0; i < m_rarityBlocksList.size(); ++i) {
        RarityBlock* row = m_rarityBlocksList[i].Get();
        if (row == nullptr) {
            continue;
        }
        // With five rows and three rarities, rows 0 to 2 are filled and rows 3 and 4 are switched
        // off. Rarities beyond the number of rows are not shown.
        const bool shown = i < rarities.size();
        row->GetObject().SetActive(shown);
        if (shown) {
            row->SetRarity(rarities[i]);
        }
    }
    if (Engine::UI::RectTransform* rect = m_blockRect.Get()) {
        // Done after the rows are switched on or off, so the block takes its new size at once.
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    // A second call would otherwise leave two loops shining the same rows.
    StopRoutine(m_shineLoop);
    m_shineLoop = StartRoutine(ShineLoop());
}

Engine::Routine RaritiesBlock::ShineLoop() {
    // The sweep runs down the rows with growing pauses, then starts again at the top.
    std::size_t i = 0;
    // An empty list ends the routine at once; indexing and the modulo below both need at least one
    // row.
    while (!m_rarityBlocksList.empty()) {
        RarityBlock* row = m_rarityBlocksList[i].Get();
        if (row != nullptr && row->GetObject().ActiveSelf()) {
            row->Shine();
        }
        // The pause grows with the row index: 0, 0.4, 0.8 seconds. With three rows the shines
        // start at about 0, 0 and 0.4 seconds, and the next round at about 1.2. Hidden rows do not
        // shine but still take their pause.
        co_await Engine::WaitSeconds{static_cast<double>(i) * 0.4};
        i = (i + 1) % m_rarityBlocksList.size();
        if (i == 0) {
            // With a single row the only pause is 0 seconds, so this makes sure that each round
            // gives up the frame instead of looping without end.
            co_await Engine::NextFrame{};
        }
    }
}

namespace Panels {

// ---- Resource information -------------------------------------------------------

void ResourceInfoPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (UIButton* close = m_closeButton.Get()) {
        close->AddListener([this] { HidePanel(); });
    }
    if (m_backPanel != nullptr) {
        // Subscribed under this panel as the owner, which is the key HidePanel uses to remove it.
        m_backPanel->OnClick.Subscribe(this, [this] { HidePanel(); });
    }
}

void ResourceInfoPanel::Initialize(Enums::ResourceType resourceType) {
    m_resourceType = resourceType;
    const Configs::ResourceInfo& info = ResourceInfoConfig->GetResourceInfo(resourceType);
    for (auto& image : m_resourceIcon) {
        if (Engine::UI::Image* icon = image.Get()) {
            icon->SetSprite(info.Icon);
        }
    }
    if (Engine::UI::Text* description = m_descriptionText.Get()) {
        description->SetText(info.Description);
    }
    if (Engine::UI::Text* text = m_infoText.Get()) {
        text->SetText(
            FormatMask(m_infoTextMask, {std::to_string(DataController->GetResourceCount(resourceType))}));
    }
}

void ResourceInfoPanel::HidePanel() {
    // The close button and the backdrop both lead here, so a second tap while the dialog is
    // closing is ignored.
    if (m_hiding) {
        return;
    }
    m_hiding = true;
    if (m_backPanel != nullptr) {
        // Removed before the hide begins, so that the backdrop does not call into a panel on its
        // way out.
        m_backPanel->OnClick.Unsubscribe(this);
    }
    // Hides this dialog, not merely the first of its class.
    UIController->HidePanel(*this, true);
}

// ---- Chest information ----------------------------------------------------------

void ChestInfoPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (UIButton* close = m_closeButton.Get()) {
        close->AddListener([this] { HidePanel(); });
    }
    if (m_backPanel != nullptr) {
        m_backPanel->OnClick.Subscribe(this, [this] { HidePanel(); });
    }
}

void ChestInfoPanel::Initialize(Enums::ChestType chestType) {
    m_chestType = chestType;
    const Configs::BaseChestConfig& chest = ChestsConfig->GetConfig(chestType);
    for (auto& image : m_resourceIcon) {
        if (Engine::UI::Image* icon = image.Get()) {
            icon->SetSprite(chest.Icon);
        }
    }
    if (Engine::UI::Text* description = m_descriptionText.Get()) {
        description->SetText(chest.Description);
    }
    if (Engine::UI::Text* text = m_infoText.Get()) {
        text->SetText(FormatMask(m_infoTextMask, {std::to_string(DataController->GetChestCount(chestType))}));
    }
    // A chest without a rarity table leaves the rows untouched and starts no shine loop.
    if (RaritiesBlock* rarities = m_raritiesBlock.Get(); rarities != nullptr && chest.RarityConfig) {
        rarities->SetRarities(chest.RarityConfig->GetRarityList());
    }
}

void ChestInfoPanel::HidePanel() {
    if (m_hiding) {
        return;
    }
    // Set before the hide is requested, so a call that arrives during it returns early.
    m_hiding = true;
    if (m_backPanel != nullptr) {
        m_backPanel->OnClick.Unsubscribe(this);
    }
    UIController->HidePanel(*this, true);
}

} // namespace Panels
} // namespace Tolvane::Scripts::UI
