#pragma once

#include "engine/core/Behaviour.h"
#include "ui/widgets/UiTab.h"

// Carries one tab; registers it on its first frame.
class UiTabButton : public Engine::MonoBehaviour {
    QV_COMPONENT(UiTabButton)

public:
    UiTab Tab;

    void Awake() override { Tab.m_Owner = this; }
    void Start() override { Tab.Initialize(); }
};
