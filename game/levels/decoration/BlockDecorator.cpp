/*
 * Draws a weighted decoration for a block's biome, instantiates it under the block when the cell
 * above is free, and scales it up from nothing. BlockDecorator decides whether anything grows and
 * passes its callback on to BlockDecoration::Show, which runs it when the scale tween ends. Both
 * take their numbers from the scene's shared random source, so adding or reordering draws shifts
 * the results of later ones.
 */
#include "game/levels/decoration/BlockDecorator.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/PlacementGridController.h"
#include "game/levels/decoration/DecorationsConfig.h"
#include "game/presentation/audio/AudioController.h"

#include <stdexcept>

namespace Tolvane::Scripts::GridObjects {

void BlockDecorator::Awake() {
    m_gridObject = GetComponent<GridObject>();
}

void BlockDecorator::InstantiateBlockDecoration(const std::function<void()>& callback) {
    // The draw happens whether or not anything grows.
    const Engine::Container::TemplateBuilder* decoration =
        DecorationsConfig->GetDecoration(m_biomeType, GetScene().SharedRandom());
    GridCell* above = nullptr;
    if (m_gridObject != nullptr && m_gridObject->GridCell != nullptr &&
        m_gridObject->PlacementGridController) {
        above =
            m_gridObject->PlacementGridController->GetUpperCell(m_gridObject->GridCell->MatrixPosition(), 1);
    }
    if (above != nullptr && above->IsEmpty() && decoration != nullptr) {
        Engine::SceneObject& grown = Container->Instantiate("Decoration", *decoration, &GetObject());
        if (auto* shown = grown.GetComponent<BlockDecoration>()) {
            shown->Show(callback);
            return;
        }
    }
    // Also reached when the template's root has no BlockDecoration, so a caller waiting for the
    // callback still gets it.
    if (callback) {
        callback();
    }
}

// Must run before Show, which uses the stored transform. The zero scale is where Show's tween
// starts.
void BlockDecoration::Awake() {
    m_decorationTransform = &GetTransform();
    m_decorationTransform->SetLocalPosition(Engine::Vector3(0.0f, 1.0f, 0.0f));
    m_decorationTransform->SetLocalScale(Engine::Vector3(0.0f));
}

void BlockDecoration::Show(const std::function<void()>& callback) {
    Engine::Random& random = GetScene().SharedRandom();
    if (m_randomRotation) {
        // The snapped draw picks 0 to 3, giving headings of 0, 90, 180 or 270 degrees.
        const float heading =
            m_snapAngle ? 90.0f * static_cast<float>(random.Range(0, 4)) : random.Range(0.0f, 360.0f);
        m_decorationTransform->SetLocalEulerAngles(Engine::Vector3(0.0f, heading, 0.0f));
    }
    const float scale = random.Range(1.0f, 1.2f);
    // The lambda holds its own copy of the callback because the tween completes after Show has
    // returned.
    GetScene()
        .Service<Engine::Tweening::TweenEngine>()
        .Scale(*m_decorationTransform, scale, 0.5f)
        .SetEase(Engine::Tweening::Ease::OutBack)
        .OnComplete([callback] {
            if (callback) {
                callback();
            }
        });
    if (AudioController) {
        AudioController->PlayGroupSoundWithVolume(Enums::SoundClass::Grass, Enums::SoundType::Sfx, 0.05f, {},
                                                  random.Range(0.9f, 1.1f));
    }
}

} // namespace Tolvane::Scripts::GridObjects
