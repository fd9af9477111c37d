/*
 * Puts the player to bed and wakes them in the morning. Sleep checks the time of day, hunger and
 * thirst, remembers where the player stood, moves them onto the bed and starts SetDaytime. That
 * routine runs the timed part, about ten seconds: sleep screen, jump of the clock, then waking at
 * the remembered place. m_Sleeping spans both and blocks a second sleep until the routine has
 * finished.
 */
#include "game/sleeping/PlayerAction.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "menus/ads/AdManager.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/Animation_ChangeFrame.h"
#include "world/time/DayTimeManager.h"

#include <string>

using Global::Debugging;
using UiClickType = UiClickSoundEffectManager::UiClickType;

namespace {

void PrintAction(const std::string& content)
{
    Debugging::Print(Debugging::MessageLevel::Log, "Player actions", content, {}, "PlayerAction");
}

void Tip(std::string_view title, std::string_view description)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowToolTip(title, description, UiClickType::Error);
}

void SetLoopCount(Engine::GameObject* screen, int count)
{
    if (screen == nullptr) return;
    if (auto* frames = screen->GetComponentInChildren<Animation_ChangeFrame>(true)) frames->LoopCount = count;
}

} // namespace

void PlayerAction::Initialize(PlayerSetup* playerManager)
{
    _setup = playerManager;
    _rigidBody = gameObject()->GetComponent<Engine::Rigidbody>();
}

// Falls back to a lookup when Initialize has not run or the stored body is gone.
Engine::Rigidbody* PlayerAction::Body() const
{
    if (_rigidBody) return _rigidBody.Get();
    return gameObject()->GetComponent<Engine::Rigidbody>();
}

void PlayerAction::Sleep(Engine::Transform* BedTrfm)
{
    // A second sleep would stack screens, morning jumps and banners.
    if (m_Sleeping || BedTrfm == nullptr) return;
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    // Without a clock or world data the time of day is unknown and sleep is not refused for it.
    if (clock != nullptr && clock->WorldData && clock->WorldData->IsDayTime) {
        Tip("Can't sleep", "I think it's too early to sleep");
        PrintAction("Sleep refused: day time");
        return;
    }
    const PlayerSetup* setup = _setup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    // The limit itself is enough: 19 is refused, 20 may sleep. Hunger is tested before thirst, so
    // a player short of both sees only the hunger tip.
    if (health != nullptr && health->CurrentHunger() < MinimumVital) {
        Tip("Can't sleep I'm hungry", "I should eat first");
        PrintAction("Sleep refused: hungry");
        return;
    }
    if (health != nullptr && health->CurrentThirst() < MinimumVital) {
        Tip("Can't sleep I'm thirsty", "I should drink first");
        PrintAction("Sleep refused: thirsty");
        return;
    }
    // Has to be taken before the move to the bed, because SetDaytime returns the player to exactly
    // this place.
    _initpos = transform()->position();
    _initrot = transform()->rotation();
    // The bed's first child marks where to lie; a bed without children leaves the player standing
    // where they are.
    if (BedTrfm->childCount() > 0) {
        const Engine::Transform* point = BedTrfm->GetChild(0);
        transform()->SetPositionAndRotation(point->position(), point->rotation());
    }
    if (setup != nullptr)
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->UnequipItem();
    // Keeps physics from moving the sleeper off the bed; SetDaytime turns it back for a player who
    // is alive.
    if (Engine::Rigidbody* body = Body()) body->SetIsKinematic(true);
    m_Sleeping = true;
    PrintAction("Sleeping in " + BedTrfm->gameObject()->name);
    StartCoroutine(SetDaytime());
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->Show_Banner();
        ads->Show_Interstitial();
    }
}

// The waits add up to 10.2 s (5 + 2 + 3 + 0.2), with the clock moved after 7. Managers and the
// sleep screen are looked up again after the waits, since they can disappear meanwhile.
Engine::Routine PlayerAction::SetDaytime()
{
    const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    Engine::GameObject* screen = nullptr;
    if (const Engine::GameObject* prefab = SleepAnimUI.Get()) {
        // Without a canvas hub the screen is created with no parent.
        screen = Engine::Instantiate(prefab, hub != nullptr ? hub->SceneCanvas.Get() : nullptr, false);
        m_SleepScreen = screen;
    } else {
        Debugging::Print(Debugging::MessageLevel::Warning, "Sleep", "The sleep screen template is missing; sleeping without it",
                         {}, gameObject()->name);
    }
    SetLoopCount(m_SleepScreen.Get(), 3);
    co_await Engine::WaitForSeconds(5.0f);

    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("zzZzzZZzzz", "zzzZZZZzZZzzZZzzzZZZzzzz", 1.0f, UiClickType::None);
    co_await Engine::WaitForSeconds(2.0f);

    if (DayTimeManager* clock = DayTimeManager::Instance.Get()) clock->ForceMorningTime();
    PrintAction("Morning");
    co_await Engine::WaitForSeconds(3.0f);

    SetLoopCount(m_SleepScreen.Get(), 4);
    co_await Engine::WaitForSeconds(0.2f);

    const PlayerSetup* setup = _setup.Get();
    PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    // A player who died asleep keeps the body parked where death left it, and stays dead.
    const bool dead = health != nullptr && health->isDead;
    if (!dead) {
        if (health != nullptr) health->WakeUpStats();
        // The body is moved while still kinematic and released afterwards, so physics resumes at
        // the standing place and not on the bed.
        transform()->SetPositionAndRotation(_initpos, _initrot);
        if (Engine::Rigidbody* body = Body()) body->SetIsKinematic(false);
    }
    if (Engine::GameObject* s = m_SleepScreen.Get()) Engine::Destroy(s);
    if (AdManager* ads = AdManager::Instance.Get()) ads->Close_Banner();
    // Cleared for the dead as well, and only after the screen and banner have been closed, so a
    // new sleep cannot overlap this one.
    m_Sleeping = false;
    PrintAction("Woke up");
}
