/*
 * Applies a stored position, scale and transparency to the touch controls and lets the player edit
 * them. Each control's Start passes it to RegisterUI, which records it and makes it load its
 * stored values; in edit mode it also gets a drag handle first. The panel's caller forwards slider
 * and button events to the manager, which changes the registered controls at once but writes
 * preferences only in SaveUILayout. Instance links the parts, so a manager has to be awake before
 * the controls start, or they stay unregistered.
 */
#include "ui/positioning/UiPositioningManager.h"
#include "ui/positioning/UiPositioningManagerCaller.h"
#include "ui/positioning/UiPositioningManagerCaller_Drag.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

Engine::Ref<UiPositioningManager> UiPositioningManager::Instance;

namespace {

using Global::Debugging;
using Engine::PlayerPrefs;

// Saving, loading and deleting all build the key here, so a control's ui_ID must stay unique and
// stable for its position to be found again.
std::string PositionKey(const std::string& id) { return std::string(UiPositioningManager::PositionKeyPrefix) + id; }

std::string FloatText(float v)
{
    // The shortest form of a float needs far fewer than 32 characters, so the conversion cannot
    // run out of room and its error code is not checked.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

// The whole part must be a number; anything else counts as 0.
float ParsePart(std::string_view text)
{
    float v = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Checking the end pointer rejects trailing text: "12.5" gives 12.5, while "12px" gives 0.
    // Text such as "inf" does parse, which is why the loader also tests for finite values.
    if (ec != std::errc() || ptr != text.data() + text.size()) return 0.0f;
    return v;
}

void SetAlpha(Engine::Image* image, float alpha)
{
    if (image == nullptr) return;
    Engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
}

void SetUniformScale(Engine::Transform* t, float s)
{
    if (t != nullptr) t->SetLocalScale(Engine::Vector3(s, s, s));
}

} // namespace

// ---- UiPositioningManager ----

void UiPositioningManager::Awake() { Instance = this; }

// DelayInitialize polls this flag, so editing may be requested before the manager's own Start.
void UiPositioningManager::Start() { _startMethodDone = true; }

std::string UiPositioningManager::PositionText(const Engine::Vector2& position)
{
    // A position of (12.5, -40) becomes "12.5_-40". The separator never occurs in a number's text,
    // so the loader can split at the first one.
    return FloatText(position.x) + "_" + FloatText(position.y);
}

void UiPositioningManager::StartLayoutEditing()
{
    // Set at once rather than in the coroutine, because RegisterUI reads it to decide whether a
    // control gets a drag handle.
    _isEditingLayout = true;
    StartCoroutine(DelayInitialize());
}

Engine::Routine UiPositioningManager::DelayInitialize()
{
    // Waits for at least one end of frame even when Start is already done, then for as many more
    // as Start needs.
    do {
        co_await Engine::WaitForEndOfFrame();
    } while (!_startMethodDone);
    InitializeLayoutEditing();
    // The button sets are switched one frame end after the panel is created, so controls of the
    // other sets are not hidden in the same step.
    co_await Engine::WaitForEndOfFrame();
    DisplayButtonSet(0);
}

void UiPositioningManager::RegisterUI(UiPositioningManagerCaller* ui)
{
    if (ui == nullptr) return;
    // A second registration is ignored; a duplicate would add another drag handle and save the
    // control twice.
    if (std::any_of(registeredUIs.begin(), registeredUIs.end(), [ui](const auto& r) { return r.Get() == ui; })) return;
    // These three lists share one index, and SaveUILayout relies on it for the rectangles. A
    // missing rectangle or image is therefore stored as an empty reference, not skipped.
    registeredUIs.emplace_back(ui);
    registeredUIsRect.emplace_back(dynamic_cast<Engine::RectTransform*>(ui->transform()));
    // A control without an image is moved and scaled, and left out of transparency.
    registeredUIsImage.emplace_back(ui->GetComponent<Engine::Image>());
    if (_isEditingLayout) {
        auto* handle = ui->gameObject()->AddComponent<UiPositioningManagerCaller_Drag>();
        // Has to run before LoadPositionAndScale below, so that the handle remembers the position
        // the control had before the stored layout was applied. In the other order, a reset would
        // return to the saved position.
        handle->GetDefaultLayout();
        registeredDragUIs.emplace_back(handle);
    }
    ui->LoadPositionAndScale();
}

void UiPositioningManager::InitializeLayoutEditing()
{
    for (const auto& b : buttonComponentsToDisable) {
        if (Engine::Behaviour* behaviour = b.Get()) behaviour->SetEnabled(false);
    }
    for (const auto& g : gameObjectsToDisable) {
        if (Engine::GameObject* go = g.Get()) go->SetActive(false);
    }
    // Repeated initialization keeps the existing panel instead of stacking a second one.
    if (!currUiLayoutEditorButtons) {
        if (const Engine::GameObject* prefab = uiLayoutEditorButtons.Get()) {
            Engine::GameObject* panel = Engine::Instantiate(prefab, transform(), false);
            // Drawn behind the controls.
            panel->transform()->SetAsFirstSibling();
            currUiLayoutEditorButtons = panel;
        }
    }
    // Loads the values a save would write. The transparency field starts at 1.0, so without this a
    // save with untouched sliders could store 1.0 in place of the player's value or the default
    // 0.4.
    uiScale = PlayerPrefs::GetFloat(ScaleKey, DefaultScale);
    uiTransparency = PlayerPrefs::GetFloat(TransparencyKey, DefaultTransparency);
}

void UiPositioningManager::SaveUILayout()
{
    for (std::size_t i = 0; i < registeredUIs.size(); ++i) {
        UiPositioningManagerCaller* ui = registeredUIs[i].Get();
        Engine::RectTransform* rect = registeredUIsRect[i].Get();
        // A control that is gone keeps its previously stored position.
        if (ui == nullptr || rect == nullptr) continue;
        PlayerPrefs::SetString(PositionKey(ui->ui_ID), PositionText(rect->anchoredPosition()));
    }
    PlayerPrefs::SetFloat(ScaleKey, uiScale);
    PlayerPrefs::SetFloat(TransparencyKey, uiTransparency);
}

void UiPositioningManager::ScaleUis(float scale)
{
    // The value is kept for the next save and is not clamped here; LoadPositionAndScale clamps it
    // when reading it back.
    uiScale = scale;
    for (const auto& r : registeredUIsRect) SetUniformScale(r.Get(), scale);
}

void UiPositioningManager::SetUisTransparency(float Transparency)
{
    uiTransparency = Transparency;
    for (const auto& i : registeredUIsImage) SetAlpha(i.Get(), Transparency);
}

void UiPositioningManager::DefaultLayout()
{
    // Only the fields and the stored positions are reset here; the controls themselves are put
    // back by their drag handles, which exist only in edit mode. The two default values reach the
    // preferences with the next SaveUILayout, which also writes the positions again.
    uiScale = DefaultScale;
    uiTransparency = DefaultTransparency;
    for (const auto& r : registeredUIs) {
        if (UiPositioningManagerCaller* ui = r.Get()) {
            const std::string key = PositionKey(ui->ui_ID);
            if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
        }
    }
    for (const auto& d : registeredDragUIs) {
        if (UiPositioningManagerCaller_Drag* handle = d.Get()) handle->DefaultLayout();
    }
}

void UiPositioningManager::DisplayButtonSet(int set)
{
    auto show = [](const std::vector<Engine::Ref<Engine::GameObject>>& group, bool value) {
        for (const auto& g : group) {
            if (Engine::GameObject* go = g.Get()) go->SetActive(value);
        }
    };
    // Set 1 shows swimming and hides ground and car. A number outside 0 to 2 hides all three
    // groups.
    show(groundControls, set == 0);
    show(swimmingControls, set == 1);
    show(carControls, set == 2);
}

void UiPositioningManager::ExitLayoutEditor()
{
    // Undoes InitializeLayoutEditing by enabling everything in both lists, whatever state an entry
    // had before editing began.
    for (const auto& b : buttonComponentsToDisable) {
        if (Engine::Behaviour* behaviour = b.Get()) behaviour->SetEnabled(true);
    }
    for (const auto& g : gameObjectsToDisable) {
        if (Engine::GameObject* go = g.Get()) go->SetActive(true);
    }
    for (const auto& d : registeredDragUIs) {
        if (UiPositioningManagerCaller_Drag* handle = d.Get()) Engine::Destroy(handle);
    }
    registeredDragUIs.clear();
    if (Engine::GameObject* panel = currUiLayoutEditorButtons.Get()) Engine::Destroy(panel);
    currUiLayoutEditorButtons.Reset();
    // The manager goes with its object, so the layout must be saved before this method is called;
    // nothing is stored here.
    Engine::Destroy(gameObject());
}

// ---- UiPositioningManagerCaller ----

void UiPositioningManagerCaller::Awake()
{
    // A movable control has no panel to bind; its work begins in Start.
    if (!managerCallerOnly) return;
    if (Engine::Slider* s = scaleSlider.Get()) s->onValueChanged.AddListener([this](float v) { SetUIScale(v); }, this);
    if (Engine::Slider* s = TransparencySlider.Get())
        s->onValueChanged.AddListener([this](float v) { SetUITransparency(v); }, this);
    if (Engine::Button* b = saveButton.Get()) b->onClick.AddListener([this] { SaveLayout(); }, this);
    if (Engine::Button* b = defaultButton.Get()) b->onClick.AddListener([this] { DefaultLayout(); }, this);
    if (Engine::Button* b = exitButton.Get()) b->onClick.AddListener([this] { ExitLayoutEditor(); }, this);
    for (std::size_t i = 0; i < buttonSetToDisplayButtons.size(); ++i) {
        Engine::Image* image = buttonSetToDisplayButtons[i].Get();
        Engine::Button* b = image != nullptr ? image->GetComponent<Engine::Button>() : nullptr;
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives. Its position in the list is the set number the manager receives.
        if (b != nullptr) b->onClick.AddListener([this, set = static_cast<int>(i)] { DisplayButtonSet(set); }, this);
    }
}

void UiPositioningManagerCaller::Start()
{
    if (managerCallerOnly) {
        // The listeners were bound in Awake, so a change made through SetValue can reach the
        // manager and show the stored value on the controls.
        if (Engine::Slider* s = scaleSlider.Get())
            s->SetValue(PlayerPrefs::GetFloat(UiPositioningManager::ScaleKey, UiPositioningManager::DefaultScale));
        if (Engine::Slider* s = TransparencySlider.Get())
            s->SetValue(PlayerPrefs::GetFloat(UiPositioningManager::TransparencyKey,
                                              UiPositioningManager::DefaultTransparency));
        return;
    }
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->RegisterUI(this);
}

void UiPositioningManagerCaller::LoadPositionAndScale()
{
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    const std::string key = PositionKey(ui_ID);
    if (rect != nullptr && PlayerPrefs::HasKey(key)) {
        const std::string text = PlayerPrefs::GetString(key);
        const auto split = text.find('_');
        if (split == std::string::npos) {
            Debugging::Print(Debugging::MessageLevel::Error, "UiPositioningManager",
                             "[UiPositioningManager Error] An error has occured while loading UI position", text,
                             gameObject()->name);
        } else {
            const std::string_view rest = std::string_view(text).substr(split + 1);
            const float x = ParsePart(std::string_view(text).substr(0, split));
            // Only the text up to a further separator counts: "5_7_9" gives x 5 and y 7, and
            // "5_abc" gives x 5 and y 0.
            const float y = ParsePart(rest.substr(0, rest.find('_')));
            // Starting from the current position lets one axis keep its value when the stored one
            // is not finite.
            Engine::Vector2 p = rect->anchoredPosition();
            if (std::isfinite(x)) p.x = x;
            if (std::isfinite(y)) p.y = y;
            rect->SetAnchoredPosition(p);
        }
    }
    // Without a stored scale the control keeps its own, so the default is not forced on it. A
    // stored 2.0 is held to 1.5. Transparency below follows the same pattern, and a stored 0
    // becomes 0.1, so the control stays visible.
    if (PlayerPrefs::HasKey(UiPositioningManager::ScaleKey)) {
        const float s = PlayerPrefs::GetFloat(UiPositioningManager::ScaleKey, UiPositioningManager::DefaultScale);
        if (std::isfinite(s))
            SetUniformScale(transform(), Engine::Mathf::Clamp(s, UiPositioningManager::MinScale, UiPositioningManager::MaxScale));
    }
    if (PlayerPrefs::HasKey(UiPositioningManager::TransparencyKey)) {
        const float a = PlayerPrefs::GetFloat(UiPositioningManager::TransparencyKey, UiPositioningManager::DefaultTransparency);
        if (std::isfinite(a))
            SetAlpha(GetComponent<Engine::Image>(),
                     Engine::Mathf::Clamp(a, UiPositioningManager::MinTransparency, UiPositioningManager::MaxTransparency));
    }
}

void UiPositioningManagerCaller::SaveLayout()
{
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->SaveUILayout();
}

void UiPositioningManagerCaller::DefaultLayout()
{
    // The sliders are moved silently because the manager resets the controls itself; a
    // notification would also send the value through ScaleUis or SetUisTransparency.
    if (Engine::Slider* s = scaleSlider.Get()) s->SetValueWithoutNotify(UiPositioningManager::DefaultScale);
    if (Engine::Slider* s = TransparencySlider.Get()) s->SetValueWithoutNotify(UiPositioningManager::DefaultTransparency);
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->DefaultLayout();
}

void UiPositioningManagerCaller::SetUIScale(float scale)
{
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->ScaleUis(scale);
}

void UiPositioningManagerCaller::SetUITransparency(float transparency)
{
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->SetUisTransparency(transparency);
}

void UiPositioningManagerCaller::DisplayButtonSet(int set)
{
    if (UiPositioningManager* manager = UiPositioningManager::Instance.Get()) manager->DisplayButtonSet(set);
    // The highlight follows the same numbering as the manager's sets and is updated even when no
    // manager exists.
    for (std::size_t i = 0; i < buttonSetToDisplayButtons.size(); ++i) {
        if (Engine::Image* image = buttonSetToDisplayButtons[i].Get())
            image->color = static_cast<int>(i) == set ? selectedColor : unselectedColor;
    }
}

void UiPositioningManagerCaller::ExitLayoutEditor()
{
    UiPositioningManager* manager = UiPositioningManager::Instance.Get();
    if (manager != nullptr) {
        // Saving comes first, since the manager's exit destroys its drag handles and its own
        // object. Leaving the editor therefore always stores the current layout while a manager
        // exists.
        manager->SaveUILayout();
        manager->ExitLayoutEditor();
    }
    Engine::Destroy(gameObject());
}

// ---- UiPositioningManagerCaller_Drag ----

void UiPositioningManagerCaller_Drag::Awake()
{
    // The references are fetched once for use during dragging. Without a parent rectangle Follow
    // does nothing, and without an image only the alpha reset is skipped.
    uiRect = dynamic_cast<Engine::RectTransform*>(transform());
    if (Engine::Transform* parent = transform()->parent()) uiRectParent = dynamic_cast<Engine::RectTransform*>(parent);
    uiImage = GetComponent<Engine::Image>();
}

void UiPositioningManagerCaller_Drag::Follow(const Engine::PointerEventData& e)
{
    Engine::RectTransform* rect = uiRect.Get();
    Engine::RectTransform* parent = uiRectParent.Get();
    if (rect == nullptr || parent == nullptr) return;
    Engine::Vector2 local;
    // When the screen point cannot be mapped onto the parent, the control stays where it is.
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, e.position, e.pressEventCamera(), local))
        return;
    pos = local;
    // The point is relative to the parent's pivot, the anchored position to the control's
    // anchor: without the shift a corner-anchored control would jump away from the finger.
    const Engine::Rect r = parent->rect();
    const Engine::Vector2 amin = rect->anchorMin();
    const Engine::Vector2 amax = rect->anchorMax();
    const Engine::Vector2 pivot = rect->pivot();
    // With a parent rectangle at (-960, -540) sized 1920 by 1080 and both anchors at (1, 0), the
    // reference is (960, -540). A pointer at local (800, -400) then gives the anchored position
    // (-160, 140). For stretched anchors, the control's pivot picks the point between them.
    const Engine::Vector2 reference(r.x + (amin.x + (amax.x - amin.x) * pivot.x) * r.width,
                                    r.y + (amin.y + (amax.y - amin.y) * pivot.y) * r.height);
    rect->SetAnchoredPosition(pos - reference);
}

// A press alone already moves the control, bringing its pivot to the pointer before any drag
// begins.
void UiPositioningManagerCaller_Drag::OnPointerDown(Engine::PointerEventData& e) { Follow(e); }
void UiPositioningManagerCaller_Drag::OnDrag(Engine::PointerEventData& e) { Follow(e); }
void UiPositioningManagerCaller_Drag::OnPointerUp(Engine::PointerEventData&) { pos = Engine::Vector2(); }

void UiPositioningManagerCaller_Drag::GetDefaultLayout()
{
    if (Engine::RectTransform* rect = uiRect.Get()) {
        const Engine::Vector2 p = rect->anchoredPosition();
        // RegisterUI calls this right after adding the handle, so uiRect must already be set by
        // Awake; otherwise the start position stays unrecorded.
        initialPos = Engine::Vector3(p.x, p.y, 0.0f);
    }
}

void UiPositioningManagerCaller_Drag::DefaultLayout()
{
    Engine::RectTransform* rect = uiRect.Get();
    if (rect == nullptr) return;
    rect->SetAnchoredPosition(Engine::Vector2(initialPos.x, initialPos.y));
    // Unit scale matches DefaultScale of 1.0; the two have to change together.
    rect->SetLocalScale(Engine::Vector3::one());
    SetAlpha(uiImage.Get(), UiPositioningManager::DefaultTransparency);
}
