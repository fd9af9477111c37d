/*
 * Answers a component's questions through the object it is attached to; while unattached it has a
 * null transform, the tag "Untagged" and counts as inactive.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

Component::Component() = default;

Component::Component(const Component& other) : Object(other) {}

Component::~Component() = default;

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

const std::string& Component::tag() const
{
    static const std::string untagged = "Untagged";
    return m_GameObject ? m_GameObject->tag : untagged;
}

// Unlike tag(), this doesn't fall back to "Untagged": without an object, nothing matches.
bool Component::CompareTag(std::string_view t) const { return m_GameObject && m_GameObject->tag == t; }

bool Component::isActiveAndEnabled() const
{
    return m_GameObject != nullptr && !m_GameObject->IsTemplate() && m_GameObject->activeInHierarchy()
        && IsEnabledSelf();
}

} // namespace Engine
