/*
 * Passes the question to the message-box service with the given action on yes; the no action is
 * empty, so declining changes nothing.
 */
#include "ui/storage/ScrapPrompt.h"

#include "ui/widgets/UIExtrasController.h"

#include <utility>

namespace ScrapPrompt {

bool Show(const std::string& title, const std::string& body, std::function<void()> yes)
{
    UIExtrasController* boxes = UIExtrasController::Instance();
    if (boxes == nullptr) return false;
    boxes->DisplayUIToast(title, body, UIToastType::ToastType::YesNo, std::move(yes), [] {});
    return true;
}

} // namespace ScrapPrompt
