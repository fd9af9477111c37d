#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Steps left and right through option names and tells its listeners the new index.
class ArraySelectionButton : public Engine::MonoBehaviour {
    QV_COMPONENT(ArraySelectionButton)

public:
    using Listener = std::function<void(int)>;
    // A listener's identity: callbacks cannot be compared, so each caller names itself.
    using ListenerToken = const void*;

    std::vector<std::string> Names;
    Engine::Ref<Engine::Text> DisplayText;
    Engine::Ref<Engine::Button> Right;
    Engine::Ref<Engine::Button> Left;

    // Binds Right to Increment and Left to Decrement.
    void Awake() override;

    // Keeps the index; shows "-" when it lies outside the new list. Calls no listener.
    void SetOptions(const std::vector<std::string>& names);
    // Unless a listener with this token is already registered.
    void RegisterListener(ListenerToken Token, Listener Function);
    void Increment();
    void Decrement();
    void SelectNow(int index);
    // None when the index lies outside the list.
    std::optional<std::string> GetOptionName() const;

    int CurrentIndex() const { return _currIndex; }

private:
    void Show(const std::string& text);

    int _currIndex = 0;
    std::vector<std::pair<ListenerToken, Listener>> _listeners;
};
