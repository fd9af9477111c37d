/*
 * Assigns sprites to the icon and its frame, skipping whichever image is not set.
 */
#include "ui/widgets/UIIcon.h"

void UIIcon::SetIcon(std::shared_ptr<Engine::Sprite> Value)
{
    if (Engine::Image* image = Icon.Get()) image->sprite = std::move(Value);
}

void UIIcon::SetIconContainerIcon(std::shared_ptr<Engine::Sprite> Value)
{
    if (Engine::Image* image = IconContainer.Get()) image->sprite = std::move(Value);
}
