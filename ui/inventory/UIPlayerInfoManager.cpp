/*
 * Builds the player information page from the current player each time it is enabled: the three
 * sections are emptied, then filled with identity rows, vitals meters and status cards. For a row
 * with data, Make copies a template into the section, Row finds the widget on the copy, and the
 * Create method fills it. Both helpers throw when a piece is missing, and the Create methods catch
 * and report that, so one failed row does not stop the rest of the page.
 */
#include "ui/inventory/UIPlayerInfoManager.h"

#include "combat/health/PlayerHealth.h"
#include "combat/status/CharStatus.h"
#include "combat/status/CharStatusDatabase.h"
#include "combat/status/CharStatusEffectsHandler.h"
#include "combat/status/CharStatusHandler.h"
#include "core/common/Debugging.h"
#include "core/types/TemperatureConstants.h"
#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "ui/inventory/UpperTitle.h"
#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "ui/widgets/UIIconInfo.h"
#include "ui/widgets/UIMeteredInfo.h"
#include "ui/widgets/UITextInfo.h"

#include <exception>
#include <stdexcept>

namespace {

using Global::Debugging;

// Copies a template under a section. The checks turn an unset reference into an error with a
// readable reason, which the caller's catch block adds to its report.
Engine::GameObject* Make(const Engine::GameObject* prefab, Engine::Transform* parent)
{
    if (prefab == nullptr) throw std::runtime_error("The row template is not set.");
    if (parent == nullptr) throw std::runtime_error("The section is not set.");
    return Engine::Instantiate(prefab, parent, false);
}

// Throws instead of returning null, so callers can use the widget without a check of their own.
template <class T>
T* Row(Engine::GameObject* row)
{
    T* widget = row->GetComponent<T>();
    if (widget == nullptr) throw std::runtime_error("The row template has no widget for its row.");
    return widget;
}

} // namespace

void UIPlayerInfoManager::OnEnable()
{
    // Initialize only adds rows, so without the clearing each showing would put a second set below
    // the first.
    ClearAll();
    Initialize();
}

void UIPlayerInfoManager::ReportError(const std::string& title, const std::string& content, const std::string& trace)
{
    // The object's name goes along, so the report tells which page it came from.
    Debugging::Print(Debugging::MessageLevel::Error, title, content, trace, gameObject()->name);
}

void UIPlayerInfoManager::CreateTextDisplay(Engine::Transform* Parent, const std::string& Title, const std::string& Body)
{
    try {
        auto* row = Row<UITextInfo>(Make(TextDisplay.Get(), Parent));
        row->SetTitle(UpperTitle(Title));
        row->SetBody(Body);
    } catch (const std::exception& e) {
        ReportError("Cannot create text display",
                    std::string("An error has occured while creating text display in player info.\n\n") + e.what());
    }
}

// A given override template replaces the standard meter for this one row. When the override is
// null, as with an unset blue-to-red template, the row falls back to the standard meter.
void UIPlayerInfoManager::CreateMeteredDisplay(Engine::Transform* Parent, const std::string& Title, float DisplayValue,
                                               float MaxValue, float MinValue, const Engine::GameObject* OverridePrefab)
{
    try {
        auto* meter = Row<UIMeteredInfo>(Make(OverridePrefab != nullptr ? OverridePrefab : MeteredDisplay.Get(), Parent));
        meter->SetTitle(UpperTitle(Title));
        // The range goes in before the value, so the value is not set against the limits the
        // template came with.
        meter->SetMinValue(MinValue);
        meter->SetMaxValue(MaxValue);
        meter->SetValue(DisplayValue);
    } catch (const std::exception& e) {
        ReportError("Cannot create metered display",
                    std::string("An error has occured while creating metered display in player info.\n\n") + e.what());
    }
}

void UIPlayerInfoManager::CreateSicknessInfoDisplay(Engine::Transform* Parent, const std::shared_ptr<CharStatus>& ToDisplay)
{
    try {
        // Checked before Make, so a missing definition leaves no blank card in the section.
        if (!ToDisplay) throw std::runtime_error("The status has no definition.");
        auto* card = Row<UIIconInfo>(Make(SicknessInfoDisplay.Get(), Parent));
        using Impact = CharStatus::CharStatusImpact;
        using Global::Constants::UiSprites;
        switch (ToDisplay->StatusImpact) {
        // Neutral statuses share the container icon of positive ones.
        case Impact::Neutral:
        case Impact::Positive: card->SetIconContainerIcon(UiSprites::IconContainerPositive()); break;
        case Impact::Negative: card->SetIconContainerIcon(UiSprites::IconContainerNegative()); break;
        default:
            // An unknown impact is reported but does not throw: the card is still filled and keeps
            // the container icon of its template.
            ReportError("Cannot create character status icon container",
                        "An error has occured while creating character status container. " +
                            std::to_string(static_cast<int>(ToDisplay->StatusImpact)) + " not handled.");
            break;
        }
        card->SetTitle(UpperTitle(ToDisplay->Nickname));
        card->SetBody(ToDisplay->Description + "\n" + ToDisplay->TreatmentInfo);
        card->SetIcon(ToDisplay->IconSprite);
    } catch (const std::exception& e) {
        ReportError("Cannot create sickness info display",
                    std::string("An error has occured while creating sickness info display in player info.\n\n") +
                        e.what());
    }
}

void UIPlayerInfoManager::CreateNoSicknessInfoDisplay(Engine::Transform* Parent)
{
    try {
        Make(NoSicknessInfoDisplay.Get(), Parent);
    } catch (const std::exception& e) {
        ReportError("Cannot create no sickness info display",
                    std::string("An error has occured while creating no sickness info display in player info.\n\n") +
                        e.what());
    }
}

void UIPlayerInfoManager::DeleteChildren(Engine::Transform* Parent)
{
    if (Parent == nullptr) return;
    // The loop ends because detaching a child lowers childCount, whatever moment Destroy takes
    // effect. With three children the count goes 3, 2, 1, 0. Without the SetParent call the loop
    // would depend on immediate destruction.
    while (Parent->childCount() > 0) {
        Engine::GameObject* child = Parent->GetChild(Parent->childCount() - 1)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr, false);
        Engine::Destroy(child);
    }
}

void UIPlayerInfoManager::ClearAll()
{
    DeleteChildren(PlayerInfoParent.Get());
    DeleteChildren(PlayerStateParent.Get());
    DeleteChildren(PlayerSicknessParent.Get());
}

// Missing parts are handled by degree: no player ends the build, no health skips only the meters,
// and no status handler still gives the no-sickness row.
void UIPlayerInfoManager::Initialize()
{
    PlayerSetup* player = PlayerSetup::Instance.Get();
    if (player == nullptr) {
        ReportError("Cannot show player info", "There is no player; the page shows no rows.");
        return;
    }
    const CharacterInfo& info = player->GetCharacterInfo();
    const GameplayManager* game = GameplayManager::Instance.Get();
    CreateTextDisplay(PlayerInfoParent.Get(), "Name", info.Name);
    CreateTextDisplay(PlayerInfoParent.Get(), "Gender", info.GetGender());
    // Without a gameplay manager the row shows 0 days.
    CreateTextDisplay(PlayerInfoParent.Get(), "Days survived", std::to_string(game != nullptr ? game->totalDaysSurvived : 0));

    if (const PlayerHealth* health = player->CharacterHealth.Get()) {
        Engine::Transform* state = PlayerStateParent.Get();
        // Converts whole-number vitals to the float meter with a minimum of 0. For example, 40 of
        // 100 becomes value 40.0, maximum 100.0, minimum 0.0.
        auto meter = [&](const char* title, int current, int maximum) {
            CreateMeteredDisplay(state, title, static_cast<float>(current), static_cast<float>(maximum), 0.0f);
        };
        meter("Health", health->CurrentHealth(), health->maxHealth);
        meter("Hunger", health->CurrentHunger(), health->maxHunger);
        meter("Thirst", health->CurrentThirst(), health->maxThirst);
        meter("Stamina", health->CurrentStamina(), health->maxStamina);
        meter("Oxygen", health->CurrentBreath(), health->maxBreath);
        using Global::Constants::TemperatureConstants;
        // Temperature does not start at zero: the meter's two ends are the critical low and high
        // limits.
        CreateMeteredDisplay(state, "Body Temperature", health->CurrentTemperature(),
                             TemperatureConstants::CriticalBodyTemperature_High,
                             TemperatureConstants::CriticalBodyTemperature_Low, BlueToRedMeterDisplay.Get());
    } else {
        ReportError("Cannot show player info", "The player has no health; the vitals are not shown.");
    }

    const CharStatusHandler* statuses = player->CharacterStatusHandler.Get();
    if (statuses == nullptr) {
        ReportError("Cannot show player info", "The player has no status handler; no status is shown.");
        CreateNoSicknessInfoDisplay(PlayerSicknessParent.Get());
        return;
    }
    const auto& active = statuses->GetActiveStatus();
    const CharStatusDatabase* database = CharStatusDatabase::Instance.Get();
    for (const auto& executor : active) {
        // Empty entries in the active list are passed over before their status type is read.
        if (!executor || !executor->CharStatus) continue;
        // A status without a definition gets no card.
        std::shared_ptr<CharStatus> definition =
            database != nullptr ? database->GetCharStatusInfo(executor->CharStatus->StatusType) : nullptr;
        if (!definition) continue;
        CreateSicknessInfoDisplay(PlayerSicknessParent.Get(), definition);
    }
    // Decided by the active list, not by the cards drawn: an active status without a definition
    // still keeps this row away.
    if (active.empty()) CreateNoSicknessInfoDisplay(PlayerSicknessParent.Get());
}
