#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Object;

namespace detail {

// Every engine object owns one slot; a handle names (slot, generation), so a handle to a
// freed object reads as null instead of dangling.
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    static std::uint32_t Acquire(Object* object, std::uint32_t& generation);
    static void Release(std::uint32_t index);
    // Inline: every handle read in every frame goes through here.
    static Object* Lookup(std::uint32_t index, std::uint32_t generation)
    {
        if (index >= s_Slots.size()) return nullptr;
        const Slot& slot = s_Slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

    static inline std::vector<Slot> s_Slots;
};

} // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string objectName);
    // A copy is a new object with its own identity and the same name.
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return m_InstanceId; }
    std::uint32_t HandleIndex() const { return m_HandleIndex; }
    std::uint32_t HandleGeneration() const { return m_HandleGeneration; }

private:
    void AcquireIdentity();

    int m_InstanceId = 0;
    std::uint32_t m_HandleIndex = 0;
    std::uint32_t m_HandleGeneration = 0;
};

} // namespace Engine
