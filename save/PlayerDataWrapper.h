#pragma once

// The saved player record, as far as the health fills and reads it.
class PlayerDataWrapper {
public:
    int maxHealth = 100;
    int maxHunger = 100;
    int maxThirst = 100;
    int maxStamina = 100;
    int maxBreath = 100;
    int CurrentHealth = 0;
    int CurrentHunger = 0;
    int CurrentThirst = 0;
    int CurrentStamina = 0;
    int CurrentBreath = 0;
    float CurrentTemperature = 0.0f;
    bool isDead = false;
    int healthRegen = 0;
};
