#pragma once

#include "combat/ai/AIDamage.h"

// A swing that hurts what is in a small sphere at the hand, never the AI's own kind.
class AIMeleeDamage : public AIDamage {
    QV_COMPONENT(AIMeleeDamage)

public:
    void StartDamage() override;
};
