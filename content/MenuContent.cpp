/*
 * Builds the main menu in code: the scene behind it, the canvas with its screens, and the
 * templates for windows, character slots, previews and face or hair styles. RegisterMenuContent
 * ties each template path to a builder, and BuildMainMenu later loads several of those paths, so
 * registration has to come first. BuildMainMenu then creates the managers and fills their public
 * fields with the screens, labels and templates made here. Clicks on objects that live in the
 * scene go through Bind, which holds a handle to a known target. Clicks inside templates go
 * through OnClick, which finds its target from the copy that was clicked.
 */
#include "content/MenuContent.h"
#include "content/AdsContent.h"
#include "content/HudContent.h"
#include "content/PauseContent.h"

#include "content/DatabaseContent.h"
#include "content/GameContent.h"
#include "content/UiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/startup/SceneLoader.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/character/SkinTone_Slot.h"
#include "menus/character/SwipeRotatePlayer.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"
#include "content/world/MapPictures.h"
#include "menus/info/GameProgressScreenManager.h"
#include "menus/choosecharacter/ChooseCharacter_ClicksCaller.h"
#include "menus/mainmenu/ExitGame.h"
#include "menus/mainmenu/MainMenuCamController.h"
#include "menus/mainmenu/MainMenuManager.h"
#include "menus/settings/SettingsManager.h"
#include "menus/world/MapList.h"
#include "menus/world/WorldCreationManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "ui/widgets/DestroyGameObject.h"
#include "ui/widgets/UIExtrasController.h"

#include <functional>
#include <memory>

namespace Content {

namespace {

using namespace Engine;

// Makes a new material on each call, so recolouring one object later leaves the others as they
// are.
std::shared_ptr<Material> Flat(const Color& c)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

// The mesh is shared between all objects of the same primitive type, so the size goes into the
// local scale and never into the vertices. Position and scale are set after parenting and are
// therefore in the parent's space; a null parent leaves the object at the scene root.
GameObject* Solid(const std::string& name, Transform* parent, PrimitiveType type, const Vector3& at,
                  const Vector3& size, const Color& c)
{
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Flat(c));
    if (parent != nullptr) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(size);
    return go;
}

// Buttons call through a handle, so a click after the target is gone does nothing.
template <class T>
Button* Bind(Button* button, T* target, std::function<void(T&)> action)
{
    Ref<T> handle = target;
    // The listener keeps its own copies of the handle and the action, because both parameters are
    // gone by the time a click arrives.
    button->onClick.AddListener([handle, action] {
        if (T* t = handle.Get()) action(*t);
    });
    return button;
}

// A template's button: onClick is not copied with the template, so the copy binds its own.
class OnClickCall : public MonoBehaviour {
    QV_COMPONENT(OnClickCall)
public:
    // Has to be set before the object wakes: Awake hands a copy to the listener, so a later change
    // is not seen. With an empty action a click does nothing.
    std::function<void(GameObject&)> action;
    // Runs on the copy made from the template, so the handle taken here points to the copy's own
    // button object and not to the template's. Without a Button on the same object nothing is
    // bound.
    void Awake() override
    {
        Button* button = GetComponent<Button>();
        if (button == nullptr) return;
        Ref<GameObject> self = gameObject();
        button->onClick.AddListener(
            [self, action = action] {
                if (GameObject* me = self.Get(); me != nullptr && action) action(*me);
            },
            this);
    }
};

// The action receives the clicked button's own object. Template handlers should find their target
// from that object, as CallInParent does; a pointer captured while the template is built would
// lead back to the template and not to the copy on screen.
void OnClick(Button* button, std::function<void(GameObject&)> action)
{
    button->gameObject()->AddComponent<OnClickCall>()->action = std::move(action);
}

// Looks for a T from the clicked object upwards and calls the given method on the first one found;
// without one the click does nothing. The search has to include the object itself, since the quit
// button in BuildExitQuestion carries its own ExitGame.
template <class T>
void CallInParent(GameObject& go, void (T::*op)())
{
    if (T* t = go.GetComponentInParent<T>()) (t->*op)();
}

// A garment made for the preview's bone names: its own copy of the bone it follows and a
// skinned box bound to it, shifted from the bone by `offset`. The animator marks it as a part
// the creator stitches onto the preview's skeleton.
GameObject* Garment(const std::string& name, const std::string& bone, const Vector3& size, const Vector3& offset,
                    const Color& c)
{
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Animator>();
    // Carries the bone's exact name, which is what ties it to the preview's skeleton. It stays at
    // the garment root's origin, so until the garment is stitched on, the box is placed relative
    // to the root and not to the real bone.
    GameObject* boneCopy = GameObject::Create(bone);
    boneCopy->transform()->SetParent(root->transform(), false);
    GameObject* mesh = GameObject::Create(name + "Mesh");
    mesh->transform()->SetParent(root->transform(), false);
    // The vertices are edited in place below, so this must be a mesh of its own. Shifting those of
    // a shared primitive would move it wherever else it is drawn.
    auto box = Primitives::Box(size);
    for (Vector3& v : box->vertices) v += offset;
    // The bounds were worked out before the shift. The farmer's hat, for example, moves up by 0.1,
    // and stale bounds would describe a box that is no longer there.
    box->RecalculateBounds();
    auto* skinned = mesh->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(box);
    skinned->SetSharedMaterial(Flat(c));
    auto* binding = mesh->AddComponent<BoneBinding>();
    // One bone carries the whole box, so the list has a single entry and the same transform is the
    // root bone.
    binding->bones = {boneCopy->transform()};
    binding->rootBone = boneCopy->transform();
    return root;
}

// Each occupation's garment on the preview, worn where its bone is.
void AddOccupationGarment(GameObject* preview, const std::string& occupation)
{
    // The names must match exactly, case included. Any other occupation leaves this null, and the
    // preview then has no child 4.
    GameObject* g = nullptr;
    if (occupation == "Farmer") g = Garment("FarmerHat", "Head", {0.44f, 0.04f, 0.44f}, {0.0f, 0.1f, 0.0f}, {0.8f, 0.7f, 0.4f, 1.0f});
    else if (occupation == "Police") g = Garment("PoliceCap", "Head", {0.28f, 0.08f, 0.3f}, {0.0f, 0.13f, 0.01f}, {0.08f, 0.1f, 0.22f, 1.0f});
    else if (occupation == "Mechanic") g = Garment("ToolBelt", "Hips", {0.44f, 0.07f, 0.26f}, {0.0f, 0.02f, 0.0f}, {0.35f, 0.22f, 0.1f, 1.0f});
    else if (occupation == "Nurse") g = Garment("NurseCap", "Head", {0.2f, 0.07f, 0.2f}, {0.0f, 0.14f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    else if (occupation == "Military") g = Garment("Helmet", "Head", {0.3f, 0.12f, 0.32f}, {0.0f, 0.1f, 0.0f}, {0.25f, 0.3f, 0.18f, 1.0f});
    if (g != nullptr) g->transform()->SetParent(preview->transform(), false);
}

// The preview: child 0 the skeleton (hips, then spine, then head bone), children 1 to 3 the
// head, upper body and lower body, child 4 the occupation's garment.
GameObject* BuildPreview(const std::string& name, bool female, const Color& shirt, const Color& pants)
{
    // The order of the SetParent calls on the root fixes the child indices listed above, so a part
    // inserted between them would shift the ones that follow.
    GameObject* root = GameObject::Create(name);
    GameObject* skeleton = GameObject::Create("Armature");
    skeleton->transform()->SetParent(root->transform(), false);
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->SetParent(skeleton->transform(), false);
    hips->transform()->SetLocalPosition({0.0f, 0.95f, 0.0f});
    // Both leg bones stay at the hips' origin. They are attached before the spine, which makes the
    // spine the third child of the hips.
    for (const char* leg : {"LegL", "LegR"}) GameObject::Create(leg)->transform()->SetParent(hips->transform(), false);
    GameObject* spine = GameObject::Create("Spine");
    spine->transform()->SetParent(hips->transform(), false);
    spine->transform()->SetLocalPosition({0.0f, 0.45f, 0.0f});
    GameObject* headBone = GameObject::Create("Head");
    headBone->transform()->SetParent(spine->transform(), false);
    // The offsets add up along the chain: hips at 0.95, spine at 0.95 + 0.45 = 1.40, head at 1.40
    // + 0.35 = 1.75. That is the height of HeadMesh below, so a change to one of the bones calls
    // for the same change there.
    headBone->transform()->SetLocalPosition({0.0f, 0.35f, 0.0f});

    // Narrows only the width of the two body boxes: the upper body goes from 0.46 to 0.391 and the
    // lower from 0.4 to 0.34. Heights, depths and the head are the same for both.
    const float w = female ? 0.85f : 1.0f;
    Solid("HeadMesh", root->transform(), PrimitiveType::Sphere, {0.0f, 1.75f, 0.0f}, {0.24f, 0.28f, 0.26f},
          {0.86f, 0.68f, 0.55f, 1.0f});
    GameObject* upper = Solid("UpperBody", root->transform(), PrimitiveType::Cube, {0.0f, 1.3f, 0.0f},
                              {0.46f * w, 0.56f, 0.24f}, shirt);
    (void)upper;
    Solid("LowerBody", root->transform(), PrimitiveType::Cube, {0.0f, 0.5f, 0.0f}, {0.4f * w, 0.95f, 0.22f}, pants);
    // Comes last so that the garment lands at child index 4. The preview's name doubles as the
    // occupation, since RegisterMenuContent passes the occupation name for both.
    AddOccupationGarment(root, name);
    return root;
}

// The builder keeps name, colour and kind by value, because it can run long after this call has
// returned. Hair becomes a flattened sphere set slightly forward; anything else, eyes and eyebrows
// alike, becomes a thin bar.
void RegisterStyle(const std::string& name, const Color& c, bool hair)
{
    Resources::RegisterTemplate("ClothingPrefab/" + name, [name, c, hair] {
        GameObject* style = GameObject::Create(name);
        if (hair) Solid("Hair", style->transform(), PrimitiveType::Sphere, {0.0f, 0.0f, 0.08f}, {0.27f, 0.2f, 0.27f}, c);
        else Solid("Part", style->transform(), PrimitiveType::Cube, {0.0f, 0.12f, 0.0f}, {0.16f, 0.03f, 0.02f}, c);
        return style;
    });
}

// One row in the character list. The ChooseCharacter_ClicksCaller sits on the root, so a click on
// the row and a click on its Delete button both reach the same component by searching upwards. The
// texts start empty and are reached later through the fields set on the caller at the end.
GameObject* BuildCharacterSlot()
{
    GameObject* root = GameObject::Create("CharacterSlot");
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetSizeDelta({700.0f, 100.0f});
    root->AddComponent<Image>()->color = {0.1f, 0.11f, 0.14f, 0.9f};
    auto* caller = root->AddComponent<ChooseCharacter_ClicksCaller>();
    OnClick(root->AddComponent<Button>(),
            [](GameObject& go) { CallInParent(go, &ChooseCharacter_ClicksCaller::ChooseCharacter); });
    RectTransform* picture = UiObject("WorldImage", rt, {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f});
    auto* image = picture->gameObject()->AddComponent<Image>();
    image->color = {0.3f, 0.3f, 0.3f, 1.0f};
    // Keeps the picture from taking pointer hits, so a click on it counts as a click on the row
    // behind.
    image->raycastTarget = false;
    RectTransform* name = UiObject("Name", rt, {0.0f, 0.5f}, {230.0f, 20.0f}, {260.0f, 40.0f});
    Text* nameText = Label(name, "", 28, TextAnchor::MiddleLeft);
    RectTransform* summary = UiObject("WorldData", rt, {0.0f, 0.5f}, {360.0f, -20.0f}, {280.0f, 60.0f});
    Text* summaryText = Label(summary, "", 11, TextAnchor::UpperLeft);
    Button* del = CreateButton("DeleteButton", rt, {0.5f, 0.5f}, {290.0f, 0.0f}, {110.0f, 60.0f}, "Delete");
    OnClick(del, [](GameObject& go) { CallInParent(go, &ChooseCharacter_ClicksCaller::DeleteCharacter); });
    caller->CharacterNameText = nameText;
    caller->WorldToLoadImage = image;
    caller->WorldDataText = summaryText;
    return root;
}

// The dark image is stretched over the whole area, so clicks beside the panel land on it and not
// on the screen below. The caller component is on the root, above both buttons, which lets Confirm
// and Cancel find it.
GameObject* BuildDeletePopUp()
{
    GameObject* root = GameObject::Create("DeleteCharacter");
    auto* rt = root->AddComponent<RectTransform>();
    Stretch(rt);
    root->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    RectTransform* panel = UiObject("Panel", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 260.0f});
    panel->gameObject()->AddComponent<Image>()->color = {0.12f, 0.05f, 0.05f, 0.95f};
    Label(UiObject("Question", panel, {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 80.0f}),
          "Delete this character and its world?", 26, TextAnchor::MiddleCenter);
    root->AddComponent<ChooseCharacter_ClicksCaller>();
    Button* yes = CreateButton("ConfirmButton", panel, {0.5f, 0.5f}, {-100.0f, -60.0f}, {160.0f, 60.0f}, "Delete");
    OnClick(yes, [](GameObject& go) { CallInParent(go, &ChooseCharacter_ClicksCaller::DeleteCharacterGranted); });
    Button* no = CreateButton("CancelButton", panel, {0.5f, 0.5f}, {100.0f, -60.0f}, {160.0f, 60.0f}, "Cancel");
    // Cancel uses the component only to find the root of this copy, then destroys that root, so
    // the dimming goes together with the panel.
    OnClick(no, [](GameObject& go) {
        if (auto* popUp = go.GetComponentInParent<ChooseCharacter_ClicksCaller>()) Destroy(popUp->gameObject());
    });
    return root;
}

GameObject* BuildExitQuestion()
{
    GameObject* root = GameObject::Create("ExitGame");
    auto* rt = root->AddComponent<RectTransform>();
    Stretch(rt);
    root->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    RectTransform* panel = UiObject("Panel", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 240.0f});
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.95f};
    Label(UiObject("Question", panel, {0.5f, 1.0f}, {0.0f, -60.0f}, {480.0f, 80.0f}), "Quit the game?", 30,
          TextAnchor::MiddleCenter);
    Button* yes = CreateButton("QuitButton", panel, {0.5f, 0.5f}, {-100.0f, -60.0f}, {160.0f, 60.0f}, "Quit");
    // ExitGame is placed on the button itself, so the upward search in the click handler ends at
    // its first step.
    yes->gameObject()->AddComponent<ExitGame>();
    OnClick(yes, [](GameObject& go) { CallInParent(go, &ExitGame::ExitGameNow); });
    Button* no = CreateButton("StayButton", panel, {0.5f, 0.5f}, {100.0f, -60.0f}, {160.0f, 60.0f}, "Stay");
    // Stay makes the same call as the Quit button on the main screen, so ExitGame has to close an
    // open question as well as open one. The menu is looked up at click time because it does not
    // exist yet when the template is registered; if it is gone, nothing happens.
    OnClick(no, [](GameObject&) {
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ExitGame();
    });
    return root;
}

// What the game is, with a close button.
GameObject* BuildAboutGame()
{
    GameObject* root = GameObject::Create("AboutGame");
    auto* rt = root->AddComponent<RectTransform>();
    Stretch(rt);
    root->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    RectTransform* panel = UiObject("Panel", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 460.0f});
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.11f, 0.14f, 0.96f};
    Label(UiObject("Header", panel, {0.5f, 1.0f}, {0.0f, -45.0f}, {600.0f, 60.0f}), "About Quorvale", 36,
          TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    Label(UiObject("Body", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {740.0f, 260.0f}),
          "Quorvale is a single-player open-world survival game.\n\n"
          "Scavenge the valley for food, water and tools, build a shelter before nightfall, "
          "and keep away from the dead that roam it.\n\n"
          "Free and open source, made by the Quorvale contributors.",
          24, TextAnchor::MiddleCenter);
    Button* close = CreateButton("CloseButton", panel, {0.5f, 0.0f}, {0.0f, 50.0f}, {220.0f, 56.0f}, "Close");
    auto* closer = close->gameObject()->AddComponent<DestroyGameObject>();
    closer->closeButton = close;
    // The target is the root and not the panel, so the dimmed background is covered along with the
    // window.
    closer->closeTarget = root;
    return root;
}

// Profile, Achievements and Credits tabs over one page each; it asks for an ad while shown.
GameObject* BuildGameProgress()
{
    GameObject* root = GameObject::Create("GameProgress");
    auto* rt = root->AddComponent<RectTransform>();
    Stretch(rt);
    root->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    auto* progress = root->AddComponent<GameProgressScreenManager>();
    RectTransform* panel = UiObject("Panel", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 560.0f});
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.11f, 0.14f, 0.96f};
    progress->ScreenHeaderTxt = Label(UiObject("Header", panel, {0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 60.0f}),
                                      "Profile", 36, TextAnchor::MiddleCenter);
    // Each row names the manager's fields through pointers to members, so one loop can build a tab
    // and store its page, rectangle, image and button. A new tab needs four matching fields in
    // GameProgressScreenManager and a row here.
    struct Tab {
        const char* name;
        Ref<GameObject> GameProgressScreenManager::*page;
        Ref<RectTransform> GameProgressScreenManager::*button;
        Ref<Image> GameProgressScreenManager::*image;
        Ref<Button> GameProgressScreenManager::*click;
        const char* body;
    };
    const Tab tabs[] = {
        {"Profile", &GameProgressScreenManager::profileScreen, &GameProgressScreenManager::profileBttnTrfm,
         &GameProgressScreenManager::profileBttnImg, &GameProgressScreenManager::profileButton, ""},
        {"Achievements", &GameProgressScreenManager::achievementsScreen, &GameProgressScreenManager::achievementsBttnTrfm,
         &GameProgressScreenManager::achievementsBttnImg, &GameProgressScreenManager::achievementsButton,
         "Survive, build and explore: achievements come with the next worlds."},
        {"Credits", &GameProgressScreenManager::creditsScreen, &GameProgressScreenManager::creditsBttnTrfm,
         &GameProgressScreenManager::creditsBttnImg, &GameProgressScreenManager::creditsButton,
         "Quorvale\n\nMade by the Quorvale contributors."},
    };
    // Tab centres run -290, 0 and 290. With buttons 260 wide that leaves 30 between neighbours; a
    // fourth tab would need a new start and step.
    float x = -290.0f;
    for (const Tab& tab : tabs) {
        Button* b = CreateButton(std::string(tab.name) + "Button", panel, {0.5f, 1.0f}, {x, -110.0f}, {260.0f, 56.0f},
                                 tab.name);
        progress->*tab.button = b->GetComponent<RectTransform>();
        progress->*tab.image = b->GetComponent<Image>();
        progress->*tab.click = b;
        RectTransform* page = UiObject(std::string(tab.name) + "Page", panel, {0.5f, 0.5f}, {0.0f, -60.0f}, {820.0f, 340.0f});
        Text* text = Label(page, tab.body, 24, TextAnchor::UpperLeft);
        // Only the profile text is handed to the manager, which is why its body in the table is
        // empty while the other pages carry fixed text. The names are compared as std::string
        // because comparing two char pointers would compare addresses.
        if (std::string(tab.name) == "Profile") progress->profileText = text;
        // Exactly one page starts visible, and it has to agree with the "Profile" header set
        // above.
        page->gameObject()->SetActive(std::string(tab.name) == "Profile");
        progress->*tab.page = page->gameObject();
        x += 290.0f;
    }
    progress->exitButton = CreateButton("CloseButton", panel, {1.0f, 1.0f}, {-40.0f, -40.0f}, {56.0f, 56.0f}, "X");
    AddAdTrigger(root, UIAdTrigger::AdToShow::BannerOrInterstitial, UIAdTrigger::AdTriggerType::EnableAndDestroy);
    return root;
}

// Gives each screen the same centred 1280 by 720 area, so the offsets used in BuildMainMenu are
// measured against that size. A screen created with shown as false is inactive before anything is
// put on it, so components added later do not wake until it is opened.
RectTransform* Screen(const std::string& name, Transform* canvas, const std::string& title, bool shown)
{
    RectTransform* rt = UiObject(name, canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    Label(UiObject("Title", rt, {0.5f, 1.0f}, {0.0f, -50.0f}, {900.0f, 70.0f}), title, 48, TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    rt->gameObject()->SetActive(shown);
    return rt;
}

// A "<  option  >" selector row; the creator fills its options and listens to it.
ArraySelectionButton* Selector(const std::string& name, Transform* parent, Vector2 at)
{
    RectTransform* row = UiObject(name, parent, {0.5f, 0.5f}, at, {360.0f, 56.0f});
    Text* label = Label(UiObject("Value", row, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 56.0f}), "-", 26,
                        TextAnchor::MiddleCenter);
    Button* prev = CreateButton("Previous", row, {0.5f, 0.5f}, {-150.0f, 0.0f}, {60.0f, 56.0f}, "<");
    Button* next = CreateButton("Next", row, {0.5f, 0.5f}, {150.0f, 0.0f}, {60.0f, 56.0f}, ">");
    // Fields first: the selector binds its buttons when it wakes.
    const bool shown = row->gameObject()->activeSelf();
    // Switching the row off delays the wake-up until the three fields are set. The row's own flag
    // is what gets saved and restored, so this also works while the screen around it is hidden;
    // the selector then wakes with the screen.
    row->gameObject()->SetActive(false);
    auto* selector = row->gameObject()->AddComponent<ArraySelectionButton>();
    selector->DisplayText = label;
    selector->Left = prev;
    selector->Right = next;
    row->gameObject()->SetActive(shown);
    return selector;
}

// A one-line text field with its hint.
InputField* TextField(const std::string& name, Transform* parent, Vector2 at, const std::string& hintText)
{
    RectTransform* rt = UiObject(name, parent, {0.5f, 0.5f}, at, {400.0f, 60.0f});
    rt->gameObject()->AddComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 0.9f};
    auto* field = rt->gameObject()->AddComponent<InputField>();
    // The zero position and size are only starting values, since Stretch makes the label fill the
    // field. The hint below is laid over the same rectangle.
    RectTransform* typed = UiObject("Text", rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(typed);
    Text* typedText = Label(typed, "", 28, TextAnchor::MiddleCenter);
    typedText->color = {0.05f, 0.05f, 0.05f, 1.0f};
    RectTransform* hint = UiObject("Placeholder", rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(hint);
    Text* placeholder = Label(hint, hintText, 26, TextAnchor::MiddleCenter);
    placeholder->color = {0.45f, 0.45f, 0.45f, 1.0f};
    field->textComponent = typedText;
    field->placeholder = placeholder;
    // Applies to both users of this helper, the character name and the world name.
    field->characterLimit = 24;
    return field;
}

// The render settings are global and not tied to an object made here, so they outlast this
// function. BuildMainMenu reads the fog colour for its camera afterwards and therefore has to call
// this first.
void BuildBackdrop()
{
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // Squared exponential fog leaves exp(-(distance * density)^2) of an object's own colour. At 20
    // units that is exp(-0.49), about 61 percent, and at 40 units exp(-1.96), about 14 percent, so
    // small changes here strongly affect how much of the backdrop can be seen.
    RenderSettings::fogDensity = 0.035f;
    RenderSettings::fogColor = {0.55f, 0.6f, 0.66f, 1.0f};
    RenderSettings::ambientLight = {0.4f, 0.42f, 0.46f, 1.0f};
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});

    // The ground and the props stand at y = -1, the height at which the character preview stands
    // too. Parts inside a prop are measured from its base, so moving the ground means moving each
    // prop's y with it.
    GameObject* world = GameObject::Create("Backdrop");
    Solid("Ground", world->transform(), PrimitiveType::Plane, {20.0f, -1.0f, 12.0f}, {8.0f, 1.0f, 8.0f},
          {0.28f, 0.36f, 0.22f, 1.0f});
    // A house, a car, trees and a campfire around the places the camera looks at.
    GameObject* house = GameObject::Create("House");
    house->transform()->SetParent(world->transform(), false);
    house->transform()->SetLocalPosition({14.0f, -1.0f, 18.0f});
    Solid("Walls", house->transform(), PrimitiveType::Cube, {0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 5.0f},
          {0.55f, 0.45f, 0.35f, 1.0f});
    // The walls are centred at 1.5 and 3 high, so they end at 3.0. The roof is centred at 3.3 and
    // 0.6 high, so it starts right there, and its extra 0.6 in width and depth makes an overhang
    // of 0.3 on each side.
    Solid("Roof", house->transform(), PrimitiveType::Cube, {0.0f, 3.3f, 0.0f}, {6.6f, 0.6f, 5.6f},
          {0.35f, 0.18f, 0.14f, 1.0f});
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetParent(world->transform(), false);
    car->transform()->SetLocalPosition({19.0f, -1.0f, 20.0f});
    Solid("Body", car->transform(), PrimitiveType::Cube, {0.0f, 0.7f, 0.0f}, {1.8f, 0.8f, 4.2f},
          {0.6f, 0.12f, 0.1f, 1.0f});
    Solid("Cabin", car->transform(), PrimitiveType::Cube, {0.0f, 1.35f, -0.3f}, {1.6f, 0.6f, 2.0f},
          {0.2f, 0.22f, 0.26f, 1.0f});
    const Vector3 trees[] = {{10.0f, -1.0f, 10.0f}, {28.0f, -1.0f, 22.0f}, {30.0f, -1.0f, 8.0f}, {8.0f, -1.0f, 24.0f},
                             {24.0f, -1.0f, 28.0f}, {-3.0f, -1.0f, 6.0f},  {4.0f, -1.0f, 8.0f}};
    int n = 0;
    for (const Vector3& at : trees) {
        // The counter only makes the names distinct: Tree0 to Tree6 for the seven positions.
        GameObject* tree = GameObject::Create("Tree" + std::to_string(n++));
        tree->transform()->SetParent(world->transform(), false);
        tree->transform()->SetLocalPosition(at);
        Solid("Trunk", tree->transform(), PrimitiveType::Cylinder, {0.0f, 1.0f, 0.0f}, {0.4f, 1.0f, 0.4f},
              {0.36f, 0.25f, 0.16f, 1.0f});
        Solid("Crown", tree->transform(), PrimitiveType::Sphere, {0.0f, 3.0f, 0.0f}, {2.4f, 2.8f, 2.4f},
              {0.17f, 0.33f, 0.16f, 1.0f});
    }
    GameObject* fire = GameObject::Create("Campfire");
    fire->transform()->SetParent(world->transform(), false);
    fire->transform()->SetLocalPosition({1.2f, -1.0f, 1.4f});
    Solid("Logs", fire->transform(), PrimitiveType::Cylinder, {0.0f, 0.1f, 0.0f}, {0.8f, 0.1f, 0.8f},
          {0.3f, 0.2f, 0.12f, 1.0f});
    Solid("Flame", fire->transform(), PrimitiveType::Sphere, {0.0f, 0.35f, 0.0f}, {0.4f, 0.5f, 0.4f},
          {1.0f, 0.55f, 0.12f, 1.0f});
}

} // namespace

// Must run before BuildMainMenu, which loads the slot, delete, exit, progress, about and preview
// templates by these same paths. The builders are only stored here; they capture plain values and
// no scene objects, so they do not depend on a menu being open.
void RegisterMenuContent()
{
    Resources::RegisterTemplate(CharacterSlotTemplatePath, [] { return BuildCharacterSlot(); });
    Resources::RegisterTemplate(DeleteCharacterTemplatePath, [] { return BuildDeletePopUp(); });
    Resources::RegisterTemplate(ExitGameTemplatePath, [] { return BuildExitQuestion(); });
    Resources::RegisterTemplate(GameProgressTemplatePath, [] { return BuildGameProgress(); });
    Resources::RegisterTemplate(AboutGameTemplatePath, [] { return BuildAboutGame(); });
    // Shirts, pants and Occupations are read with one index, so the three must keep the same
    // order.
    const Color shirts[] = {{0.55f, 0.42f, 0.25f, 1.0f}, {0.15f, 0.22f, 0.45f, 1.0f}, {0.45f, 0.45f, 0.47f, 1.0f},
                            {0.95f, 0.95f, 0.95f, 1.0f}, {0.3f, 0.36f, 0.2f, 1.0f}};
    const Color pants[] = {{0.3f, 0.3f, 0.5f, 1.0f}, {0.1f, 0.12f, 0.25f, 1.0f}, {0.08f, 0.08f, 0.08f, 1.0f},
                           {0.92f, 0.92f, 0.92f, 1.0f}, {0.25f, 0.3f, 0.18f, 1.0f}};
    // Stops at five, the length of both colour tables. BuildMainMenu loads a preview for each
    // entry of Occupations, so an added occupation needs a colour in both tables and a higher
    // bound here, or its preview is not registered by this loop.
    for (int i = 0; i < 5; ++i) {
        const std::string name = Occupations[i];
        const Color s = shirts[i];
        const Color p = pants[i];
        Resources::RegisterTemplate(std::string(PreviewTemplateFolder) + "/Male/" + name,
                                    [name, s, p] { return BuildPreview(name, false, s, p); });
        Resources::RegisterTemplate(std::string(PreviewTemplateFolder) + "/Female/" + name,
                                    [name, s, p] { return BuildPreview(name, true, s, p); });
    }
    const Color hair[] = {{0.23f, 0.21f, 0.21f, 1.0f}};
    // A style already registered under the same path is kept, so content meant to replace these
    // simple shapes has to be registered before this function runs. Registering it afterwards
    // would find the path taken.
    for (const char* style : {"M_Hair_Short", "M_Hair_Buzz", "M_Hair_Long", "F_Hair_Long", "F_Hair_Bob",
                              "F_Hair_Ponytail"})
        if (!Resources::Exists(std::string("ClothingPrefab/") + style)) RegisterStyle(style, hair[0], true);
    // Eyes and eyebrows share one dark colour and the bar shape, as the last argument is false.
    for (const char* style : {"M_Eyes_1", "M_Eyes_2", "M_Eyes_3", "F_Eyes_1", "F_Eyes_2", "F_Eyes_3", "M_Eyebrows_1",
                              "M_Eyebrows_2", "M_Eyebrows_3", "F_Eyebrows_1", "F_Eyebrows_2", "F_Eyebrows_3"})
        if (!Resources::Exists(std::string("ClothingPrefab/") + style))
            RegisterStyle(style, {0.1f, 0.08f, 0.07f, 1.0f}, false);
}

// The order matters in several places: the backdrop sets the fog colour the camera copies, the
// camera is placed before the menu reads its starting pose, and a manager exists before the
// buttons that call it are bound.
void BuildMainMenu()
{
    EnsureGameManager();
    UISystem::Install();
    BuildBackdrop();
    AddGameDatabases(GameObject::Create("Databases"));

    GameObject* cam = GameObject::Create("Menu Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Matching the fog makes distant objects fade into the background without a visible edge. It
    // is a copy, so changing the fog later does not change it.
    camera->backgroundColor = RenderSettings::fogColor;
    cam->transform()->SetPosition({0.0f, 1.2f, -3.2f});
    cam->transform()->SetEulerAngles({8.0f, 0.0f, 0.0f});
    cam->AddComponent<MainMenuCamController>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvas = CreateCanvas("MenuCanvas", 0);
    Transform* c = canvas->transform();
    auto* menu = canvas->AddComponent<MainMenuManager>();
    // Read back from the transform, so the camera's position above is the only place to change the
    // starting view. Moving these two lines ahead of it would store the wrong pose.
    menu->camPos_Initial = cam->transform()->position();
    menu->camRot_Initial = cam->transform()->eulerAngles();
    // Every creation pose frames the preview standing at (0, -1, 0).
    menu->camPos_CharCustomize = {0.9f, 0.5f, -2.6f};
    // A yaw of 345 degrees is the same as -15.
    menu->camRot_CharCustomize = {8.0f, 345.0f, 0.0f};
    // The preview stands at y = -1 and its head is 1.75 above its feet, so the head is at 0.75,
    // which is the camera's height here. The shorter distance, 1.2 against 2.6, gives the close
    // view for hair.
    menu->camPos_CharCustomizeHairStyle = {0.35f, 0.75f, -1.2f};
    menu->camRot_CharCustomizeHairStyle = {5.0f, 345.0f, 0.0f};
    menu->exitGameWindow = Resources::Load<GameObject>(ExitGameTemplatePath);

    GameObject* tips = GameObject::Create("ToolTips");
    tips->AddComponent<ToolTipManager>()->GameCanvas = c;
    // Message boxes (the occupation unlock's question) over the menu.
    auto* extras = canvas->AddComponent<UIExtrasController>();
    extras->Canvas = canvas->GetComponent<RectTransform>();
    extras->UIToastPrefab = Resources::Load<GameObject>(HudPaths::Toast);

    // Main.
    RectTransform* main = Screen("MainScreen", c, "Quorvale", true);
    Bind<MainMenuManager>(CreateButton("PlayButton", main, {0.5f, 0.5f}, {0.0f, 40.0f}, {320.0f, 80.0f}, "Play"), menu,
                          [](MainMenuManager& m) { m.OpenChooseCharacterScreen(); });
    Bind<MainMenuManager>(CreateButton("SettingsButton", main, {0.5f, 0.5f}, {0.0f, -60.0f}, {320.0f, 70.0f}, "Settings"),
                          menu, [](MainMenuManager& m) { m.OpenSettings(); });
    Bind<MainMenuManager>(CreateButton("LanButton", main, {0.5f, 0.5f}, {0.0f, -150.0f}, {320.0f, 70.0f}, "LAN Game"),
                          menu, [](MainMenuManager& m) { m.JoinLANGame(); });
    Bind<MainMenuManager>(CreateButton("QuitButton", main, {0.5f, 0.5f}, {0.0f, -240.0f}, {320.0f, 70.0f}, "Quit"), menu,
                          [](MainMenuManager& m) { m.ExitGame(); });
    // The right-hand column hangs from the top right corner at -60, -130, -200 and -270, a step of
    // 70 for buttons 60 high. The buttons are not created in that order, so look at the offsets
    // when adding one.
    menu->gameProgressScreenPrefab = Resources::Load<GameObject>(GameProgressTemplatePath);
    Bind<MainMenuManager>(CreateButton("ProgressButton", main, {1.0f, 1.0f}, {-180.0f, -130.0f}, {300.0f, 60.0f},
                                       "Progress"),
                          menu, [](MainMenuManager& m) { m.OpenGameProgressScreen(); });
    menu->editButtonLayoutScreenPrefab = Resources::Load<GameObject>(HudPaths::LayoutEditor);
    Bind<MainMenuManager>(CreateButton("EditLayoutButton", main, {1.0f, 1.0f}, {-180.0f, -60.0f}, {300.0f, 60.0f},
                                       "Touch Controls"),
                          menu, [](MainMenuManager& m) { m.OpenEditButtonLayoutScreen(); });
    menu->InstructionsPrefab = Resources::Load<GameObject>(HudPaths::InstructionsScreen);
    Bind<MainMenuManager>(CreateButton("InstructionsButton", main, {1.0f, 1.0f}, {-180.0f, -200.0f}, {300.0f, 60.0f},
                                       "How to play"),
                          menu, [](MainMenuManager& m) { m.OpenInstructions(); });
    menu->AboutGameScreenPrefab = Resources::Load<GameObject>(AboutGameTemplatePath);
    Bind<MainMenuManager>(CreateButton("AboutButton", main, {1.0f, 1.0f}, {-180.0f, -270.0f}, {300.0f, 60.0f}, "About"),
                          menu, [](MainMenuManager& m) { m.OpenAboutGameScreen(); });
    RectTransform* messageRt = UiObject("Message", main, {0.5f, 0.0f}, {0.0f, 40.0f}, {1100.0f, 60.0f});
    // The message is read once while the menu is built, so one set later does not appear here. An
    // empty message leaves the line blank.
    Label(messageRt, SceneLoader::TakeFailureMessage(), 24, TextAnchor::MiddleCenter)->color = {1.0f, 0.55f, 0.45f, 1.0f};
    AddSupportButton(main);

    // Settings.
    RectTransform* settings = Screen("SettingsScreen", c, "Settings", false);
    AddSettingsControls(settings, settings->gameObject()->AddComponent<SettingsManager>());
    // Back makes the same call as the button that opens the screen, so OpenSettings has to work as
    // a toggle. The Back buttons of the other screens follow the same pattern with their own
    // methods.
    Bind<MainMenuManager>(CreateButton("BackButton", settings, {0.5f, 0.5f}, {0.0f, -280.0f}, {240.0f, 60.0f}, "Back"),
                          menu, [](MainMenuManager& m) { m.OpenSettings(); });

    // Choose character.
    RectTransform* choose = Screen("ChooseCharacterScreen", c, "Characters", false);
    RectTransform* slots = UiObject("Slots", choose, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 520.0f});
    auto* layout = slots->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10.0f;
    layout->childAlignment = TextAnchor::UpperCenter;
    // With forced expansion off, the layout does not spread the rows over spare room, so each slot
    // keeps its 700 by 100. Four slots with three gaps of 10 take 430 of the holder's 520.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* layoutHolder = slots;
    auto* chooser = choose->gameObject()->AddComponent<ChooseCharacterManager>();
    chooser->chooseCharacterSlotPrefab = Resources::Load<GameObject>(CharacterSlotTemplatePath);
    chooser->DeleteCharPopUpPrefab = Resources::Load<GameObject>(DeleteCharacterTemplatePath);
    chooser->SlotsHolder = layoutHolder;
    // One colour for each map in MapList order, so a map's index is also its index here.
    for (const MapEntry& map : MapList::Maps()) chooser->worldsImage.push_back(map.Picture);
    // Kept in a variable because its target, the character creator, is only made further down; the
    // click is bound there.
    Button* newCharacter =
        CreateButton("NewCharacterButton", choose, {0.5f, 0.5f}, {0.0f, -280.0f}, {360.0f, 70.0f}, "New Character");
    Bind<MainMenuManager>(CreateButton("BackButton", choose, {0.5f, 0.5f}, {-500.0f, -300.0f}, {200.0f, 60.0f}, "Back"),
                          menu, [](MainMenuManager& m) { m.OpenChooseCharacterScreen(); });

    // Character creation.
    RectTransform* create = Screen("CharacterCreationScreen", c, "New Character", false);
    // Dragging over the preview turns it; first, so every control lies above it.
    RectTransform* dragArea = UiObject("RotateArea", create, {0.5f, 0.5f}, {250.0f, 0.0f}, {700.0f, 520.0f});
    // The title was added when the screen was made, so without this call the drag area would lie
    // above it.
    dragArea->SetAsFirstSibling();
    // Fully transparent, but still needed: the image gives the pointer something to hit, so drags
    // can reach SwipeRotatePlayer.
    dragArea->gameObject()->AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
    dragArea->gameObject()->AddComponent<SwipeRotatePlayer>();
    // Stands at the scene root and not on the creation screen, so it stays active while that
    // screen is hidden and the New Character button on another screen can call it.
    GameObject* creatorHolder = GameObject::Create("CharacterCreator");
    auto* creator = creatorHolder->AddComponent<CharacterCreationManager>();
    // Both lists are filled in the order of Occupations, so one index picks the same occupation
    // for either gender.
    for (const char* occupation : Occupations) {
        creator->charactersPrefab.push_back(
            Resources::Load<GameObject>(std::string(PreviewTemplateFolder) + "/Male/" + occupation));
        creator->charactersFemalePrefab.push_back(
            Resources::Load<GameObject>(std::string(PreviewTemplateFolder) + "/Female/" + occupation));
    }
    auto headMesh = Primitives::SharedMesh(PrimitiveType::Sphere);
    // The second entry of each list is the same shared sphere that BuildPreview uses for HeadMesh.
    // The first entry is created separately for each gender, so editing one does not affect the
    // other.
    creator->maleHeadMeshForOverlapFix = {Primitives::Sphere(0.5f, 16, 12), headMesh};
    creator->femaleHeadMeshForOverlapFix = {Primitives::Sphere(0.5f, 16, 12), headMesh};
    Bind<CharacterCreationManager>(newCharacter, creator, [](CharacterCreationManager& m) { m.CreateNewCharacter(); });

    InputField* field = TextField("NameField", create, {-400.0f, 250.0f}, "Enter a name");
    Ref<CharacterCreationManager> creatorRef = creator;
    // The name is passed on when editing ends, not on each key press. The handle makes this a
    // no-op if the creator has already been destroyed.
    field->onEndEdit.AddListener([creatorRef](const std::string& name) {
        if (auto* m = creatorRef.Get()) m->SetNewCharacterName(name);
    });

    creator->GenderSelector = Selector("Gender", create, {-400.0f, 170.0f});
    creator->OccupationSelector = Selector("Occupation", create, {-400.0f, 100.0f});
    creator->HairStyleSelector = Selector("Hair", create, {-400.0f, 30.0f});
    creator->EyesStyleSelector = Selector("Eyes", create, {-400.0f, -40.0f});
    creator->EyebrowsStyleSelector = Selector("Eyebrows", create, {-400.0f, -110.0f});
    const Color tones[] = {{0.96f, 0.8f, 0.69f, 1.0f}, {0.86f, 0.68f, 0.55f, 1.0f}, {0.62f, 0.45f, 0.33f, 1.0f},
                           {0.4f, 0.27f, 0.18f, 1.0f}};
    const Color hairColors[] = {{0.227451f, 0.2078431f, 0.2078431f, 1.0f}, {0.55f, 0.36f, 0.2f, 1.0f},
                                {0.85f, 0.72f, 0.45f, 1.0f}, {0.6f, 0.6f, 0.62f, 1.0f}};
    // Builds a row of colour buttons; the click method decides whether a row sets skin or hair.
    // The array parameter accepts exactly four colours, so a fifth will not compile until the type
    // is changed. The outer lambda may capture by reference because it is used only inside this
    // function, while the click listener outlives it and copies what it needs.
    auto swatches = [&](const char* name, const Color (&colors)[4], float startX, void (SkinTone_Slot::*click)()) {
        float x = startX;
        for (const Color& color : colors) {
            RectTransform* swatch = UiObject(name, create, {0.5f, 0.5f}, {x, -180.0f}, {56.0f, 56.0f});
            // The image's colour is the only place the colour is stored; nothing else passes it to
            // the slot.
            swatch->gameObject()->AddComponent<Image>()->color = color;
            Ref<SkinTone_Slot> slot = swatch->gameObject()->AddComponent<SkinTone_Slot>();
            swatch->gameObject()->AddComponent<Button>()->onClick.AddListener([slot, click] {
                if (SkinTone_Slot* s = slot.Get()) (s->*click)();
            });
            x += 70.0f;
        }
    };
    // Both rows share one line. Skin tones are centred at -610, -540, -470 and -400, hair colours
    // at -320, -250, -180 and -110, so one more skin tone would run into the hair colours.
    swatches("SkinTone", tones, -610.0f, &SkinTone_Slot::ClickedSkinTone);
    swatches("HairColor", hairColors, -320.0f, &SkinTone_Slot::ClickedHairColor);
    Button* unlock =
        CreateButton("UnlockButton", create, {0.5f, 0.5f}, {-400.0f, -240.0f}, {320.0f, 50.0f}, "Unlock (watch an ad)");
    Bind<CharacterCreationManager>(unlock, creator, [](CharacterCreationManager& m) { m.UnlockSelectedOccupation(); });
    // Starts hidden. The creator is given the whole object and not just the button, so it can show
    // or hide it.
    unlock->gameObject()->SetActive(false);
    creator->UnlockOccupationButton = unlock->gameObject();
    Bind<CharacterCreationManager>(
        CreateButton("SaveButton", create, {0.5f, 0.5f}, {-400.0f, -300.0f}, {240.0f, 56.0f}, "Save"), creator,
        [](CharacterCreationManager& m) { m.SaveNewCharacter(); });
    Bind<MainMenuManager>(CreateButton("BackButton", create, {0.5f, 0.5f}, {500.0f, -300.0f}, {200.0f, 56.0f}, "Back"),
                          menu, [](MainMenuManager& m) { m.CustomizeCharacter(); });

    // Choose world, new world and difficulty.
    RectTransform* chooseWorld = Screen("ChooseWorldScreen", c, "Worlds", false);
    Bind<MainMenuManager>(CreateButton("BackButton", chooseWorld, {0.5f, 0.5f}, {-500.0f, -300.0f}, {200.0f, 60.0f},
                                       "Back"),
                          menu, [](MainMenuManager& m) { m.OpenChooseWorldScreen(); });
    RectTransform* newWorld = Screen("NewWorldScreen", c, "New World", false);
    auto* worlds = newWorld->gameObject()->AddComponent<WorldCreationManager>();
    Ref<WorldCreationManager> worldsRef = worlds;
    const int maps = MapList::Count();
    // Shows at most three maps, centred at -300, 0 and 300, and fewer if the list is shorter. The
    // index is used for the position, for worldMapImages and for SetWorld, so the three have to
    // stay in step.
    for (int i = 0; i < maps && i < 3; ++i) {
        Button* b = CreateButton("Map" + std::to_string(i), newWorld, {0.5f, 0.5f},
                                 {-300.0f + 300.0f * static_cast<float>(i), 100.0f}, {260.0f, 160.0f},
                                 MapList::Maps()[static_cast<std::size_t>(i)].Name);
        auto* picture = b->GetComponent<Image>();
        // The flat colour stays when no picture can be had for the map. When there is one, the
        // tint is set to white, because the image's colour is multiplied into the sprite and would
        // otherwise stain it.
        picture->color = MapList::Maps()[static_cast<std::size_t>(i)].Picture;
        if (auto drawn = World::MapPicture(MapList::MapsFolder() / MapList::Maps()[static_cast<std::size_t>(i)].File)) {
            picture->sprite = std::move(drawn);
            picture->color = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        worlds->worldMapImages.push_back(picture);
        // The index is copied into the listener; a reference would point to a loop variable that
        // no longer exists when the click comes.
        b->onClick.AddListener([worldsRef, i] {
            if (auto* w = worldsRef.Get()) w->SetWorld(i);
        });
    }
    const char* levels[] = {"Toddler", "Survivor", "Hunter", "Nightmare"};
    // Difficulty values start at -1, hence the + 1 for both the label and the position: -1 is
    // "Toddler" at x = -450 and 2 is "Nightmare" at x = 450. SetDifficulty receives the value
    // itself, not the table index.
    for (int d = -1; d <= 2; ++d) {
        Button* b = CreateButton(std::string("Difficulty") + levels[d + 1], newWorld, {0.5f, 0.5f},
                                 {-450.0f + 300.0f * static_cast<float>(d + 1), -80.0f}, {260.0f, 60.0f}, levels[d + 1]);
        b->onClick.AddListener([worldsRef, d] {
            if (auto* w = worldsRef.Get()) w->SetDifficulty(d);
        });
    }
    worlds->DifficultyDescription = Label(UiObject("DifficultyDescription", newWorld, {0.5f, 0.5f}, {0.0f, -150.0f},
                                                   {1000.0f, 60.0f}),
                                          "", 22, TextAnchor::MiddleCenter);
    InputField* worldName = TextField("WorldNameField", newWorld, {0.0f, 230.0f}, "World name");
    worldName->onEndEdit.AddListener([worldsRef](const std::string& name) {
        if (auto* w = worldsRef.Get()) w->SetNewWorldName(name);
    });
    // The starting choices are made after the description label and the map pictures are attached;
    // any earlier and the manager would still have those fields unset.
    worlds->SetDifficulty(WorldCreationManager::Difficulty::Normal);
    worlds->SetWorld(0);
    Bind<WorldCreationManager>(CreateButton("StartButton", newWorld, {0.5f, 0.5f}, {0.0f, -250.0f}, {300.0f, 70.0f},
                                            "Start"),
                               worlds, [](WorldCreationManager& w) { w.SaveNewWorld(); });
    Bind<MainMenuManager>(CreateButton("BackButton", newWorld, {0.5f, 0.5f}, {-500.0f, -300.0f}, {200.0f, 60.0f},
                                       "Back"),
                          menu, [](MainMenuManager& m) { m.OpenNewWorldScreen(); });
    // Holds only its title and Back; the difficulty buttons themselves are on the New World
    // screen.
    RectTransform* difficulty = Screen("DifficultyScreen", c, "Difficulty", false);
    Bind<MainMenuManager>(CreateButton("BackButton", difficulty, {0.5f, 0.5f}, {-500.0f, -300.0f}, {200.0f, 60.0f},
                                       "Back"),
                          menu, [](MainMenuManager& m) { m.OpenDifficultyScreen(); });

    // The menu component has existed since the canvas was made but knows its screens only from
    // here on, so it cannot rely on them at the moment it is added. A new screen needs its field
    // set here as well.
    menu->mainScreenTrfm = main;
    menu->settingsScreenTrfm = settings;
    menu->chooseCharacterScreenTrfm = choose;
    menu->charCustomizeScreenTrfm = create;
    menu->chooseWorldScreenTrfm = chooseWorld;
    menu->newWorldScreenTrfm = newWorld;
    menu->DifficultyScreenTrfm = difficulty;
}

} // namespace Content
