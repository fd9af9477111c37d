/*
 * Registers an AI once: it takes the next ID, checks that the required parts are set, then
 * initializes health, brain and, if present, damage with this setup. Any exception on the way is
 * logged rather than passed to the caller.
 */
#include "combat/ai/AISetup.h"

#include "combat/ai/AIDamage.h"
#include "combat/ai/AIMovement.h"
#include "combat/ai/AISightArea.h"
#include "combat/ai/AISightTrigger.h"
#include "combat/health/AIHealth.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>

int AISetup::NextID = 0;

void AISetup::Start() { RegisterAI(); }

void AISetup::RegisterAI()
{
    if (m_Registered) return;
    // Set before the work starts, so a failed registration is not retried and its ID stays used.
    m_Registered = true;
    _ID = NextID;
    ++NextID;
    try {
        // A template without these parts would fail half-way through its first frames; it stays
        // inert instead.
        std::string missing;
        if (AIHealth.Get() == nullptr) missing += " health";
        if (AIMovement.Get() == nullptr) missing += " brain";
        if (AIAgent.Get() == nullptr) missing += " navigation agent";
        if (SightArea.Get() == nullptr) missing += " sight area";
        if (SightTrigger.Get() == nullptr) missing += " sight trigger";
        // Gaps are gathered first so one message names them all, for example "Missing parts:
        // health brain".
        if (!missing.empty()) throw std::runtime_error("Missing parts:" + missing);
        AIHealth->Initialize(this);
        AIMovement->Initialize(this);
        // Damage is optional; the leading :: is needed because the member AIDamage hides the class
        // name.
        if (::AIDamage* damage = AIDamage.Get()) damage->Initialize(this);
    } catch (const std::exception& error) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "An error occured while registering AI",
                                 std::string("Can't register AI.\n") + error.what(), "AISetup::RegisterAI",
                                 gameObject()->name + " | RegisterAI");
    }
}
