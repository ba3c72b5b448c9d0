#pragma once

// Small components authors attach to scene objects: floating on waves,
// facing a target, bobbing, spinning, random rotation, random sprites,
// material switches and rectangle insets.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "engine/scene_render/MeshRenderer.h"
#include "engine/scene_render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Visuals {

// The wave height of a water surface whose mesh moves with its waves (the
// water's MeshWave provides it).
class IMeshWave {
public:
    virtual ~IMeshWave() = default;
    virtual float WaveHeight() const = 0;
};

enum class RotationAxis { X = 0, Z = 1 };

// Rides the water: follows the water mesh's vertex nearest to where it
// started, and tilts with the wave.
class FloatingObject : public Engine::Component {
public:
    bool m_lerp = true;
    float m_lerpSpeed = 3.0f;
    bool m_rotateObject = true;
    RotationAxis m_rotateAxis = RotationAxis::X;
    const IMeshWave* m_meshWaves = nullptr;
    Engine::ObjectRef<Engine::MeshRenderer> m_meshFilter;

    int ClosestVertexIndex() const { return m_closestVertexIndex; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Vector3> m_vertices;
    int m_closestVertexIndex = -1;
    Engine::Vector3 m_closestVertex{0.0f};
};

// Faces a target on the chosen axes: the point looked at takes the target's
// coordinate on each enabled axis and the own coordinate on the others. A
// point at the object's own position leaves the rotation as it is.
class LookAt : public Engine::Component {
public:
    bool m_X = true;
    bool m_Y = true;
    bool m_Z = true;
    Engine::ObjectRef<Engine::SceneObject> m_lookAt;

    void SetLookAtObject(Engine::SceneObject* target) { m_lookAt = target; }

protected:
    void Update() override;
};

struct MaterialCondition {
    bool SetTexture = false;
    std::string PropertyString;
    std::shared_ptr<const Engine::Render::Texture> Texture;
    bool SetKeyword = false;
    bool EnableKeyword = false;
    std::string KeywordString;
};

// Applies a list of texture and keyword switches to a material: the mesh
// renderer's own (made its own copy at creation, so renderers sharing the
// material keep theirs) or a custom one.
class MaterialConditionApplier : public Engine::Component {
public:
    bool m_useMeshRenderer = true;
    Engine::ObjectRef<Engine::MeshRenderer> m_meshRenderer;
    std::shared_ptr<Engine::Render::Material> m_customMaterial;
    std::vector<MaterialCondition> m_conditionsList;

    void ApplyConditions();
    Engine::Render::Material* MaterialInUse() const { return m_material.get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::Render::Material> m_material;
};

// Bobs up and down: local y = start y + pingpong(time × speed, value).
class PingPongObject : public Engine::Component {
public:
    float m_pingPongValue = 1.0f;
    float m_pingPongSpeed = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    float m_startPosY = 0.0f;
};

// Turns the object at start by a random quarter (or other step) per axis:
// the axis's value times a whole number from 1 to 4.
class RandomRotation : public Engine::Component {
public:
    bool m_rotateX = true;
    bool m_rotateY = true;
    bool m_rotateZ = true;
    float m_xRotation = 90.0f;
    float m_yRotation = 90.0f;
    float m_zRotation = 90.0f;

protected:
    void Start() override;
};

struct RandomSprite {
    std::shared_ptr<const Engine::Render::Texture> Sprite;
    Engine::Render::Rgba8 Color{255, 255, 255, 255};
};

// Picks one of its sprites (with its colour) at start.
class SpriteRandomizer : public Engine::Component {
public:
    Engine::ObjectRef<Engine::SpriteRenderer> m_sprite;
    std::vector<RandomSprite> m_spritesList;

protected:
    void Start() override;
};

// Insets a rectangle from its anchors.
class RectOffsetSetter : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_rectTransform;

    // Lower-left offset (left, bottom), upper-right offset (-right, -top).
    void SetRectOffset(float left, float right, float top, float bottom);
};

// Spins by a fixed amount every physics step.
class RotatableObject : public Engine::Component {
public:
    Engine::Vector3 m_rotationVector{0.0f}; // degrees per physics step
    bool m_globalRotation = false;

    void SetRotationVector(const Engine::Vector3& vector) { m_rotationVector = vector; }

protected:
    void FixedUpdate() override;
};

} // namespace Tolvane::Scripts::Visuals
