/*
 * Opens links, either for a button with an app and a web address or for other code through the
 * static Open.
 */
#include "menus/links/UiUrlRedirect.h"

#include "engine/core/Application.h"
#include "engine/platform/Text.h"
#include "ui/tooltips/ToolTipManager.h"

namespace {

bool Blank(const std::string& text) { return Engine::Text::Trim(text).empty(); }

} // namespace

void UiUrlRedirect::Awake()
{
    if (Engine::Button* b = button.Get()) b->onClick.AddListener([this] { OpenUrl(); }, this);
}

bool UiUrlRedirect::Open(const std::string& url)
{
    // False covers both a blank address and one that could not be opened.
    if (Blank(url)) return false;
    if (Engine::Application::OpenURL(url)) return true;
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Link", url, 4.0f, ToolTipManager::UiClickType::None);
    return false;
}

void UiUrlRedirect::OpenUrl()
{
    // A new click replaces the routine of the previous one.
    if (_openUrlEnum) StopCoroutine(_openUrlEnum);
    _openUrlEnum = StartCoroutine(OpenUrlEnum());
}

Engine::Routine UiUrlRedirect::OpenUrlEnum()
{
    // A single filled address goes through Open, which reports failure; with both filled, a
    // failing app link quietly gives way to the web one.
    if (Blank(ApplicationUrl) || Blank(WebUrl)) {
        if (!Blank(ApplicationUrl)) Open(ApplicationUrl);
        if (!Blank(WebUrl)) Open(WebUrl);
    } else if (!Engine::Application::OpenURL(ApplicationUrl)) {
        Open(WebUrl);
    }
    co_await Engine::NextFrame();
}
