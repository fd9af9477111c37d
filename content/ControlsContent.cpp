/*
 * Builds the on-screen touch controls and connects them to the game canvas.
 * RegisterControlsContent files the joystick and the full layout as templates; AddTouchControls
 * later clones the layout, finds its parts by object name and stores them in the CanvasUIManager.
 * The names given while building are therefore lookup keys, and renaming one means changing the
 * matching path in AddTouchControls. Registration has to come first, since without a loaded layout
 * no controls are added.
 */
#include "content/ControlsContent.h"

#include "content/UiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/ControlButton.h"
#include "game/controls/ControlCallers.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/controls/VirtualJoystick.h"
#include "ui/canvas/CanvasUIManager.h"

#include <string>

namespace Content {

namespace {

using namespace Engine;
using Call = ControlCallers::Call;

const Color ButtonColor{0.12f, 0.13f, 0.16f, 0.7f};

// The image gives touches something to hit, and ControlButton holds the calls for press and
// release. Leaving out the release suits one-shot actions: Jump sends only Jump_Start, while Fire
// needs Shoot_Stop to end what the press began.
GameObject* ControlKey(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, float size,
                       const std::string& label, Call press, Call release = Call::None)
{
    RectTransform* rt = UiObject(name, parent, anchor, position, {size, size});
    rt->gameObject()->AddComponent<Image>()->color = ButtonColor;
    rt->gameObject()->AddComponent<EventTrigger>();
    auto* binding = rt->gameObject()->AddComponent<ControlButton>();
    binding->OnPress = press;
    binding->OnRelease = release;
    RectTransform* text = UiObject("Text", rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(text);
    Label(text, label, 18, TextAnchor::MiddleCenter);
    return rt->gameObject();
}

// A group has no graphic of its own, so switching it on or off shows or hides its children
// together.
GameObject* Group(const std::string& name, Transform* parent)
{
    RectTransform* rt = UiObject(name, parent, {0, 0}, {0, 0}, {0, 0});
    Stretch(rt);
    return rt->gameObject();
}

// Built without a parent, so the same function serves both as the template's builder and for the
// stick placed in the layout. The knob is 72 wide on a base of 170, which leaves 49 units on each
// side when centred.
GameObject* BuildJoystick()
{
    RectTransform* background = UiObject("Joystick", nullptr, {0.5f, 0.5f}, {0, 0}, {170.0f, 170.0f});
    background->gameObject()->AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.18f};
    RectTransform* knob = UiObject("Knob", background, {0.5f, 0.5f}, {0, 0}, {72.0f, 72.0f});
    Image* knobImage = knob->gameObject()->AddComponent<Image>();
    knobImage->color = {1.0f, 1.0f, 1.0f, 0.55f};
    // Touches on the knob belong to the stick.
    knobImage->raycastTarget = false;
    background->gameObject()->AddComponent<VirtualJoystick>();
    return background->gameObject();
}

GameObject* BuildTouchControls()
{
    RectTransform* root = UiObject("TouchControls", nullptr, {0, 0}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<ControlCallers>();

    // First, so every button draws above it and takes its own presses.
    RectTransform* look = UiObject("LookArea", root, {1, 0}, {-320.0f, 360.0f}, {640.0f, 720.0f});
    // The image is fully transparent and is there only to receive touches. The offset is half the
    // size, so with a centred pivot the area fills a 640 by 720 block in the bottom right corner.
    look->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    look->gameObject()->AddComponent<SwipeRotate_Camera>();

    RectTransform* area = UiObject("JoyStickArea", root, {0, 0}, {210.0f, 210.0f}, {400.0f, 400.0f});
    area->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    // The fixed stick at rest in the middle of its area.
    BuildJoystick()->transform()->SetParent(area, false);
    auto* host = area->gameObject()->AddComponent<VirtualJoystickFloating>();
    // This load needs the joystick template to be registered by the time the layout is built. The
    // host gets the template itself, separate from the resting stick placed above.
    host->joyStickObject = Resources::Load<GameObject>(JoystickTemplatePath);
    host->ParentPanel = area;

    GameObject* buttons = Group("ControlButtons", root);
    GameObject* land = Group("ButtonsOnLand", buttons->transform());
    Transform* l = land->transform();
    ControlKey("Fire", l, {1, 0}, {-90.0f, 90.0f}, 120.0f, "Fire", Call::Shoot_Start, Call::Shoot_Stop);
    ControlKey("Jump", l, {1, 0}, {-220.0f, 70.0f}, 90.0f, "Jump", Call::Jump_Start);
    ControlKey("Run", l, {1, 0}, {-330.0f, 70.0f}, 90.0f, "Run", Call::Run_Start, Call::Run_Stop);
    ControlKey("Aim", l, {1, 0}, {-90.0f, 220.0f}, 90.0f, "Aim", Call::Aim_Start);
    ControlKey("Crouch", l, {1, 0}, {-220.0f, 180.0f}, 90.0f, "Crouch", Call::Crouch_Start);
    ControlKey("Roll", l, {1, 0}, {-330.0f, 180.0f}, 90.0f, "Roll", Call::Roll_Start);
    ControlKey("Reload", l, {1, 0}, {-90.0f, 330.0f}, 90.0f, "Reload", Call::Reload);
    GameObject* pickUp = ControlKey("Interact", l, {1, 0}, {-220.0f, 290.0f}, 90.0f, "Use", Call::Interact);
    // The new name is the one AddTouchControls looks up. The matching button in the water group
    // keeps the name Interact and is not stored in the canvas.
    pickUp->name = "PickUpButton";
    GameObject* water = Group("ButtonsOnWater", buttons->transform());
    ControlKey("Dive", water->transform(), {1, 0}, {-90.0f, 90.0f}, 110.0f, "Dive", Call::Dive);
    ControlKey("Interact", water->transform(), {1, 0}, {-220.0f, 70.0f}, 90.0f, "Use", Call::Interact);
    // The land and water groups share the same corner, with Dive centred where Fire is, so only
    // the land group starts visible.
    water->SetActive(false);

    // Right of them, the game canvas keeps its bag button.
    ControlKey("View", root, {1, 1}, {-190.0f, -60.0f}, 80.0f, "View", Call::ChangeView);
    ControlKey("CharacterView", root, {1, 1}, {-290.0f, -60.0f}, 80.0f, "Look", Call::ViewCharacter);
    ControlKey("PcMode", root, {1, 1}, {-390.0f, -60.0f}, 80.0f, "PC", Call::TogglePcMode);

    // The driving keys reuse the walking positions: Gas sits where Fire does, and Left and Right
    // lie over the joystick area. The group therefore starts hidden.
    GameObject* car = Group("CarControlUI", root);
    Transform* c = car->transform();
    ControlKey("Gas", c, {1, 0}, {-90.0f, 90.0f}, 120.0f, "Gas", Call::Gas_Start, Call::Gas_Stop);
    ControlKey("Reverse", c, {1, 0}, {-220.0f, 70.0f}, 90.0f, "Back", Call::Reverse_Start, Call::Reverse_Stop);
    ControlKey("Lights", c, {1, 0}, {-330.0f, 70.0f}, 90.0f, "Lights", Call::Lights);
    ControlKey("Honk", c, {1, 0}, {-220.0f, 180.0f}, 90.0f, "Honk", Call::Honk_Start, Call::Honk_Stop);
    ControlKey("Left", c, {0, 0}, {90.0f, 90.0f}, 110.0f, "<", Call::Left_Start, Call::Left_Stop);
    ControlKey("Right", c, {0, 0}, {220.0f, 90.0f}, 110.0f, ">", Call::Right_Start, Call::Right_Stop);
    car->SetActive(false);
    // The exit key hangs on the root instead of the car group, so it is switched separately. It
    // continues the top row, where keys 80 wide stand 100 apart.
    GameObject* exit = ControlKey("CarUnmountUI", root, {1, 1}, {-490.0f, -60.0f}, 80.0f, "Exit", Call::Exit);
    exit->SetActive(false);
    return root->gameObject();
}

// Walks the path one name at a time, because each Find call is given a single segment. For
// ControlButtons/ButtonsOnLand the slash is at 14, so the first step takes the 14 characters
// before it and the second takes everything from 15 on. A name that is not found ends the walk and
// gives null. The root must not be null.
GameObject* Child(const GameObject* root, const std::string& path)
{
    Transform* node = root->transform();
    std::size_t start = 0;
    while (node != nullptr && start <= path.size()) {
        const std::size_t end = path.find('/', start);
        node = node->Find(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return node ? node->gameObject() : nullptr;
}

} // namespace

void RegisterControlsContent()
{
    Resources::RegisterTemplate(JoystickTemplatePath, [] { return BuildJoystick(); });
    Resources::RegisterTemplate(TouchControlsTemplatePath, [] { return BuildTouchControls(); });
}

// Returns the new controls, or null if the canvas or the layout is absent. The layout goes under
// SceneCanvas when that is set, otherwise under the manager's own object.
GameObject* AddTouchControls(CanvasUIManager* canvas)
{
    const GameObject* layout = Resources::Load<GameObject>(TouchControlsTemplatePath);
    if (canvas == nullptr || layout == nullptr) return nullptr;
    Transform* parent = canvas->SceneCanvas ? canvas->SceneCanvas.Get() : canvas->transform();
    GameObject* controls = Instantiate(layout, parent, false);
    controls->name = "TouchControls";
    // The look area takes the presses nothing else takes: under the whole canvas, so the bag,
    // pause and hotkey buttons of the head-up display stay above it, while the other controls
    // stay above the car's stats panel.
    if (GameObject* look = Child(controls, "LookArea")) {
        // From here on the look area is a sibling of the controls, so hiding or destroying the
        // returned object does not affect it. The reparenting comes first because
        // SetAsFirstSibling orders a node among its current siblings.
        look->transform()->SetParent(parent, false);
        look->transform()->SetAsFirstSibling();
    }
    if (GameObject* area = Child(controls, "JoyStickArea")) {
        canvas->JoyStickArea = area;
        canvas->JoyStickAreaTrfm = area->GetComponent<RectTransform>();
    }
    // Unlike the joystick fields above, these are assigned without a check, so a node that is not
    // found replaces the earlier value with null.
    canvas->ControlButtons = Child(controls, "ControlButtons");
    canvas->ButtonsOnLand = Child(controls, "ControlButtons/ButtonsOnLand");
    canvas->ButtonsOnWater = Child(controls, "ControlButtons/ButtonsOnWater");
    canvas->PickUpButton = Child(controls, "ControlButtons/ButtonsOnLand/PickUpButton");
    canvas->CarControlUI = Child(controls, "CarControlUI");
    canvas->CarUnmountUI = Child(controls, "CarUnmountUI");
    return controls;
}

void AddTouchControlsToGameCanvas(GameObject* canvas)
{
    auto* hub = canvas != nullptr ? canvas->GetComponent<CanvasUIManager>() : nullptr;
    if (hub == nullptr) return;
    // The bound touch layout takes the place of the canvas's own unbound control sets.
    for (GameObject* unbound : {hub->JoyStickArea.Get(), hub->ButtonsOnLand.Get(), hub->ButtonsOnWater.Get(),
                                hub->ChangeCameraViewButton.Get()})
        if (unbound != nullptr) unbound->SetActive(false);
    // This must follow the loop. AddTouchControls writes the new nodes into the same joystick,
    // land and water fields, so in the other order the loop would switch off the new controls and
    // leave the old ones showing.
    AddTouchControls(hub);
}

} // namespace Content
