/*
 * Feeds text and key events through the input queue and checks what an input field stores, shows
 * and reports. Each helper enqueues an event and then runs a frame, because the field sees input
 * only as frames pass. The fixture links the field to a label and collects every end-edit text in
 * a list.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

class InputFieldTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Input::Reset();
        Input::Install();
        GameObject* go = GameObject::Create("Field");
        field = go->AddComponent<InputField>();
        GameObject* label = GameObject::Create("Text");
        field->textComponent = label->AddComponent<Text>();
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    }
    void TearDown() override
    {
        Input::Reset();
        EngineFixture::TearDown();
    }
    void Type(const std::string& text)
    {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = text;
        Input::Enqueue(e);
        Frames(1);
    }
    // Down and up go out in separate frames, so pressing the same key twice makes two distinct
    // presses.
    void Press(KeyCode key)
    {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = key;
        e.down = true;
        Input::Enqueue(e);
        Frames(1);
        e.down = false;
        Input::Enqueue(e);
        Frames(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusKeepsTheLimitInCharactersAndDropsControlCharacters)
{
    Type("ignored");
    EXPECT_EQ(field->text(), "") << "an unfocused field takes no text";
    field->characterLimit = 4;
    field->ActivateInputField();
    // The bytes C3 AB are one character in UTF-8. Z, o, that character and the exclamation mark
    // fill the limit of four, so the x is refused.
    Type("Zo\xC3\xAB\t!x");
    EXPECT_EQ(field->text(), "Zo\xC3\xAB!") << "four characters, the tab left out";
    // While focused, the label shows a caret after the text. The caret is not part of text().
    EXPECT_EQ(field->textComponent->text, "Zo\xC3\xAB!|");
    Press(KeyCode::Backspace);
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Zo") << "backspace removes whole characters";
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Zo");
    // The first Return already took the focus away, so this one has no edit to end.
    Press(KeyCode::Return);
    EXPECT_EQ(ended.size(), 1u) << "one end-edit per edit";
}

TEST_F(InputFieldTest, AScriptTextLineTypesTheRestOfItsLine)
{
    field->ActivateInputField();
    // Only one line counts as loaded, because the second has no text after its command. The
    // trailing spaces of the first are dropped.
    ASSERT_EQ(ScriptedInput::LoadText("0 text Ana Maria  \n0.5 text\n", "test"), 1u);
    Frames(2);
    EXPECT_EQ(field->text(), "Ana Maria");
}

} // namespace
