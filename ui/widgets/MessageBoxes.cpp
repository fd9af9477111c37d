/*
 * Runs the modal message box, the controller that creates boxes and progress bars, and the bars
 * themselves. The controller removes the current box or bar, instantiates a template under Canvas,
 * keeps references to the result and then fills it in. A box hands each press to Answer, which
 * runs the stored callback and destroys the box. A bar is driven by a coroutine that calls the
 * virtual SetProgress once per frame until it is stopped or the full bar destroys its object.
 */
#include "ui/widgets/UIExtrasController.h"
#include "ui/widgets/UIProgressBarImage.h"
#include "ui/widgets/UIToast.h"
#include "ui/widgets/WidgetReport.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <string>
#include <utility>

// ---- UIToast ----

void UIToast::Awake()
{
    if (Engine::Button* b = YesBtn.Get()) b->onClick.AddListener([this] { YesBtnClick(); }, this);
    if (Engine::Button* b = NoBtn.Get()) b->onClick.AddListener([this] { NoBtnClick(); }, this);
    if (Engine::Button* b = ConfirmButton.Get()) b->onClick.AddListener([this] { ConfirmBtnClick(); }, this);
}

// Confirm shows the ConfirmBtn group and hides YesNoBtn; YesNo does the reverse. A type outside
// these two leaves both groups as the template has them.
void UIToast::Initialize(const std::string& Title, const std::string& Body, UIToastType::ToastType Type)
{
    if (Engine::Text* t = TitleTxt.Get()) t->text = Title;
    if (Engine::Text* t = BodyTxt.Get()) t->text = Body;
    ToastType = Type;
    const bool yesNo = Type == UIToastType::ToastType::YesNo;
    if (Type != UIToastType::ToastType::YesNo && Type != UIToastType::ToastType::Confirm) return;
    if (Engine::GameObject* confirm = ConfirmBtn.Get()) confirm->SetActive(!yesNo);
    if (Engine::GameObject* pair = YesNoBtn.Get()) pair->SetActive(yesNo);
}

// Goes around Answer, so closing a box this way runs no callback.
void UIToast::CloseWindow() { Engine::Destroy(gameObject()); }

void UIToast::Answer(const std::function<void()>& callback)
{
    // A box answers once, even when two buttons are pressed in the frame it closes.
    if (m_Answered) return;
    // Set before the callback runs, so a press triggered from inside the callback cannot answer
    // again.
    m_Answered = true;
    // An empty callback is allowed, and the box then just closes.
    if (callback) callback();
    CloseWindow();
}

void UIToast::YesBtnClick() { Answer(OnYesClick); }
void UIToast::NoBtnClick() { Answer(OnNoClick); }
void UIToast::ConfirmBtnClick() { Answer(OnConfirmClick); }

// ---- UIExtrasController ----

UIExtrasController* UIExtrasController::Instance() { return s_Instance.Get(); }

void UIExtrasController::Awake()
{
    // A later controller does not take over while the first is alive; calling an empty
    // std::function would throw, but an absent controller simply reads as null here.
    if (!s_Instance) s_Instance = this;
}

void UIExtrasController::DisplayUIToast(const std::string& Title, const std::string& Body,
                                        UIToastType::ToastType ToastType, UIToast::YesClick YesClickEvent,
                                        UIToast::NoClick NoClickEvent, UIToast::ConfirmClick ConfirmClickEvent)
{
    // The old box goes first, so it is closed even when the template turns out to be missing.
    if (UIToast* current = _uiToastInstance.Get()) current->CloseWindow();
    _uiToastInstance.Reset();
    const Engine::GameObject* prefab = UIToastPrefab.Get();
    if (prefab == nullptr) {
        Widgets::ReportError(*this, "Cannot create toast", "Toast template is not set");
        return;
    }
    Engine::GameObject* made = Engine::Instantiate(prefab, Canvas.Get(), false);
    UIToast* toast = made->GetComponent<UIToast>();
    if (toast == nullptr) {
        Widgets::ReportError(*this, "Cannot create toast", "Toast does not contain UIToast component");
        return;
    }
    _uiToastInstance = toast;
    toast->Initialize(Title, Body, ToastType);
    // Only the callbacks that fit the type are stored; the others are dropped with the parameters.
    switch (ToastType) {
    case UIToastType::ToastType::Confirm: toast->OnConfirmClick = std::move(ConfirmClickEvent); return;
    case UIToastType::ToastType::YesNo:
        toast->OnYesClick = std::move(YesClickEvent);
        toast->OnNoClick = std::move(NoClickEvent);
        return;
    }
    Widgets::ReportError(*this, "Cannot get toast event",
                         "Toast type [" + std::to_string(static_cast<int>(ToastType)) + "] is not handled");
}

// With YesNo this overload leaves both answers without a callback, so either button only closes
// the box.
void UIExtrasController::DisplayUIToast(const std::string& Title, const std::string& Body,
                                        UIToastType::ToastType ToastType, UIToast::ConfirmClick ConfirmClickEvent)
{
    DisplayUIToast(Title, Body, ToastType, nullptr, nullptr, std::move(ConfirmClickEvent));
}

void UIExtrasController::DisplayUIToast(const std::string& Title, const std::string& Body,
                                        UIToastType::ToastType ToastType, UIToast::YesClick YesClickEvent,
                                        UIToast::NoClick NoClickEvent)
{
    DisplayUIToast(Title, Body, ToastType, std::move(YesClickEvent), std::move(NoClickEvent), nullptr);
}

UIProgressBarBase* UIExtrasController::DisplayProgressBar(float AutoProgressDuration)
{
    // Runs before the template check, so a failed call still removes the previous bar.
    HideProgressBar();
    const Engine::GameObject* prefab = UIProgressBarPrefab.Get();
    if (prefab == nullptr) {
        Widgets::ReportError(*this, "Cannot create progress bar", "Progress bar template is not set");
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(prefab, Canvas.Get(), false);
    _progressBarObject = made;
    UIProgressBarBase* bar = made->GetComponent<UIProgressBarBase>();
    _uiProgressBarInstance = bar;
    // A template without a bar component stays on screen, and the caller gets null;
    // HideProgressBar can still remove it through _progressBarObject.
    if (bar != nullptr) bar->StartAutoProgress(AutoProgressDuration);
    return bar;
}

void UIExtrasController::HideProgressBar()
{
    // A template without a bar component still gives an object to take away.
    if (Engine::GameObject* current = _progressBarObject.Get()) Engine::Destroy(current);
    _progressBarObject.Reset();
    _uiProgressBarInstance.Reset();
}

// ---- UIProgressBarBase ----

void UIProgressBarBase::StartAutoProgress(float Duration)
{
    // Without this, a second start would leave two routines both writing the progress.
    StopCoroutine(_autoProgressEnum);
    // Must be true before the routine starts, because its loop tests the flag.
    _isAutoProgressing = true;
    _autoProgressEnum = StartCoroutine(AutoProgress(Duration));
}

// Leaves the bar in place at its current progress.
void UIProgressBarBase::StopAutoProgress()
{
    _isAutoProgressing = false;
    StopCoroutine(_autoProgressEnum);
    _autoProgressEnum.Reset();
}

Engine::Routine UIProgressBarBase::AutoProgress(float Duration)
{
    float factor = 0.0f;
    while (_isAutoProgressing) {
        co_await Engine::WaitForEndOfFrame();
        // The flag may have been cleared during the wait.
        if (!_isAutoProgressing) co_return;
        const float dt = Engine::Time::deltaTime();
        // A paused frame adds nothing (a zero duration would make 0 x infinity).
        if (dt > 0.0f) factor += (1.0f / Duration) * dt;
        SetProgress(Engine::Mathf::Clamp01(factor));
    }
}

void UIProgressBarBase::SetProgress(float progress)
{
    // The self-comparison is true only for NaN, which is stored as 0 like a negative value.
    if (progress < 0.0f || progress != progress) {
        Progress = 0.0f;
        return;
    }
    Progress = progress < 1.0f ? progress : 1.0f;
    if (Progress >= 1.0f) Engine::Destroy(gameObject());
}

void UIProgressBarImage::SetProgress(float progress)
{
    // The base goes first because the image must show the clamped Progress, not the raw argument:
    // 1.7 fills it to 1.
    UIProgressBarBase::SetProgress(progress);
    if (Engine::Image* image = ProgressImage.Get()) image->SetFillAmount(Progress);
}
