/*
 * Declares the shared entry point for message boxes and progress bars. Callers reach it through
 * Instance, and the display methods create objects from the two templates under Canvas. What is on
 * screen is held by references, so the accessors give null once the object is gone.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UIProgressBarBase.h"
#include "ui/widgets/UIToast.h"

#include <string>

// Shows at most one message box and at most one progress bar at a time; a new one replaces
// the current one without running its callbacks. The first live controller is Instance.
class UIExtrasController : public Engine::MonoBehaviour {
    QV_COMPONENT(UIExtrasController)

public:
    // Null until a controller has run Awake, so callers must check it.
    static UIExtrasController* Instance();

    Engine::Ref<Engine::RectTransform> Canvas;
    Engine::Ref<Engine::GameObject> UIToastPrefab;
    Engine::Ref<Engine::GameObject> UIProgressBarPrefab;

    void Awake() override;

    // The full form, which the two shorter overloads call with null for the callbacks they lack.
    void DisplayUIToast(const std::string& Title, const std::string& Body, UIToastType::ToastType ToastType,
                        UIToast::YesClick YesClickEvent, UIToast::NoClick NoClickEvent,
                        UIToast::ConfirmClick ConfirmClickEvent);
    void DisplayUIToast(const std::string& Title, const std::string& Body, UIToastType::ToastType ToastType,
                        UIToast::ConfirmClick ConfirmClickEvent);
    void DisplayUIToast(const std::string& Title, const std::string& Body, UIToastType::ToastType ToastType,
                        UIToast::YesClick YesClickEvent, UIToast::NoClick NoClickEvent);
    // Returns null when the template is unset or has no bar component.
    UIProgressBarBase* DisplayProgressBar(float AutoProgressDuration);
    void HideProgressBar();

    UIToast* CurrentToast() const { return _uiToastInstance.Get(); }
    UIProgressBarBase* CurrentProgressBar() const { return _uiProgressBarInstance.Get(); }

private:
    static inline Engine::Ref<UIExtrasController> s_Instance;
    Engine::Ref<UIToast> _uiToastInstance;
    Engine::Ref<UIProgressBarBase> _uiProgressBarInstance;
    // Kept apart from the bar reference, because an object made from a template without a bar
    // component must still be removable.
    Engine::Ref<Engine::GameObject> _progressBarObject;
};
