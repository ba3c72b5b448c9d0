/*
 * Decides what one back press does by trying choices in a fixed order: close the topmost dialog,
 * press the return button, go back to the main menu section, or ask whether to quit. The quit
 * question shares m_onStay with Press, so declining it by the no button or by back runs the same
 * callback. Agreeing only sets m_quitRequested.
 */
#include "game/main/BackAction.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/StateController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIName.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/panels/SharedPanels.h"

#include <utility>

namespace Tolvane::Scripts::Main {

using namespace Tolvane::Scripts;

BackAction::Result BackAction::Press() {
    auto& ui = m_runtime.Controller<Controllers::UIController>();
    // The topmost dialog first: the one drawn last among those that close on back.
    UI::UIPanel* topDialog = nullptr;
    // The loop runs to the end on purpose, as a later match replaces an earlier one.
    for (const UI::PanelRef& ref : ui.Panels()) {
        UI::UIPanel* panel = ref.Get();
        if (panel != nullptr && (dynamic_cast<UI::Panels::ConfirmationPanel*>(panel) != nullptr ||
                                 dynamic_cast<UI::IHasBackPanel*>(panel) != nullptr)) {
            topDialog = panel;
        }
    }
    if (topDialog != nullptr) {
        // Tested first, so a panel of both kinds closes through its own HidePanel and leaves
        // m_onStay alone.
        if (auto* dialog = dynamic_cast<UI::IHasBackPanel*>(topDialog)) {
            dialog->HidePanel();
        } else {
            ui.HidePanel<UI::Panels::ConfirmationPanel>(true);
            // The member is emptied before the call, so the callback runs once and may itself call
            // AskToQuit without its new callback being wiped.
            if (auto stay = std::exchange(m_onStay, nullptr)) {
                stay();
            }
        }
        return Result::ClosedDialog;
    }
    if (auto* returnPanel = ui.GetPanel<UI::Panels::ReturnPanel>()) {
        if (UI::ReturnButton* button = returnPanel->m_returnButton.Get()) {
            button->Press();
            return Result::Returned;
        }
    }
    Controllers::StateController* states = m_runtime.States();
    // The other sections of the bottom menu go back to the map, as its map button does.
    if (states != nullptr && states->EnteredState() != "PlayAwaitState") {
        if (auto* menu = ui.GetPanel<UI::Panels::MenuPanel>()) {
            menu->PushButtonClick(Enums::HeadingPoint::Main);
            return Result::Returned;
        }
    }
    // Without a state controller the press still ends in the quit question; Nothing is left for
    // another state with no menu panel.
    if (states == nullptr || states->EnteredState() == "PlayAwaitState") {
        AskToQuit();
        return Result::AskedToQuit;
    }
    return Result::Nothing;
}

void BackAction::AskToQuit(std::function<void()> onStay) {
    auto& ui = m_runtime.Controller<Controllers::UIController>();
    auto* dialog = ui.ShowPanel<UI::Panels::ConfirmationPanel>(true);
    // No dialog means the callback is neither stored nor run.
    if (dialog == nullptr) {
        return;
    }
    m_onStay = onStay;
    if (Engine::SceneObject* question = dialog->GetObject().FindChild("Dialog")) {
        if (Engine::SceneObject* text = question->FindChild("Question")) {
            if (auto* label = text->GetComponent<Engine::UI::Text>()) {
                label->SetText("Leave the game?");
            }
        }
    }
    for (UI::UIName* element : dialog->GetObject().GetComponentsInChildren<UI::UIName>(true)) {
        auto* button = element->GetObject().GetComponent<Engine::UI::Button>();
        if (button == nullptr) {
            continue;
        }
        if (element->m_name == "ConfirmationPanel/yesButton") {
            // The handlers capture this, so the BackAction must outlive any click on these
            // buttons.
            button->onClick.Subscribe([this] { m_quitRequested = true; });
        } else if (element->m_name == "ConfirmationPanel/noButton") {
            // Hides before calling back, so a callback that shows the dialog again does not have
            // it closed at once.
            button->onClick.Subscribe([this] {
                m_runtime.Controller<Controllers::UIController>().HidePanel<UI::Panels::ConfirmationPanel>(
                    true);
                if (auto stay = std::exchange(m_onStay, nullptr)) {
                    stay();
                }
            });
        }
    }
}

} // namespace Tolvane::Scripts::Main
