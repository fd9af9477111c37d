/*
 * Gives physics tests a freshly reset world, short builders for common objects and a component
 * that records callbacks. A test derives from PhysicsFixture, builds its scene, adds a ContactLog
 * to the objects it watches and calls Steps to let frames and physics advance together. The log
 * then holds what arrived, in order, for the test to count or compare.
 */
#pragma once

#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace TestSupport {

// Writes every physics callback it receives as "Callback:otherObject".
class ContactLog : public Engine::MonoBehaviour {
    QV_COMPONENT(ContactLog)
public:
    // Grows until a test clears it; clearing it leaves collisions untouched.
    std::vector<std::string> lines;
    // Filled by the collision callbacks but not by the trigger ones, so an index here need not
    // match the same index in lines.
    std::vector<Engine::Collision> collisions;

    void OnTriggerEnter(Engine::Collider* other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Engine::Collider* other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Engine::Collider* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Engine::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Engine::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const Engine::Collision& c) override { NoteCollision("CollisionExit", c); }

    int Count(const std::string& what) const
    {
        int n = 0;
        // Searching backwards from position 0 can match just the start of the line. The added
        // colon makes the callback name match in full, so "CollisionEnter" counts
        // "CollisionEnter:Ground".
        for (const auto& l : lines) n += l.rfind(what + ":", 0) == 0 ? 1 : 0;
        return n;
    }
    bool Has(const std::string& line) const
    {
        // Unlike Count, this needs the whole line, including the other object's name.
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

private:
    void Note(const char* what, Engine::Collider* other)
    {
        // A missing collider or object is written as "?", so the event is still counted.
        lines.push_back(std::string(what) + ":" + (other && other->gameObject() ? other->gameObject()->name : "?"));
    }
    void NoteCollision(const char* what, const Engine::Collision& c)
    {
        lines.push_back(std::string(what) + ":" + (c.collider && c.collider->gameObject() ? c.collider->gameObject()->name : "?"));
        collisions.push_back(c);
    }
};

// A clean engine and a physics world with default settings per test.
class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::Physics::Reset();
    }
    void TearDown() override
    {
        // The engine is torn down first, and the physics world is reset after that.
        EngineFixture::TearDown();
        Engine::Physics::Reset();
        Engine::LayerMask::ResetNames();
    }

    Engine::GameObject* Box(const std::string& name, const Engine::Vector3& position,
                            const Engine::Vector3& size = Engine::Vector3::one(), int layer = 0)
    {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        // The layer is set before the collider is added, so the collider starts out on the right
        // one.
        go->layer = layer;
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return go;
    }

    Engine::GameObject* DynamicBox(const std::string& name, const Engine::Vector3& position, float mass = 1.0f)
    {
        Engine::GameObject* go = Box(name, position);
        go->AddComponent<Engine::Rigidbody>()->SetMass(mass);
        return go;
    }

    Engine::GameObject* Ground(float top = 0.0f)
    {
        // The slab is 1 m thick, so its centre lies half a metre below the wanted surface: top = 0
        // gives a centre of -0.5 and a slab from -1 to 0.
        return Box("Ground", Engine::Vector3(0.0f, top - 0.5f, 0.0f), Engine::Vector3(200.0f, 1.0f, 200.0f));
    }

    // One fixed step per frame.
    void Steps(int count) { Frames(count, Engine::Time::fixedDeltaTime()); }
};

} // namespace TestSupport
