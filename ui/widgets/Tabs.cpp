/*
 * Switches panel screens by tab, and steps through a list of named options with left and right
 * buttons. A tab button sets its owner in Awake and registers with its control in Start, while the
 * control waits for the end of the frame before choosing the default tab. Clicks and the default
 * choice both end in SelectTab, which updates every live tab in one pass. The option stepper moves
 * _currIndex first and then lets SelectNow show the name and notify listeners.
 */
#include "ui/widgets/ArraySelectionButton.h"
#include "ui/widgets/UiTab.h"
#include "ui/widgets/UiTabButton.h"
#include "ui/widgets/UiTabControl.h"

#include <utility>

// ---- UiTab ----

void UiTab::Initialize()
{
    // Fetched before registering, so the control can colour the tab as soon as it knows it.
    if (Engine::Button* button = Tab.Get()) TabImage = button->GetComponent<Engine::Image>();
    if (UiTabControl* controller = Controller.Get()) controller->RegisterTab(this);
    UpdateTabText();
    if (Engine::Button* button = Tab.Get()) {
        // The click captures a reference to the owning button instead of this, since the tab lives
        // inside that component and goes away with it.
        Engine::Ref<UiTabButton> owner = m_Owner;
        button->onClick.AddListener([owner] {
            UiTabButton* b = owner.Get();
            if (b == nullptr) return;
            if (UiTabControl* controller = b->Tab.Controller.Get()) controller->SelectTab(&b->Tab);
        }, m_Owner.Get());
    }
}

void UiTab::UpdateTabText()
{
    if (Engine::Text* text = TabText.Get()) text->text = DisplayName;
}

// ---- UiTabControl ----

void UiTabControl::Start() { SelectDefaultTab(); }

void UiTabControl::RegisterTab(UiTab* Tab)
{
    // The control stores the owner, not the tab, so a tab whose owner is not yet set cannot be
    // registered.
    if (Tab == nullptr || Tab->Owner() == nullptr) return;
    m_Tabs.emplace_back(Tab->Owner());
}

// The pointers lead into the button components, so use them at once and do not keep them.
std::vector<UiTab*> UiTabControl::Tabs() const
{
    std::vector<UiTab*> tabs;
    for (const auto& ref : m_Tabs) {
        if (UiTabButton* b = ref.Get()) tabs.push_back(&b->Tab);
    }
    return tabs;
}

// Passing null hides every screen and gives all tabs the unselected colour, but leaves the header
// as it was.
void UiTabControl::SelectTab(UiTab* Tab)
{
    for (UiTab* tab : Tabs()) {
        const bool chosen = tab == Tab;
        if (Engine::GameObject* screen = tab->Screen.Get()) screen->SetActive(chosen);
        if (chosen) {
            if (Engine::Button* button = tab->Tab.Get()) button->Select();
        }
        if (Engine::Image* image = tab->TabImage.Get()) image->color = chosen ? SelectedColor : NotSelectedColor;
    }
    if (Tab != nullptr) {
        if (Engine::Text* header = Header.Get()) header->text = HeaderPrefix + Tab->DisplayName + HeaderSuffix;
    }
}

void UiTabControl::SelectDefaultTab()
{
    StopCoroutine(_selectDefaultTabEnum);
    _selectDefaultTabEnum = StartCoroutine(SelectDefaultTabRoutine());
}

Engine::Routine UiTabControl::SelectDefaultTabRoutine()
{
    // Every tab button registers on its first frame: wait until they all have.
    co_await Engine::WaitForEndOfFrame();
    // The first registered tab with the flag wins; with none flagged, nothing changes.
    for (UiTab* tab : Tabs()) {
        if (tab->IsDefaultSelected) {
            SelectTab(tab);
            co_return;
        }
    }
}

// ---- ArraySelectionButton ----

void ArraySelectionButton::Awake()
{
    if (Engine::Button* right = Right.Get()) right->onClick.AddListener([this] { Increment(); }, this);
    if (Engine::Button* left = Left.Get()) left->onClick.AddListener([this] { Decrement(); }, this);
}

void ArraySelectionButton::Show(const std::string& text)
{
    if (Engine::Text* display = DisplayText.Get()) display->text = text;
}

// Keeps the current index and does not call the listeners. With index 2, a new list of two names
// shows "-".
void ArraySelectionButton::SetOptions(const std::vector<std::string>& names)
{
    Names = names;
    const bool inside = _currIndex >= 0 && static_cast<std::size_t>(_currIndex) < Names.size();
    Show(inside ? Names[static_cast<std::size_t>(_currIndex)] : std::string("-"));
}

void ArraySelectionButton::RegisterListener(ListenerToken Token, Listener Function)
{
    if (!Function) return;
    // The first listener registered under a token stays; a repeat is ignored.
    for (const auto& entry : _listeners) {
        if (entry.first == Token) return;
    }
    _listeners.emplace_back(Token, std::move(Function));
}

// With three names, index 2 becomes 3 and wraps to 0.
void ArraySelectionButton::Increment()
{
    if (Names.empty()) return;
    ++_currIndex;
    if (_currIndex >= static_cast<int>(Names.size())) _currIndex = 0;
    SelectNow(_currIndex);
}

// With three names, index 0 becomes -1 and wraps to 2.
void ArraySelectionButton::Decrement()
{
    if (Names.empty()) return;
    --_currIndex;
    // An index left past the end by a shorter list wraps as if from the end.
    if (_currIndex < 0 || _currIndex >= static_cast<int>(Names.size())) _currIndex = static_cast<int>(Names.size()) - 1;
    SelectNow(_currIndex);
}

// Does not move _currIndex; the two steppers do that before calling.
void ArraySelectionButton::SelectNow(int index)
{
    if (Names.empty() || index < 0 || static_cast<std::size_t>(index) >= Names.size()) return;
    Show(Names[static_cast<std::size_t>(index)]);
    // Iterates over a copy, so a listener may register another one without invalidating the loop.
    const auto listeners = _listeners;
    for (const auto& entry : listeners) entry.second(index);
}

// Empty when the index does not fit the current list, the case where SetOptions shows "-".
std::optional<std::string> ArraySelectionButton::GetOptionName() const
{
    if (_currIndex < 0 || static_cast<std::size_t>(_currIndex) >= Names.size()) return std::nullopt;
    return Names[static_cast<std::size_t>(_currIndex)];
}
