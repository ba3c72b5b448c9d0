/*
 * Keeps a row of counters in step with the lists of kinds it is given, and finds a counter or its
 * position by kind. Both setters go through SetTypes, which drops counters no longer listed, makes
 * the missing ones, sorts the row and asks for a layout. The lookups read the same m_infoBlockList
 * that SetTypes edits. Layout waits for the end of the frame, so positions read before then may be
 * out of date.
 */
#include "game/economy/resources/ResourcePanel.h"

#include "engine/core/EnumInfo.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/frame/UtilityConfig.h"

#include <algorithm>
#include <stdexcept>

namespace Tolvane::Scripts::UI::Panels {

namespace {

// The general form has no body, so only the two kinds below will link. SetTypes checks InfoType
// first, so a counter is compared only by the type of its own group.
template <class Kind> Kind KindOf(const InfoBlock& block);
template <> Enums::ResourceType KindOf(const InfoBlock& block) {
    return block.ResourceType();
}
template <> Enums::ChestType KindOf(const InfoBlock& block) {
    return block.ChestType();
}

template <class Kind> constexpr Enums::InfoType InfoTypeOf() {
    return std::is_same_v<Kind, Enums::ResourceType> ? Enums::InfoType::Resource : Enums::InfoType::Chest;
}

} // namespace

// The callback is not run, so nothing should wait on it for the bar to appear.
void ResourcePanel::Show(Callback callback, float showDelay) {
    // The bar has no entrance of its own: showing only lays it out.
    (void)callback;
    (void)showDelay;
    RebuildLayout();
}

void ResourcePanel::ShowImmediately(Callback callback) {
    (void)callback;
    RebuildLayout();
}

// SetTypes runs this before it dereferences the entries unchecked, and again once it has emptied
// the removed ones.
void ResourcePanel::Purge() {
    std::erase_if(m_infoBlockList,
                  [](const Engine::ObjectRef<InfoBlock>& block) { return block.Get() == nullptr; });
}

template <class Kind> void ResourcePanel::SetTypes(const std::vector<Kind>& types, Enums::InfoType infoType) {
    Purge();
    // Counters of this kind that the list no longer names go.
    for (auto& ref : m_infoBlockList) {
        InfoBlock* block = ref.Get();
        if (block->InfoType() == infoType &&
            std::find(types.begin(), types.end(), KindOf<Kind>(*block)) == types.end()) {
            GetScene().Destroy(block->GetObject());
            // The entry is emptied rather than erased, since erasing would break the loop over the
            // vector; the Purge below takes it out.
            ref = nullptr;
        }
    }
    Purge();
    // Missing ones are made, in list order.
    for (Kind type : types) {
        // Counters made in earlier rounds are already in the list, so a kind named twice gets one
        // counter.
        const bool shown = std::any_of(m_infoBlockList.begin(), m_infoBlockList.end(), [&](const auto& ref) {
            return ref->InfoType() == infoType && KindOf<Kind>(*ref) == type;
        });
        if (shown) {
            continue;
        }
        Engine::SceneObject& object =
            Container->Instantiate("InfoBlock[" + Engine::EnumName(type) + "]", UtilityConfig->InfoBlock,
                                   &m_layoutRect->GetObject());
        InfoBlock* block = object.GetComponent<InfoBlock>();
        if (block == nullptr) {
            throw std::logic_error("ResourcePanel: the info-block template holds no InfoBlock");
        }
        block->Initialize(type, this);
        m_infoBlockList.emplace_back(block);
    }
    // Every counter of this kind takes the place of its kind in the list; the
    // bar reads resources first, then chests, and the other kind's counters
    // keep their order among themselves.
    auto key = [&](InfoBlock& block) {
        // The group is compared before the index. Say two resources sit at 0 and 1 and a chest at
        // 2, and a third resource is added: the resources get keys (0,0), (0,1) and (0,2), the
        // chest keeps (1,2), and so it ends up at place 3.
        const int group = block.InfoType() == Enums::InfoType::Resource ? 0 : 1;
        int index = block.GetTransform().SiblingIndex();
        if (block.InfoType() == infoType) {
            index =
                static_cast<int>(std::find(types.begin(), types.end(), KindOf<Kind>(block)) - types.begin());
        }
        return std::pair<int, int>(group, index);
    };
    std::stable_sort(m_infoBlockList.begin(), m_infoBlockList.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
    // The sort key reads sibling indices, so they are written only once the sort is done; changing
    // them during it would upset the comparison.
    for (std::size_t i = 0; i < m_infoBlockList.size(); ++i) {
        m_infoBlockList[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
    RebuildLayout();
}

void ResourcePanel::SetResourcesTypes(const std::vector<Enums::ResourceType>& types) {
    SetTypes(types, Enums::InfoType::Resource);
}

void ResourcePanel::SetChestsTypes(const std::vector<Enums::ChestType>& types) {
    SetTypes(types, Enums::InfoType::Chest);
}

// The list is not purged here, so empty entries are stepped over.
InfoBlock* ResourcePanel::GetInfoBlock(Enums::ResourceType type) const {
    for (const auto& ref : m_infoBlockList) {
        if (InfoBlock* block = ref.Get(); block != nullptr &&
                                          block->InfoType() == Enums::InfoType::Resource &&
                                          block->ResourceType() == type) {
            return block;
        }
    }
    return nullptr;
}

InfoBlock* ResourcePanel::GetInfoBlock(Enums::ChestType type) const {
    for (const auto& ref : m_infoBlockList) {
        if (InfoBlock* block = ref.Get();
            block != nullptr && block->InfoType() == Enums::InfoType::Chest && block->ChestType() == type) {
            return block;
        }
    }
    return nullptr;
}

Engine::Vector2 ResourcePanel::GetResourceBlockPosition(Enums::ResourceType type) const {
    InfoBlock* block = GetInfoBlock(type);
    if (block == nullptr) {
        throw std::out_of_range("ResourcePanel: the bar shows no " + Engine::EnumName(type) + " counter");
    }
    return block->BlockPosition();
}

Engine::Vector2 ResourcePanel::GetChestBlockPosition(Enums::ChestType type) const {
    InfoBlock* block = GetInfoBlock(type);
    if (block == nullptr) {
        throw std::out_of_range("ResourcePanel: the bar shows no " + Engine::EnumName(type) +
                                " chest counter");
    }
    return block->BlockPosition();
}

// Setting resources and then chests in one frame asks twice, but the flag lets just the first
// request start a routine, so the row is laid out once.
void ResourcePanel::RebuildLayout() {
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    StartRoutine(RebuildRoutine());
}

Engine::Routine ResourcePanel::RebuildRoutine() {
    co_await Engine::EndOfFrame{};
    // Cleared before the layout runs, so a request made during it starts a new pass instead of
    // being lost.
    m_rebuildPending = false;
    if (Engine::UI::RectTransform* rect = m_layoutRect.Get()) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

} // namespace Tolvane::Scripts::UI::Panels
