#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>

class CharStatus;

// The player information page: identity rows, the six vitals meters and a card per active
// status, rebuilt each time the page shows.
class UIPlayerInfoManager : public Engine::MonoBehaviour {
    QV_COMPONENT(UIPlayerInfoManager)

public:
    Engine::Ref<Engine::GameObject> TextDisplay;
    Engine::Ref<Engine::GameObject> MeteredDisplay;
    Engine::Ref<Engine::GameObject> BlueToRedMeterDisplay;
    Engine::Ref<Engine::GameObject> SicknessInfoDisplay;
    Engine::Ref<Engine::GameObject> NoSicknessInfoDisplay;
    Engine::Ref<Engine::Transform> PlayerInfoParent;
    Engine::Ref<Engine::Transform> PlayerStateParent;
    Engine::Ref<Engine::Transform> PlayerSicknessParent;

    void OnEnable() override;

    void CreateTextDisplay(Engine::Transform* Parent, const std::string& Title, const std::string& Body);
    void CreateMeteredDisplay(Engine::Transform* Parent, const std::string& Title, float DisplayValue, float MaxValue,
                              float MinValue, const Engine::GameObject* OverridePrefab = nullptr);
    void CreateSicknessInfoDisplay(Engine::Transform* Parent, const std::shared_ptr<CharStatus>& ToDisplay);
    void CreateNoSicknessInfoDisplay(Engine::Transform* Parent);
    void DeleteChildren(Engine::Transform* Parent);
    void ClearAll();
    // Builds what it can; a missing player, health or status handler is reported.
    void Initialize();

private:
    void ReportError(const std::string& title, const std::string& content, const std::string& trace = {});
};
