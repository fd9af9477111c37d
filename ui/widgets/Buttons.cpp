/*
 * Handles two kinds of click: one flips or hides existing objects, the other creates a prefab
 * instance and can remove it again.
 */
#include "ui/widgets/Enable_Disable_OnClick.h"
#include "ui/widgets/InstantiatePrefab.h"

#include "engine/core/Lifetime.h"

void Enable_Disable_OnClick::Trigger()
{
    if (!multiple) {
        if (Engine::GameObject* go = GameObjectToDisable.Get()) go->SetActive(!go->activeSelf());
        return;
    }
    for (std::size_t i = 0; i < GameObjectsToDisable.size(); ++i) {
        Engine::GameObject* go = GameObjectsToDisable[i].Get();
        if (go == nullptr) continue;
        // Without alternate, a list that is on, on, off becomes all off, and the next click shows
        // just the first.
        if (alternate || i == 0) go->SetActive(!go->activeSelf());
        else go->SetActive(false);
    }
}

void InstantiatePrefab::InstantiateNow()
{
    // With DestroyLastInstantiated set, clicks alternate between making and destroying. Otherwise
    // each click adds an instance and only the newest is tracked. The sound plays either way.
    if (DestroyLastInstantiated && InstantiatedObject) {
        Engine::Destroy(InstantiatedObject.Get());
        InstantiatedObject.Reset();
    } else if (const Engine::GameObject* prefab = Prefab.Get()) {
        Engine::GameObject* made = Engine::Instantiate(prefab, Parent.Get(), false);
        // Depth scale 1, not 0: a flat screen must stay invertible for the pointer maths of
        // the controls on it.
        made->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
        made->transform()->SetLocalPosition(Engine::Vector3::zero());
        InstantiatedObject = made;
    }
    Engine::AudioSource* source = mySource.Get();
    if (source != nullptr && soundEffect) source->PlayOneShot(soundEffect);
}
