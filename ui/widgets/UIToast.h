#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIToastType.h"

#include <functional>
#include <string>

// A message box: a press runs the button's callback once and closes the box; a box closed
// any other way runs none.
class UIToast : public Engine::MonoBehaviour {
    QV_COMPONENT(UIToast)

public:
    using YesClick = std::function<void()>;
    using NoClick = std::function<void()>;
    using ConfirmClick = std::function<void()>;

    Engine::Ref<Engine::Text> TitleTxt;
    Engine::Ref<Engine::Text> BodyTxt;
    Engine::Ref<Engine::GameObject> ConfirmBtn;
    Engine::Ref<Engine::GameObject> YesNoBtn;
    Engine::Ref<Engine::Button> YesBtn;
    Engine::Ref<Engine::Button> NoBtn;
    // The single button inside ConfirmBtn.
    Engine::Ref<Engine::Button> ConfirmButton;

    YesClick OnYesClick;
    NoClick OnNoClick;
    ConfirmClick OnConfirmClick;
    UIToastType::ToastType ToastType = UIToastType::ToastType::Confirm;

    // Binds the buttons to the handlers below.
    void Awake() override;

    void Initialize(const std::string& Title, const std::string& Body, UIToastType::ToastType Type);
    void CloseWindow();
    void YesBtnClick();
    void NoBtnClick();
    void ConfirmBtnClick();

private:
    void Answer(const std::function<void()>& callback);
    bool m_Answered = false;
};
