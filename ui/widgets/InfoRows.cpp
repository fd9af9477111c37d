/*
 * Copies titles, bodies, sprites and meter numbers into the widgets that draw a row. Text and
 * sprites go through two file-local helpers that skip an unset target, so a row may lack a part.
 * The meter setters instead return early without a slider, which keeps their stored numbers in
 * step with what the slider was last given.
 */
#include "ui/widgets/UIIcon.h"
#include "ui/widgets/UIIconInfo.h"
#include "ui/widgets/UIMeteredInfo.h"
#include "ui/widgets/UITextInfo.h"

#include <utility>

namespace {

void SetText(const Engine::Ref<Engine::Text>& target, const std::string& value)
{
    if (Engine::Text* t = target.Get()) t->text = value;
}

// Takes the pointer by value so callers can move it through; a null sprite is still assigned and
// replaces the old one.
void SetSprite(const Engine::Ref<Engine::Image>& target, std::shared_ptr<Engine::Sprite> value)
{
    if (Engine::Image* i = target.Get()) i->sprite = std::move(value);
}

} // namespace

void UIIcon::SetIcon(std::shared_ptr<Engine::Sprite> Value) { SetSprite(Icon, std::move(Value)); }
void UIIcon::SetIconContainerIcon(std::shared_ptr<Engine::Sprite> Value) { SetSprite(IconContainer, std::move(Value)); }

void UIIconInfo::SetTitle(const std::string& Value) { SetText(Title, Value); }
void UIIconInfo::SetBody(const std::string& Value) { SetText(Body, Value); }
void UIIconInfo::SetIcon(std::shared_ptr<Engine::Sprite> Value) { SetSprite(Icon, std::move(Value)); }
void UIIconInfo::SetIconContainerIcon(std::shared_ptr<Engine::Sprite> Value)
{
    SetSprite(IconContainer, std::move(Value));
}

void UITextInfo::SetTitle(const std::string& Value) { SetText(Title, Value); }
void UITextInfo::SetBody(const std::string& Value) { SetText(Body, Value); }

// The parameter hides the float field Value here, so the meter number is untouched.
void UIMeteredInfo::SetTitle(const std::string& Value) { SetText(Title, Value); }

void UIMeteredInfo::SetValue(float v)
{
    // The number is stored as requested, not read back from the slider.
    Engine::Slider* meter = MeterDisplay.Get();
    if (meter == nullptr) return;
    meter->SetValue(v);
    Value = v;
}

void UIMeteredInfo::SetMinValue(float v)
{
    Engine::Slider* meter = MeterDisplay.Get();
    if (meter == nullptr) return;
    meter->SetMinValue(v);
    MinValue = v;
}

void UIMeteredInfo::SetMaxValue(float v)
{
    Engine::Slider* meter = MeterDisplay.Get();
    if (meter == nullptr) return;
    meter->SetMaxValue(v);
    MaxValue = v;
}
