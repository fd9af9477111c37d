#include "world/vehicles/CarControlListener.h"

#include "core/storage/CarStorageItemDatabase.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "save/CarsSaver.h"
#include "save/GameSavingManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <utility>

void CarControlListener::Initialize(std::shared_ptr<Car> Info)
{
    carDesc = std::move(Info);
    // Registered first, so a fresh car has its id before its trunk is filed under it.
    if (CarsSaver* saver = GameSavingManager::CarsSaver()) saver->WhitelistCar(this);
    if (auto* trunk = Storage.Get()) trunk->InitializeNew(this);
}

void CarControlListener::OnDestroy()
{
    PlayerSetup* setup = PlayerSetup::Instance.Get();
    PlayerDrive* drive = setup != nullptr ? setup->CharacterDrive.Get() : nullptr;
    if (drive != nullptr && drive->IsRiding && drive->currControlListener.Get() == this) drive->RideCar(nullptr);
}

int CarControlListener::GetAndSetAvailableSeat()
{
    for (std::size_t i = 0; i < SeatsOccupied.size(); ++i) {
        if (!SeatsOccupied[i]) {
            SeatsOccupied[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CarControlListener::StartEngine()
{
    if (isDestroyed) return;
    if (carFuel <= 0) {
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Fuel", "Empty car fuel", UiClickSoundEffectManager::UiClickType::Error);
        return;
    }
    if (_StartEngineEnum) StopCoroutine(_StartEngineEnum);
    _StartEngineEnum = StartCoroutine(StartEngineEnum());
}

Engine::Routine CarControlListener::StartEngineEnum()
{
    co_await Engine::WaitForSeconds(EngineStartDuration);
    engineIsOn = true;
}

void CarControlListener::OffEngine()
{
    if (isDestroyed) return;
    engineIsOn = false;
    Steer(0.0f);
    if (_StartEngineEnum) StopCoroutine(_StartEngineEnum);
    for (const auto& light : CarLights)
        if (Engine::GameObject* l = light.Get()) l->SetActive(false);
}

void CarControlListener::Gas(int direction)
{
    if (isDestroyed || !engineIsOn) return;
    inputGas = Speed * 0.25f * static_cast<float>(direction);
}

void CarControlListener::Steer(float Direction)
{
    if (isDestroyed) return;
    SteerDirection = Direction;
}

void CarControlListener::OpenLights()
{
    if (isDestroyed || !engineIsOn || CarLights.empty()) return;
    const bool on = CarLights.front() && CarLights.front()->activeSelf();
    for (const auto& light : CarLights)
        if (Engine::GameObject* l = light.Get()) l->SetActive(!on);
}

void CarControlListener::Honk(bool Toggle)
{
    if (AudioSources.size() < 3) return;
    Engine::AudioSource* horn = AudioSources[2].Get();
    if (horn == nullptr) return;
    if (Toggle)
        horn->Play();
    else
        horn->Stop();
}
