/*
 * Runs the help screen's two levels of navigation: topics are the children of InstructionsHolder,
 * sections the children of a topic, and both are addressed by child index. A button's caller
 * component turns a click into an index and hands it to the screen through the static Instance.
 * The screen remembers the open topic and section, hides the old section before showing the new
 * one, and logs and ignores an index it cannot resolve.
 */
#include "menus/info/InstructionsScreen.h"

#include "core/common/Debugging.h"
#include "ui/sound/ButtonsSoundManager.h"

#include <string>

Engine::Ref<InstructionsScreen> InstructionsScreen::Instance;

namespace {

// Gives null for a null parent or an index outside 0 to childCount - 1, so lookups can be chained
// without tests in between.
Engine::Transform* Child(Engine::Transform* parent, int index)
{
    if (parent == nullptr || index < 0 || static_cast<std::size_t>(index) >= parent->childCount()) return nullptr;
    return parent->GetChild(static_cast<std::size_t>(index));
}

void Show(Engine::Transform* t, bool on)
{
    if (t != nullptr) t->gameObject()->SetActive(on);
}

} // namespace

void InstructionsScreen::Awake()
{
    Instance = this;
    currOpenInstructionsIndex = 0;
    // Only records the first topic and its first section as open; nothing is activated, so the
    // layout has to start with these two showing.
    currOpenInstructions = Child(InstructionsHolder.Get(), 0);
    currOpenSection = Child(currOpenInstructions.Get(), 0);
}

void InstructionsScreen::Start()
{
    // The texts sit on each topic button's first child.
    Instructions_Buttons_Text.clear();
    // Adds one entry per image, null where the image, its child or the text is missing, so that
    // index j means the same button in both lists.
    for (const auto& image : Instructions_Buttons_Image) {
        Engine::Transform* first = image.Get() ? Child(image->transform(), 0) : nullptr;
        Instructions_Buttons_Text.emplace_back(first ? first->GetComponent<Engine::Text>() : nullptr);
    }
}

void InstructionsScreen::OnDestroy()
{
    // Clears the reference only while it still points here; an older screen being destroyed must
    // not drop a newer one.
    if (Instance.Get() == this) Instance.Reset();
}

void InstructionsScreen::OpenInstructions(int index)
{
    Engine::Transform* topic = Child(InstructionsHolder.Get(), index);
    // The index needs both a topic child and an item entry: with five children and four items,
    // index 4 is refused. Child has already turned away negatives, so the cast cannot wrap.
    if (topic == nullptr || static_cast<std::size_t>(index) >= Items_Instructions.size()) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Instructions",
                                 "No topic " + std::to_string(index) + "; ignored", {}, gameObject()->name);
        return;
    }
    Show(currOpenSection.Get(), false);
    // A topic opens on its first section, even when it was left on another. A topic without
    // children leaves this null, which Show accepts.
    currOpenSection = Child(topic, 0);
    Show(currOpenSection.Get(), true);
    currOpenInstructions = topic;
    currOpenInstructionsIndex = index;
    const auto tint = [this](std::size_t j, bool active) {
        if (j < Instructions_Buttons_Image.size())
            if (Engine::Image* image = Instructions_Buttons_Image[j].Get())
                image->color = active ? color_Button_Active : color_Button_NonActive;
        if (j < Instructions_Buttons_Text.size())
            if (Engine::Text* text = Instructions_Buttons_Text[j].Get())
                text->color = active ? color_Text_Active : color_Text_NonActive;
    };
    for (std::size_t j = 0; j < Items_Instructions.size(); ++j) {
        Engine::GameObject* buttons = j < Items_Buttons.size() ? Items_Buttons[j].Get() : nullptr;
        const bool open = static_cast<int>(j) == index;
        // Touches only button groups whose state changes: going from topic 0 to topic 2 retints 0
        // and 2 and leaves 1 alone.
        if (buttons != nullptr && buttons->activeSelf() != open) {
            buttons->SetActive(open);
            tint(j, open);
        }
        if (Engine::GameObject* item = Items_Instructions[j].Get()) item->SetActive(open);
    }
    ButtonsSoundManager::PlayOnInstance(0);
}

void InstructionsScreen::OpenSection(int index)
{
    Engine::Transform* topic = currOpenInstructions.Get();
    Engine::Transform* section = Child(topic, index);
    // A null topic also ends here, so topic can be dereferenced below.
    if (section == nullptr) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Instructions",
                                 "No section " + std::to_string(index) + " in the open topic; ignored", {},
                                 gameObject()->name);
        return;
    }
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Instructions",
                             std::to_string(index) + "    " +
                                 (currOpenSection.Get() ? currOpenSection->gameObject()->name : std::string()) +
                                 "     " + topic->gameObject()->name,
                             {}, gameObject()->name);
    Show(currOpenSection.Get(), false);
    currOpenSection = section;
    Show(section, true);
    ButtonsSoundManager::PlayOnInstance(0);
}

void InstructionsScreen_ButtonsCaller::Awake()
{
    // The flag is read at each click, not when the listener is added.
    if (Engine::Button* b = button.Get())
        b->onClick.AddListener([this] { isSectionButton ? OpenSection() : OpenInstructions(); }, this);
}

int InstructionsScreen_ButtonsCaller::Index()
{
    // Looked up on first use and then kept, so later reordering of siblings has no effect. A value
    // of 0 or more set beforehand replaces the lookup.
    if (myindex < 0) myindex = transform()->GetSiblingIndex();
    return myindex;
}

void InstructionsScreen_ButtonsCaller::OpenInstructions()
{
    const int index = Index();
    if (InstructionsScreen* screen = InstructionsScreen::Instance.Get()) screen->OpenInstructions(index);
}

void InstructionsScreen_ButtonsCaller::OpenSection()
{
    const int index = Index();
    if (InstructionsScreen* screen = InstructionsScreen::Instance.Get()) screen->OpenSection(index);
}
