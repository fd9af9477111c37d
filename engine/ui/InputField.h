#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Text;

// A single-line text field: a click focuses it, typed text (Input::inputString) is appended up
// to the character limit, Backspace removes the last character, Return or Escape or a press
// elsewhere ends the edit. Control characters are never taken in.
class InputField : public Selectable, public IPointerClickHandler {
    QV_COMPONENT(InputField)
public:
    InputField() = default;
    InputField(const InputField& other);

    Ref<Text> textComponent;
    // Shown while the field is empty and not being edited.
    Ref<Text> placeholder;
    // Characters (not bytes) allowed; 0 for no limit.
    int characterLimit = 0;

    Event<const std::string&> onValueChanged;
    // Raised once each time an edit ends, with the text as it stands.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_Text; }
    // Cut to the limit; raises onValueChanged when the text changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool isFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();
    static InputField* Focused();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Code points in UTF-8 text (bytes that do not start a character are not counted).
    static std::size_t CharacterCount(std::string_view utf8);

private:
    void Append(std::string_view typed);
    void Refresh();

    std::string m_Text;
    bool m_Focused = false;
    std::uint64_t m_DownFrame = 0;
    bool m_DownSeen = false;
};

} // namespace Engine
