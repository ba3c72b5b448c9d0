/*
 * Exercises the panel controller through its public calls: showing, hiding, stacking and the menu
 * offset. The fixture registers the panel templates in its constructor, a test may add more, and
 * Boot then brings up the controller that shows them by class. Animations move on only when a test
 * steps frames, so a check right after a call sees the state before any fade has progressed.
 */
#include "tests/game/ui/GameUiFixture.h"
#include "tests/game/ui/TestPanels.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

class UIControllerTest : public GameUiFixture {
protected:
    // The name is only the asset's name; the panel class comes from P. The builder captures its
    // settings by value, so it stays valid after this method has returned.
    template <class P> void Register(const std::string& name, bool animated, int order = 1) {
        store.Register(name, {kUIPanelsLabel},
                       [animated, order](Engine::SceneObject& root, Engine::Container&) {
                           BuildPanel<P>(root, animated, order);
                       });
    }
    UIControllerTest() {
        Register<SinglePanel>("SinglePanel", true);
        Register<OtherPanel>("OtherPanel", false);
        Register<MultiPanel>("MultiPanel", true);
        // The bar starts at 30, well above the info panel's 10, so the stacking test can tell a
        // changed order from an authored one. The first three keep the default of 1, which gives
        // the equal-order test its tie.
        Register<ResourceBar>("ResourceBar", false, 30);
        Register<ResourceInfo>("ResourceInfo", false, 10);
    }
    std::vector<Engine::SceneObject*> CanvasChildren() const { return canvasObject->Children(); }
};

TEST_F(UIControllerTest, ShowingAClassWithoutATemplateNamesTheClass) {
    Boot();
    try {
        controller->ShowPanel<UnregisteredPanel>(true);
        // Reached only if no error was thrown; FAIL records the failure and leaves the test.
        FAIL() << "expected an error";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        // The class is named in full, with dots between the namespaces, so the error tells which
        // panel lacks its template.
        EXPECT_NE(message.find("Tolvane.Scripts.UI.Testing.UnregisteredPanel"), std::string::npos) << message;
        EXPECT_NE(message.find("asset labels"), std::string::npos) << message;
    }
    // A failed show must not leave a half-built object on the canvas.
    EXPECT_TRUE(CanvasChildren().empty());
}

TEST_F(UIControllerTest, ASingleInstancePanelIsShownOnce) {
    Boot();
    SinglePanel* first = controller->ShowPanel<SinglePanel>(true);
    ASSERT_NE(first, nullptr);
    // A second show yields null instead of the open panel, so callers who want that one must ask
    // GetPanel.
    EXPECT_EQ(controller->ShowPanel<SinglePanel>(false), nullptr);
    EXPECT_EQ(CanvasChildren().size(), 1u);
    EXPECT_EQ(controller->GetPanel<SinglePanel>(), first);

    MultiPanel* a = controller->ShowPanel<MultiPanel>(true);
    MultiPanel* b = controller->ShowPanel<MultiPanel>(true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // One single-instance panel plus two separate instances of the class that allows several.
    EXPECT_EQ(controller->Panels().Count(), 3u);
}

TEST_F(UIControllerTest, HidingTakesThePanelOffTheListsAtOnceAndDestroysItAfterItsExit) {
    Boot();
    SinglePanel* panel = controller->ShowPanel<SinglePanel>(true);
    Step(10); // shown
    // An ObjectRef turns false once its object is destroyed, which a plain pointer could not tell
    // the test.
    Engine::ObjectRef<Engine::SceneObject> object(&panel->GetObject());
    bool hidden = false;
    controller->HidePanel<SinglePanel>(true, [&] { hidden = true; });
    // Two things come apart here: the look-up forgets the panel during the call, while its object
    // lives on for the exit fade.
    EXPECT_EQ(controller->GetPanel<SinglePanel>(), nullptr);
    EXPECT_TRUE(object);
    // The next one may be shown while the old one is still leaving.
    SinglePanel* next = controller->ShowPanel<SinglePanel>(true);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(controller->GetPanel<SinglePanel>(), next);
    // Half a second outlasts the 0.3 s fade, so by now the old object is gone and the callback has
    // come.
    StepSeconds(0.5f);
    EXPECT_FALSE(object);
    EXPECT_TRUE(hidden);
}

TEST_F(UIControllerTest, PanelsWithoutChildrenHideAtOnceAndNeverReportTheirShow) {
    Boot();
    bool shown = false;
    OtherPanel* panel = controller->ShowPanel<OtherPanel>(true, nullptr, nullptr, [&] { shown = true; });
    Step(20);
    // The panel has no child elements, and the show callback is not raised for it even after
    // twenty frames.
    EXPECT_FALSE(shown);
    Engine::ObjectRef<Engine::SceneObject> object(&panel->GetObject());
    bool hidden = false;
    controller->HidePanel<OtherPanel>(true, [&] { hidden = true; });
    // No frame has been stepped since the call: with nothing to animate, the callback and the
    // destruction both happen inside HidePanel.
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(object); // gone at the call
}

TEST_F(UIControllerTest, ShowAndHideCallBackWhenTheChildrenHaveFinished) {
    Boot();
    bool shown = false;
    controller->ShowPanel<SinglePanel>(true, nullptr, nullptr, [&] { shown = true; });
    Step(2);
    EXPECT_FALSE(shown); // the fade takes 0.3 s
    StepSeconds(0.4f);
    EXPECT_TRUE(shown);

    // Hiding a class that is not shown does nothing, not even the callback.
    bool called = false;
    controller->HidePanel<MultiPanel>(true, [&] { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(UIControllerTest, EqualOrdersStackTheNewerPanelBelow) {
    Boot();
    auto* a = controller->ShowPanel<SinglePanel>(false);   // order 1
    auto* b = controller->ShowPanel<OtherPanel>(false);    // order 1: goes in front of a in the list
    auto* bar = controller->ShowPanel<ResourceBar>(false); // order 30
    // The list ascends by sorting order and the sibling index follows the list position, so the
    // later of two panels with order 1 takes index 0 and is drawn beneath the earlier one.
    EXPECT_EQ(controller->Panels()[0].Get(), b);
    EXPECT_EQ(controller->Panels()[1].Get(), a);
    EXPECT_EQ(b->GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(bar->GetTransform().SiblingIndex(), 2);
    // Among equal orders the one first in the list wins a look-up.
    EXPECT_EQ(dynamic_cast<OtherPanel*>(controller->Panels()[0].Get()), b);

    // Raising one re-stacks at once.
    a->SetSortingOrder(40);
    // The orders are now 1, 30 and 40, so the bar drops from index 2 to 1 and the raised panel
    // takes its place without a frame being stepped.
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 2);
    EXPECT_EQ(bar->GetTransform().SiblingIndex(), 1);
}

TEST_F(UIControllerTest, InfoPanelsStackUnderTheResourceBar) {
    Boot();
    auto* bar = controller->ShowPanel<ResourceBar>(false);
    controller->ShowResourceInfoPanel<ResourceInfo, ResourceBar>(Enums::ResourceType::Gold);
    auto* gold = controller->GetPanel<ResourceInfo>();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->SortingOrder(), 10); // the first keeps its authored order
    // The bar falls from its authored 30 to 11, one above the topmost info panel. Its order is
    // derived from the info panels and does not merely stay high.
    EXPECT_EQ(bar->SortingOrder(), 11);

    controller->ShowResourceInfoPanel<ResourceInfo, ResourceBar>(Enums::ResourceType::Emerald);
    controller->ShowResourceInfoPanel<ResourceInfo, ResourceBar>(Enums::ResourceType::Gold); // already open
    ResourceInfo* emerald = nullptr;
    int infoCount = 0;
    // GetPanel returns a single match, so the test walks the list to count the info panels and to
    // find the one for Emerald.
    for (const auto& p : controller->Panels()) {
        if (auto* info = dynamic_cast<ResourceInfo*>(p.Get())) {
            ++infoCount;
            if (info->ResourceType() == Enums::ResourceType::Emerald) {
                emerald = info;
            }
        }
    }
    // The repeated request for Gold added no third panel.
    ASSERT_EQ(infoCount, 2);
    ASSERT_NE(emerald, nullptr);
    // The orders now run 10 for gold, 11 for emerald and 12 for the bar: a new info panel goes one
    // above the last and pushes the bar up by one.
    EXPECT_EQ(emerald->SortingOrder(), 11);
    EXPECT_EQ(bar->SortingOrder(), 12);
    EXPECT_GT(bar->GetTransform().SiblingIndex(), emerald->GetTransform().SiblingIndex());
    EXPECT_GT(emerald->GetTransform().SiblingIndex(), gold->GetTransform().SiblingIndex());
}

TEST_F(UIControllerTest, AChildThatIsThePanelItselfStopsTheShowWithAWarning) {
    store.Register("SelfPanel", {kUIPanelsLabel}, [](Engine::SceneObject& root, Engine::Container&) {
        BuildPanel<SelfPanel>(root, true);
        auto& panel = *root.GetComponent<SelfPanel>();
        auto& own = root.AddComponent<ScaleUIAnimator>();
        // An animator on the panel's own object stands for the panel itself. It sits between Face
        // and After, so the state of those two shows where the walk over the children stopped.
        panel.m_childElements.push_back(&own);
        Engine::SceneObject& after = Engine::UI::Build::Child(root, "After");
        panel.m_childElements.push_back(&after.AddComponent<ScaleUIAnimator>());
        // Asks for an offset of 120 so that the final check means something: the show has to stop
        // before the offset is applied.
        panel.m_specifyOffset = true;
        panel.m_menuOffset = 120;
    });
    Boot();
    auto* panel = controller->ShowPanel<SelfPanel>(true);
    // The show is cut short, not undone: the caller still gets the panel.
    ASSERT_NE(panel, nullptr);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "<b><color=#FFFFFFFF>[UIPanel]</color></b> Recursive SelfPanel UIElement call");
    // The child before the entry was shown (jumped to its hidden look); the one after was not touched.
    EXPECT_EQ(panel->GetObject().FindChild("Face")->GetComponent<Engine::UI::Image>()->GetColor().a, 0.0f);
    EXPECT_EQ(panel->GetObject().FindChild("After")->GetTransform().LocalScale(), Engine::Vector3(1.0f));
    EXPECT_EQ(panel->Rect().OffsetMin().y, 0.0f); // no offset applied
}

TEST_F(UIControllerTest, SetActiveNeedsAShownPanel) {
    Boot();
    // There is no instance to act on yet, so the call throws instead of remembering the wish for a
    // later show.
    EXPECT_THROW(controller->SetActive<SinglePanel>(false), std::logic_error);
    auto* panel = controller->ShowPanel<SinglePanel>(false);
    controller->SetActive<SinglePanel>(false);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
}

TEST_F(UIControllerTest, MenuOffsetRules) {
    store.Register("MenuLikePanel", {kUIPanelsLabel}, [](Engine::SceneObject& root, Engine::Container&) {
        BuildPanel<MenuLikePanel>(root, false);
        Engine::SceneObject& bar = Engine::UI::Build::Child(root, "Bar");
        // A strip along the bottom edge: the anchors span the full width and the height is 200,
        // which is the offset the controller reports below.
        auto& rect = Engine::UI::Build::Place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
        root.GetComponent<MenuLikePanel>()->m_menuRect = &rect;
    });
    Boot();
    // Without a menu panel on screen the offset is zero, not an error.
    EXPECT_EQ(controller->GetMenuOffset(), 0.0f);
    controller->ShowPanel<MenuLikePanel>(false);
    EXPECT_EQ(controller->GetMenuOffset(), 200.0f);

    // The own offset counts only when specify is set, and then replaces the menu's height. With
    // safeArea the lower edge is taken off, so the last row expects 200 - 34 = 166.
    struct Case {
        const char* name;
        bool useMenuOffset;
        bool specify;
        float own;
        bool safeArea;
        float expected;
    };
    const Case cases[] = {
        {"the menu's height", true, false, 0, false, 200},
        {"no menu offset", false, false, 0, false, 0},
        {"its own offset", true, true, 64, false, 64},
        {"less the safe area's lower edge", true, false, 0, true, 200 - 34},
    };
    ui.SetSafeArea({0, 34, 1080, 1852});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's panel, since showing a single-instance class that is still
        // open would return null. In the first round none is open and the call does nothing.
        controller->HidePanel<SinglePanel>(false);
        ui.UpdateLayout();
        auto* panel = controller->ShowPanel<SinglePanel>(false);
        panel->m_useMenuOffset = c.useMenuOffset;
        panel->m_specifyOffset = c.specify;
        panel->m_menuOffset = c.own;
        panel->m_includeSafeArea = c.safeArea;
        if (c.safeArea) {
            // The fitter is added to the live panel, so the layout has to run again before its
            // lower edge is used.
            Engine::SceneObject& safe = Engine::UI::Build::Child(panel->GetObject(), "Safe");
            panel->m_safeArea = &safe.AddComponent<Engine::UI::SafeAreaFitter>();
            ui.UpdateLayout();
        }
        // ShowPanel ran before the case's settings were in place, so the panel is shown once more
        // to apply them.
        panel->ShowImmediately(nullptr);
        EXPECT_FLOAT_EQ(panel->Rect().OffsetMin().y, c.expected);
    }
}

TEST_F(UIControllerTest, TemplateTableSkipsOtherObjectsAndRefusesTwins) {
    store.Register("Decoration", {kUIPanelsLabel},
                   [](Engine::SceneObject& root, Engine::Container&) { Engine::UI::Build::Fill(root); });
    Boot();
    EXPECT_TRUE(controller->HasTemplate("SinglePanel"));
    // The asset carries the right label but has no panel component on its root, so it is passed
    // over without an error.
    EXPECT_FALSE(controller->HasTemplate("Decoration"));

    store.Register("SinglePanelTwin", {kUIPanelsLabel}, [](Engine::SceneObject& root, Engine::Container&) {
        BuildPanel<SinglePanel>(root, false);
    });
    Assets::AssetDatabase database(store);
    database.LoadAssets();
    EXPECT_THROW(controller->LoadAssets(database), std::logic_error);
}

TEST_F(UIControllerTest, PanelsDestroyedBehindTheManagersBackAreForgotten) {
    Boot();
    auto* panel = controller->ShowPanel<SinglePanel>(false);
    // Bypasses the controller, which gets no hide call. Its look-up must not count the dead entry,
    // or this single-instance class could not be shown again.
    scene.Destroy(panel->GetObject());
    EXPECT_EQ(controller->GetPanel<SinglePanel>(), nullptr);
    EXPECT_NE(controller->ShowPanel<SinglePanel>(false), nullptr);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
