/*
 * Turns requests to add, remove, query and clear a character's statuses into calls on that
 * character's effects handler, and adds or removes the head-up icon to match. The effects handler
 * is reached through CharacterSetup on each call, and its executor list is the record of what is
 * active; no second list is kept here. Initialize has to come first with a non-null setup, because
 * adding, removing and clearing return at once while the handler is uninitialized. The queries do
 * not test that flag and answer from the effects handler alone.
 */
#include "combat/status/CharStatusHandler.h"

#include "combat/status/CharStatusDatabase.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "game/player/CharacterSetupBase.h"

#include <algorithm>
#include <exception>
#include <string>

using Global::Debugging;

CharStatusEffectsHandler* CharStatusHandler::Effects() const
{
    const CharacterSetupBase* setup = CharacterSetup.Get();
    return setup != nullptr ? setup->CharacterEffectsHandler.Get() : nullptr;
}

void CharStatusHandler::ReportMissing(const char* what)
{
    // Compares the text, not the pointers. Anything other than "database" falls to the display
    // flag, so each flag lets one message through per handler.
    bool& reported = std::string_view(what) == "database" ? m_ReportedDatabase : m_ReportedDisplay;
    if (reported) return;
    reported = true;
    Debugging::Print(Debugging::MessageLevel::Error, "Character status",
                     std::string("No status ") + what + " in the scene; status requests do nothing", {},
                     gameObject()->name);
}

void CharStatusHandler::Initialize(CharacterSetupBase* Setup, UiCharStatusDisplay* StatusEffectDisp)
{
    CharacterSetup = Setup;
    _statusEffectDisplay = StatusEffectDisp;
    // A null setup leaves the handler uninitialized, and a later call with null switches it off
    // again.
    m_Initialized = Setup != nullptr;
}

void CharStatusHandler::AddCharacterStatus(CharStatusType StatusType, CharStatusIntensity StatusIntensity)
{
    if (!m_Initialized) return;
    const CharStatusDatabase* database = CharStatusDatabase::Instance.Get();
    if (database == nullptr) {
        ReportMissing("database");
        return;
    }
    std::shared_ptr<CharStatus> definition = database->GetCharStatusInfo(StatusType);
    CharStatusEffectsHandler* effects = Effects();
    if (!definition || effects == nullptr) return;
    ExecutorPtr active;
    // A status that does not stack and is already active only changes intensity, so it gets no
    // second executor and no second icon. A stackable one skips this lookup and is added again.
    if (!definition->IsStackable && effects->HasStatus(StatusType, active)) {
        effects->SetIntensity(active, StatusIntensity);
        return;
    }
    // A new status starts where it was asked for (over-weight at Medium is Medium at once).
    definition->EffectIntensity = StatusIntensity;
    ExecutorPtr added;
    if (!effects->AddStatusEffect(definition, added)) return;
    // The first pass may already have ended every status (a lethal tick).
    const auto& list = effects->StatusEffectExecutors;
    // Looks for this very executor by pointer; another one of the same type in the list does not
    // count.
    if (std::find(list.begin(), list.end(), added) == list.end()) return;
    if (UiCharStatusDisplay* display = _statusEffectDisplay.Get()) display->Display(StatusType);
}

void CharStatusHandler::RemoveStatus(CharStatusType StatusType)
{
    if (!m_Initialized) return;
    CharStatusEffectsHandler* effects = Effects();
    ExecutorPtr active;
    if (effects == nullptr || !effects->HasStatus(StatusType, active)) return;
    // One icon is taken away and one executor is passed on, even if the status has been stacked.
    if (UiCharStatusDisplay* display = _statusEffectDisplay.Get()) display->Remove(StatusType);
    effects->RemoveStatusEffects(active);
}

void CharStatusHandler::RemoveStatus(const std::vector<CharStatusType>& StatusTypes)
{
    if (!m_Initialized || StatusTypes.empty()) return;
    CharStatusEffectsHandler* effects = Effects();
    if (UiCharStatusDisplay* display = _statusEffectDisplay.Get()) {
        // The icons go before the effects do, because HasStatus is the test for them and would no
        // longer find a status that had been ended.
        for (const CharStatusType type : StatusTypes) {
            ExecutorPtr active;
            // An icon goes only with a status that is there to end.
            if (effects != nullptr && effects->HasStatus(type, active)) display->Remove(type);
        }
    }
    if (effects != nullptr) effects->RemoveStatusEffects(StatusTypes);
}

void CharStatusHandler::ClearStatus()
{
    if (!m_Initialized) return;
    CharStatusEffectsHandler* effects = Effects();
    try {
        if (effects != nullptr) {
            if (UiCharStatusDisplay* display = _statusEffectDisplay.Get()) {
                const auto& list = effects->StatusEffectExecutors;
                // Runs while the list is still filled, since ClearAll below ends the statuses it
                // names. One Remove per executor means a type stacked twice loses two icons.
                for (auto it = list.rbegin(); it != list.rend(); ++it) display->Remove((*it)->CharStatus->StatusType);
            }
            effects->ClearAll();
        }
    } catch (const std::exception& error) {
        Debugging::Print(Debugging::MessageLevel::Error, "An error has occured while clearing all character status",
                         error.what(), {}, gameObject()->name);
    }
}

bool CharStatusHandler::HasStatus(CharStatusType StatusType) const
{
    ExecutorPtr found;
    return HasStatus(StatusType, found);
}

bool CharStatusHandler::HasStatus(CharStatusType StatusType, ExecutorPtr& Status) const
{
    const CharStatusEffectsHandler* effects = Effects();
    return effects != nullptr && effects->HasStatus(StatusType, Status);
}

bool CharStatusHandler::HasStatusEffect(CharStatusEffect Effect) const
{
    const CharStatusEffectsHandler* effects = Effects();
    ExecutorPtr found;
    return effects != nullptr && effects->HasEffect(Effect, found);
}

const std::vector<ExecutorPtr>& CharStatusHandler::GetActiveStatus() const
{
    // Static, so the returned reference stays valid after the call. The other list is live: adding
    // or removing a status while looping over it can invalidate the loop, so copy it first.
    static const std::vector<ExecutorPtr> none;
    const CharStatusEffectsHandler* effects = Effects();
    return effects != nullptr ? effects->StatusEffectExecutors : none;
}
