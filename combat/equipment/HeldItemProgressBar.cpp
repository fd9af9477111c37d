/*
 * Passes both calls to the HUD's extras controller, looked up anew each time, and does nothing
 * when there is none.
 */
#include "combat/equipment/HeldItemProgressBar.h"

#include "ui/widgets/UIExtrasController.h"

namespace HeldItemProgressBar {

void Show(float seconds)
{
    if (UIExtrasController* extras = UIExtrasController::Instance()) extras->DisplayProgressBar(seconds);
}

void Hide()
{
    if (UIExtrasController* extras = UIExtrasController::Instance()) extras->HideProgressBar();
}

} // namespace HeldItemProgressBar
