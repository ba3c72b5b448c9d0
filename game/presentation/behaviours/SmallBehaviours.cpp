/*
 * Gives scene objects small motions and looks, with each component writing to a transform, a
 * sprite, a material or a rectangle. The floating and bobbing objects capture something once at
 * start, a vertex index or a height, and their per-frame update builds the new pose from it, so
 * start has to come first. Facing and spinning need no start step and work from the current pose.
 * The random components draw from the scene's shared generator, so the order in which they start
 * affects what each one gets. The material switches and the rectangle insets wait for an explicit
 * call.
 */
#include "game/presentation/behaviours/SmallBehaviours.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/animators/BaseUIAnimator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvane::Scripts::Visuals {

using Engine::Vector3;

// ---- FloatingObject

void FloatingObject::Start() {
    Engine::MeshRenderer* water = m_meshFilter.Get();
    // Without a water mesh the index stays at -1 and Update leaves the object alone. The search is
    // made only here, so a mesh assigned later is not picked up.
    if (water == nullptr || !water->Mesh) {
        return;
    }
    m_vertices = water->Mesh->Positions();
    const Vector3 own = GetTransform().Position();
    const Engine::Transform& waterTransform = water->GetTransform();
    float best = 0.0f;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        // Mesh positions are local to the water, so they go to world space before the comparison.
        // Squared distances sort the same way as real ones, which saves a square root per vertex.
        const Vector3 d = waterTransform.TransformPoint(m_vertices[i]) - own;
        const float distance = glm::dot(d, d);
        // Strictly nearer only: the first of equally near vertices wins.
        if (m_closestVertexIndex < 0 || distance < best) {
            best = distance;
            m_closestVertexIndex = static_cast<int>(i);
        }
    }
}

void FloatingObject::Update() {
    Engine::MeshRenderer* water = m_meshFilter.Get();
    if (water == nullptr || !water->Mesh || m_closestVertexIndex < 0) {
        return;
    }
    // Read again each frame because the waves move the vertices. The index stays fixed, so the
    // object rides one vertex even when another comes nearer.
    m_vertices = water->Mesh->Positions();
    if (m_closestVertexIndex >= static_cast<int>(m_vertices.size())) {
        return; // the water's mesh was replaced by a smaller one
    }
    m_closestVertex = m_vertices[static_cast<std::size_t>(m_closestVertexIndex)];
    if (m_rotateObject) {
        const float height = m_meshWaves != nullptr ? m_meshWaves->WaveHeight() : 0.0f;
        // Degrees of tilt: a vertex height of 0.1 and a wave height of 0.5 give 0.1 × 0.5 × 300 =
        // 15. Without a wave source the angle is 0, and the other two local angles are set to 0 in
        // either case.
        const float angle = m_closestVertex.y * height * 300.0f;
        GetTransform().SetLocalEulerAngles(m_rotateAxis == RotationAxis::X ? Vector3(angle, 0, 0)
                                                                           : Vector3(0, 0, angle));
    }
    const Vector3 world = water->GetTransform().TransformPoint(m_closestVertex);
    if (m_lerp) {
        // The share of the remaining gap closed this frame: 0.02 s at speed 3 gives 0.06. A long
        // frame of 0.5 s would give 1.5 and overshoot, so the clamp cuts it to 1, which lands on
        // the vertex.
        const float k = std::clamp(Time().DeltaTime() * m_lerpSpeed, 0.0f, 1.0f);
        GetTransform().SetPosition(glm::mix(GetTransform().Position(), world, k));
    } else {
        GetTransform().SetPosition(world);
    }
}

// ---- LookAt

void LookAt::Update() {
    Engine::SceneObject* target = m_lookAt.Get();
    if (target == nullptr) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const Vector3 own = transform.Position();
    const Vector3 other = target->GetTransform().Position();
    const Vector3 point{m_X ? other.x : own.x, m_Y ? other.y : own.y, m_Z ? other.z : own.z};
    const Vector3 to = point - own;
    // Within a millionth of a unit there is no usable direction, and normalising would divide by
    // nearly zero.
    if (glm::dot(to, to) < 1e-12f) {
        return;
    }
    // Straight up or down gives no heading: keep the current forward as up.
    const Vector3 dir = glm::normalize(to);
    const Vector3 up = std::abs(dir.y) > 0.9999f ? transform.Forward() : Vector3(0, 1, 0);
    transform.LookAt(point, up);
}

// ---- MaterialConditionApplier

void MaterialConditionApplier::Awake() {
    if (m_useMeshRenderer) {
        Engine::MeshRenderer* renderer = m_meshRenderer.Get();
        if (renderer == nullptr) {
            renderer = GetComponent<Engine::MeshRenderer>();
        }
        if (renderer != nullptr && renderer->Material) {
            // The copy goes back onto the renderer as well as into m_material, so that later
            // switches show on screen.
            renderer->Material = std::make_shared<Engine::Render::Material>(*renderer->Material);
            m_material = renderer->Material;
        }
    } else {
        // A custom material is used without copying, so the switches reach everything else that
        // holds it.
        m_material = m_customMaterial;
    }
}

void MaterialConditionApplier::ApplyConditions() {
    // Awake is what fills m_material, so a call before it ends here, as does a setup with no
    // material.
    if (!m_material) {
        throw std::logic_error("MaterialConditionApplier on " + GetObject().Name() + " has no material");
    }
    // Applied in list order: when two entries name the same property or keyword, the later one
    // wins.
    for (const MaterialCondition& condition : m_conditionsList) {
        if (condition.SetTexture) {
            m_material->SetTexture(condition.PropertyString, condition.Texture);
        }
        if (condition.SetKeyword) {
            if (condition.EnableKeyword) {
                m_material->EnableKeyword(condition.KeywordString);
            } else {
                m_material->DisableKeyword(condition.KeywordString);
            }
        }
    }
}

// ---- PingPongObject

void PingPongObject::Start() {
    m_startPosY = GetTransform().LocalPosition().y;
}

void PingPongObject::Update() {
    Vector3 p = GetTransform().LocalPosition();
    // Added to the stored start height, not to the current one, so the offset cannot pile up from
    // frame to frame. Local x and z are written back as read.
    p.y = m_startPosY + UI::PingPong(static_cast<float>(Time().Now()) * m_pingPongSpeed, m_pingPongValue);
    GetTransform().SetLocalPosition(p);
}

// ---- RandomRotation

void RandomRotation::Start() {
    Engine::Random& random = GetScene().SharedRandom();
    const Vector3 current = GetTransform().LocalEulerAngles();
    // The upper end of Range is exclusive, so a step of 90 gives 90, 180, 270 or 360. A disabled
    // axis draws no number and keeps its wrapped angle.
    auto angle = [&](bool enabled, float step, float keep) {
        return enabled ? step * static_cast<float>(random.Range(1, 5)) : Engine::Repeat360(keep);
    };
    const float x = angle(m_rotateX, m_xRotation, current.x);
    const float y = angle(m_rotateY, m_yRotation, current.y);
    const float z = angle(m_rotateZ, m_zRotation, current.z);
    GetTransform().SetLocalEulerAngles({x, y, z});
}

// ---- SpriteRandomizer

void SpriteRandomizer::Start() {
    Engine::SpriteRenderer* sprite = m_sprite.Get();
    if (sprite == nullptr || m_spritesList.empty()) {
        return;
    }
    const int index = GetScene().SharedRandom().Range(0, static_cast<int>(m_spritesList.size()));
    const RandomSprite& pick = m_spritesList[static_cast<std::size_t>(index)];
    sprite->Sprite = pick.Sprite;
    // Byte channels become fractions: 255 gives 1 and 51 gives 0.2.
    sprite->Color = {pick.Color.r / 255.0f, pick.Color.g / 255.0f, pick.Color.b / 255.0f,
                     pick.Color.a / 255.0f};
}

// ---- RectOffsetSetter

void RectOffsetSetter::SetRectOffset(float left, float right, float top, float bottom) {
    Engine::UI::RectTransform* rect = m_rectTransform.Get();
    if (rect == nullptr) {
        rect = GetComponent<Engine::UI::RectTransform>();
    }
    if (rect == nullptr) {
        throw std::logic_error("RectOffsetSetter on " + GetObject().Name() + " has no rectangle");
    }
    // Right and top are insets, so they are negated: (left 10, right 20, top 5, bottom 15) gives a
    // lower-left offset of (10, 15) and an upper-right one of (-20, -5).
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

// ---- RotatableObject

void RotatableObject::FixedUpdate() {
    Engine::Transform& t = GetTransform();
    const Engine::Quaternion step = Engine::QuatFromEuler(m_rotationVector);
    if (m_globalRotation) {
        // Multiplying the step from the left turns about the world's axes; from the right, as
        // below, about the object's own. The two differ once the object is tilted.
        t.SetRotation(step * t.Rotation());
    } else {
        t.SetLocalRotation(t.LocalRotation() * step);
    }
}

} // namespace Tolvane::Scripts::Visuals
