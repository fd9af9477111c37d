/*
 * Edits a UTF-8 string at its end and mirrors it into the text and placeholder components. Text
 * set by code and text typed by the user both go through Append, which filters and limits it, and
 * Refresh then updates what is shown. A shared reference tracks the focused field, so activating
 * one field ends the edit in another. Update handles input only while the field has focus.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
Ref<InputField> g_Focused;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

// Focus, press state and this class's event listeners are left out, so a copy starts unfocused.
InputField::InputField(const InputField& other)
    : Selectable(other), textComponent(other.textComponent), placeholder(other.placeholder),
      characterLimit(other.characterLimit), m_Text(other.m_Text)
{
}

InputField* InputField::Focused() { return g_Focused.Get(); }

std::size_t InputField::CharacterCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

void InputField::SetTextWithoutNotify(std::string_view value)
{
    m_Text.clear();
    Append(value);
    Refresh();
}

void InputField::SetText(std::string_view value)
{
    const std::string before = m_Text;
    SetTextWithoutNotify(value);
    // Compared after filtering, so a value that is cut back to the present text raises nothing.
    if (m_Text != before) onValueChanged.Raise(m_Text);
}

void InputField::Append(std::string_view typed)
{
    std::size_t count = CharacterCount(m_Text);
    std::size_t i = 0;
    while (i < typed.size()) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        std::size_t len = 1;
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        else if (lead >= 0x80) {   // a stray continuation byte is no character
            ++i;
            continue;
        }
        // A sequence cut off at the end of the input is dropped.
        if (i + len > typed.size()) break;
        bool whole = true;
        for (std::size_t k = 1; k < len; ++k)
            if (!IsContinuation(static_cast<unsigned char>(typed[i + k]))) whole = false;
        // Skips only the lead byte, so the bytes after it are examined again: 0xC3 followed by 'a'
        // still yields the 'a'.
        if (!whole) {
            ++i;
            continue;
        }
        const bool control = len == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) {
            if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
            m_Text.append(typed.substr(i, len));
            ++count;
        }
        i += len;
    }
}

void InputField::Refresh()
{
    if (Text* t = textComponent.Get()) t->text = m_Focused ? m_Text + "|" : m_Text;
    if (Text* p = placeholder.Get()) p->gameObject()->SetActive(m_Text.empty() && !m_Focused);
}

void InputField::ActivateInputField()
{
    if (m_Focused || !IsInteractable()) return;
    // The other field raises its onEndEdit before this one takes focus.
    if (InputField* other = g_Focused.Get(); other != nullptr && other != this) other->DeactivateInputField();
    m_Focused = true;
    g_Focused = this;
    Refresh();
}

void InputField::DeactivateInputField()
{
    if (!m_Focused) return;
    // Focus is cleared before the event, so a handler that calls this again returns at once and
    // the edit ends only once.
    m_Focused = false;
    if (g_Focused.Get() == this) g_Focused = nullptr;
    Refresh();
    onEndEdit.Raise(m_Text);
}

void InputField::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    m_DownFrame = Time::frameCount();
    m_DownSeen = true;
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update()
{
    if (!m_Focused) return;
    // A press on this field also shows up here as a mouse press. The frame recorded by
    // OnPointerDown keeps it from ending the edit, provided that handler ran earlier in the frame.
    // m_DownSeen stops the initial 0 from matching frame 0.
    if (Input::GetMouseButtonDown(0) && !(m_DownSeen && m_DownFrame == Time::frameCount())) {
        DeactivateInputField();
        return;
    }
    const std::string before = m_Text;
    if (!Input::inputString().empty()) Append(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace) && !m_Text.empty()) {
        // Steps back over continuation bytes to the lead byte, so a two-byte character is removed
        // whole.
        std::size_t end = m_Text.size();
        while (end > 0 && IsContinuation(static_cast<unsigned char>(m_Text[end - 1]))) --end;
        m_Text.erase(end > 0 ? end - 1 : 0);
    }
    if (m_Text != before) {
        Refresh();
        onValueChanged.Raise(m_Text);
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape))
        DeactivateInputField();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy()
{
    // Releases the shared focus without raising onEndEdit.
    if (g_Focused.Get() == this) g_Focused = nullptr;
}

} // namespace Engine
