/*
 * Gives each engine object an instance id and a slot in the handle table. Every constructor
 * acquires both through AcquireIdentity, and the destructor releases the slot, which a later
 * object may reuse.
 */
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/CloneContext.h"

#include <vector>

namespace Engine {

namespace {

std::vector<detail::HandleTable::Slot>& Slots() { return detail::HandleTable::s_Slots; }

std::vector<std::uint32_t>& FreeSlots()
{
    static std::vector<std::uint32_t> free;
    return free;
}

std::size_t g_Live = 0;
int g_NextInstanceId = 1;

} // namespace

namespace detail {

std::uint32_t HandleTable::Acquire(Object* object, std::uint32_t& generation)
{
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    generation = slots[index].generation;
    ++g_Live;
    return index;
}

void HandleTable::Release(std::uint32_t index)
{
    auto& slots = Slots();
    if (index >= slots.size() || slots[index].object == nullptr) return;
    slots[index].object = nullptr;
    // Makes old handles stale: a handle (5, 1) stops matching once slot 5 is at generation 2, even
    // after another object moves in.
    ++slots[index].generation;
    // After wrap-around 0 is skipped, since that is the generation of an empty handle.
    if (slots[index].generation == 0) slots[index].generation = 1;
    FreeSlots().push_back(index);
    --g_Live;
}

std::size_t HandleTable::LiveCount() { return g_Live; }

} // namespace detail

Object::Object() { AcquireIdentity(); }

Object::Object(std::string objectName) : name(std::move(objectName)) { AcquireIdentity(); }

Object::Object(const Object& other) : name(other.name) { AcquireIdentity(); }

// Copies the name only. The id and slot stay, so existing handles to this object remain valid.
Object& Object::operator=(const Object& other)
{
    name = other.name;
    return *this;
}

Object::~Object() { detail::HandleTable::Release(m_HandleIndex); }

void Object::AcquireIdentity()
{
    m_InstanceId = g_NextInstanceId++;
    m_HandleIndex = detail::HandleTable::Acquire(this, m_HandleGeneration);
}

} // namespace Engine
