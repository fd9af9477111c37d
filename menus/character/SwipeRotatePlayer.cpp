/*
 * Turns horizontal drags inside a rectangle into rotation of the creator's shown character. The
 * drag handlers write the turn to deltaX; Update shrinks it and applies it each frame.
 */
#include "menus/character/SwipeRotatePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "menus/character/CharacterCreationManager.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

void SwipeRotatePlayer::Awake()
{
    if (!myRect) myRect = GetComponent<RectTransform>();
}

// A turn left over from a drag must not carry into the next scene's areas.
void SwipeRotatePlayer::OnDestroy() { deltaX = 0.0f; }

void SwipeRotatePlayer::OnBeginDrag(PointerEventData& ped)
{
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(myRect.Get(), ped.position, ped.pressEventCamera(),
                                                                 local))
        initTouch.x = local.x;
}

void SwipeRotatePlayer::OnDrag(PointerEventData& ped)
{
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(myRect.Get(), ped.position, ped.pressEventCamera(),
                                                                  pos))
        return;
    // Replaces the previous turn instead of adding to it. With the default rates a step of 10
    // units turns the model by 5, 2.5, 1.25 degrees and so on, nearing 10 if no further step
    // follows.
    deltaX = (pos.x - initTouch.x) * rotationSpeedInput;
    initTouch.x = pos.x;
}

void SwipeRotatePlayer::Update()
{
    const CharacterCreationManager* creator = CharacterCreationManager::Instance.Get();
    playerTrfm = creator != nullptr ? creator->currShownCharacterTrfm : Ref<Transform>();
    Transform* model = playerTrfm.Get();
    if (model == nullptr) return;
    // NaN or infinity would not ease back to zero and would reach the model's rotation.
    if (!std::isfinite(deltaX)) deltaX = 0.0f;
    // The clamp keeps the turn from overshooting zero; at a rate of 1 nothing is left to apply.
    deltaX += (0.0f - deltaX) * std::clamp(_lerpRate, 0.0f, 1.0f);
    model->Rotate(Vector3(0.0f, -deltaX, 0.0f), Space::Self);
}
