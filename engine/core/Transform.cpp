/*
 * Computes world-space values by combining local ones up the parent chain, and edits the
 * hierarchy. Nothing is cached: each world read walks the ancestors again, so its cost grows with
 * depth and a change to a parent shows at once in its descendants. World setters convert into the
 * parent's space and store only local values. A parent pointer and the matching child list entry
 * must always change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace Tolvane::Engine {

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length because the conversion to a matrix and the products along the chain
    // assume a pure rotation.
    m_localRotation = glm::normalize(rotation);
}

// Scale applies first, then rotation, then translation. With scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) maps to (7, 0, 0).
Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    m = glm::scale(m, m_localScale);
    return m;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 m = LocalMatrix();
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        m = p->LocalMatrix() * m;
    }
    return m;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    if (m_parent == nullptr) {
        return m_localPosition;
    }
    // The local position is already in the parent's space, so the parent's matrix is used; w = 1
    // lets its translation apply.
    return Vector3(m_parent->LocalToWorldMatrix() * Vector4(m_localPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& position) {
    if (m_parent == nullptr) {
        m_localPosition = position;
        return;
    }
    // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
    m_localPosition = Vector3(m_parent->WorldToLocalMatrix() * Vector4(position, 1.0f));
}

Quaternion Transform::Rotation() const {
    Quaternion q = m_localRotation;
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        q = p->m_localRotation * q;
    }
    return glm::normalize(q);
}

void Transform::SetRotation(const Quaternion& rotation) {
    if (m_parent == nullptr) {
        SetLocalRotation(rotation);
        return;
    }
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(glm::inverse(m_parent->Rotation()) * rotation);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        s *= p->m_localScale;
    }
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

// Applies rotation only, so position and scale have no influence and the length is kept.
Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return Rotation() * localDirection;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - Position();
    // Squared length, so targets nearer than about 1e-6 units keep the current rotation;
    // normalizing a zero vector would give no usable direction.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    // glm's quatLookAtLH builds a rotation whose +Z looks along the direction.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::DetachFromParent() {
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    // A cycle would make every walk up the parent chain endless.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        throw std::invalid_argument(
            "Transform::SetParent: a transform cannot become a child of itself or its descendant");
    }
    // Read before detaching, because these getters depend on the old parent chain.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    if (parent != nullptr) {
        m_parent = parent;
        parent->m_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale: world scale 6 under parent scale 2 becomes local 3.
        // An axis where the parent's scale is zero gets 0 instead of a division by zero.
        m_localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
    }
}

int Transform::SiblingIndex() const {
    if (m_parent == nullptr) {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after removal, so the upper limit is the last place: with three siblings, index 5
    // becomes 2.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* p = this; p != nullptr; p = p->m_parent) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace Tolvane::Engine
