/*
 * Keeps one component as Instance: Awake claims an empty slot or destroys the newcomer.
 */
#include "core/utilities/Network_Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

Engine::Ref<Network_Instantiate> Network_Instantiate::Instance;

void Network_Instantiate::Awake()
{
    if (!Instance) {
        Instance = this;
        return;
    }
    Engine::Destroy(this);
}
