/*
 * Creates an icon from a prefab for a shown status and keeps a list that pairs the status
 * definition with the object to destroy later. Display appends to that list and Remove searches it
 * from the back, so of several icons of one type the newest goes first.
 */
#include "combat/status/UiCharStatusDisplay.h"

#include "combat/status/CharStatusDatabase.h"
#include "core/common/Debugging.h"
#include "core/types/UiPrefabs.h"
#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "ui/widgets/UIIcon.h"

using Global::Debugging;
using Impact = Global::Types::CharStatusTypes::CharStatusImpact;

Engine::Ref<UiCharStatusDisplay> UiCharStatusDisplay::Instance;

void UiCharStatusDisplay::Awake()
{
    // A second display leaves the first one in place; OnDestroy likewise resets Instance only for
    // the display that holds it.
    if (!Instance) Instance = this;
}

void UiCharStatusDisplay::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void UiCharStatusDisplay::Display(CharStatusType StatusType)
{
    const CharStatusDatabase* database = CharStatusDatabase::Instance.Get();
    std::shared_ptr<CharStatus> definition = database != nullptr ? database->GetCharStatusInfo(StatusType) : nullptr;
    const Engine::GameObject* prefab = Global::Constants::UiPrefabs::StatusIcon();
    if (!definition || prefab == nullptr) return;
    Engine::GameObject* shown = Engine::Instantiate(prefab, StatusIconsContainer.Get(), false);
    UIIcon* icon = shown->GetComponentInChildren<UIIcon>(true);
    std::shared_ptr<Engine::Sprite> frame;
    switch (definition->StatusImpact) {
    case Impact::Neutral:
    case Impact::Positive: frame = Global::Constants::UiSprites::IconContainerPositive(); break;
    case Impact::Negative: frame = Global::Constants::UiSprites::IconContainerNegative(); break;
    // An unhandled impact is logged and the icon is still made, with a null frame.
    default:
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot create character status icon container",
                         "An error has occured while creating character status container. " +
                             EnumText(definition->StatusImpact) + " not handled.");
        break;
    }
    // This is the object Remove destroys later: the container image's object if the icon has one,
    // otherwise the whole prefab instance.
    Engine::GameObject* carrier = shown;
    if (icon != nullptr) {
        icon->SetIcon(definition->IconSprite);
        icon->SetIconContainerIcon(frame);
        if (const Engine::Image* container = icon->IconContainer.Get()) carrier = container->gameObject();
    }
    _activeCharStatus.push_back(UiCharStatus{std::move(definition), carrier});
}

void UiCharStatusDisplay::Remove(CharStatusType Status)
{
    for (auto it = _activeCharStatus.rbegin(); it != _activeCharStatus.rend(); ++it) {
        if (!it->StatusIcon || it->StatusIcon->StatusType != Status) continue;
        // The object may already be gone, in which case only the list entry is dropped.
        if (Engine::GameObject* shown = it->DisplayedIcon.Get()) Engine::Destroy(shown);
        // A reverse iterator's base lies one past its element, so step on first: for the element
        // at index 2, it.base() is index 3 and std::next(it).base() is index 2. The erase
        // invalidates the loop's iterator, hence the return.
        _activeCharStatus.erase(std::next(it).base());
        return;
    }
}
