/*
 * Drives the menu's screens, camera and pop-ups. The methods that open a screen go through Switch,
 * which toggles: an inactive target slides in from above while the others leave downwards, and an
 * active one leaves upwards while its back screen rises from below. EnterScreen and ExitScreen set
 * the starting position and queue the screen in one of three lists; Update does the sliding and
 * takes a screen off its list on arrival. The two methods keep a screen in at most one list, so
 * that no two slides pull at it.
 */
#include "menus/mainmenu/MainMenuManager.h"
#include "ui/positioning/UiPositioningManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/mainmenu/MainMenuCamController.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>

using namespace Engine;

Ref<MainMenuManager> MainMenuManager::Instance;

namespace {

// Also sweeps out references whose screen no longer exists.
void Drop(std::vector<Ref<RectTransform>>& list, const RectTransform* screen)
{
    std::erase_if(list, [screen](const Ref<RectTransform>& r) { return r.Get() == nullptr || r.Get() == screen; });
}

void Add(std::vector<Ref<RectTransform>>& list, RectTransform* screen)
{
    // Removing first keeps the entry unique; a duplicate would be moved twice in a frame.
    Drop(list, screen);
    list.emplace_back(screen);
}

} // namespace

void MainMenuManager::Awake() { Instance = this; }

void MainMenuManager::OnDestroy()
{
    if (Instance.Get() == this) Instance = nullptr;
}

void MainMenuManager::Start()
{
    // A manager assigned beforehand is kept; the search by name is only the fallback.
    if (!GameManager) GameManager = GameObject::Find("GameManager");
    if (GameObject* manager = GameManager.Get()) manager->SetActive(true);
    Time::SetTimeScale(1.0f);
    SceneCanvas = transform();
    mainManuCamController = MainMenuCamController::Instance;
    const float h = static_cast<float>(Screen::height());
    // Parks screens one and a half heights from the centre: 1620 above or below at a height of
    // 1080. Measured once here, so a later change of height is not picked up.
    ScreensUpperPos = {0.0f, 1.5f * h, 0.0f};
    ScreensLowerPos = {0.0f, -1.5f * h, 0.0f};
}

void MainMenuManager::Update()
{
    if (Input::GetKeyUp(KeyCode::Escape)) ExitGame();

    // The share of the remaining way covered this frame. At speed 50 and 60 frames a second it is
    // about 0.83, so a screen starting at 1620 goes to about 270, 45 and 7.5 and snaps on the
    // third frame. At 50 frames a second or fewer it is 1 and the screen arrives at once.
    const float t = Mathf::Clamp01(screenTransitionSpeed * Time::deltaTime());
    // The predicate both moves the screen and decides whether it is done; erase_if calls it once
    // per element, so each screen takes one step a frame.
    std::erase_if(moveScreenEnter, [t](const Ref<RectTransform>& r) {
        RectTransform* s = r.Get();
        if (s == nullptr) return true;
        s->SetLocalPosition(Vector3::Lerp(s->localPosition(), Vector3::zero(), t));
        // Checks only y, since the slides are vertical.
        if (s->localPosition().y > -10.0f && s->localPosition().y < 10.0f) {
            s->SetLocalPosition(Vector3::zero());
            return true;
        }
        return false;
    });
    auto leave = [t](std::vector<Ref<RectTransform>>& list, const Vector3& park) {
        std::erase_if(list, [t, &park](const Ref<RectTransform>& r) {
            RectTransform* s = r.Get();
            if (s == nullptr) return true;
            s->SetLocalPosition(Vector3::Lerp(s->localPosition(), park, t));
            if (Vector3::Distance(s->localPosition(), park) < 10.0f) {
                s->SetLocalPosition(park);
                // A leaving screen stays active until it reaches its parking place.
                s->gameObject()->SetActive(false);
                return true;
            }
            return false;
        });
    };
    leave(moveScreenUpExit, ScreensUpperPos);
    leave(moveScreenDownExit, ScreensLowerPos);
}

void MainMenuManager::EnterScreen(RectTransform* screen, int dir)
{
    // Null is accepted because a screen reference may be unset.
    if (screen == nullptr) return;
    // A screen called back while it leaves turns round instead of vanishing at its goal.
    Drop(moveScreenUpExit, screen);
    Drop(moveScreenDownExit, screen);
    screen->gameObject()->SetActive(true);
    // The start lies opposite to the direction of travel: an upward entry begins at the lower
    // place. With 0 the screen appears where it stands.
    if (dir > 0) screen->SetLocalPosition(ScreensLowerPos);
    else if (dir < 0) screen->SetLocalPosition(ScreensUpperPos);
    if (dir != 0) Add(moveScreenEnter, screen);
    if (screen == charCustomizeScreenTrfm.Get())
        if (GameObject* bg = CharacterCreationBackground.Get()) bg->SetActive(true);
}

void MainMenuManager::ExitScreen(RectTransform* screen, int dir)
{
    // Inactive screens are passed over, which lets ExitAllScreens offer every screen without
    // sliding hidden ones through the view.
    if (screen == nullptr || !screen->gameObject()->activeSelf()) return;
    Drop(moveScreenEnter, screen);
    if (dir != 0) {
        // The slide out starts from the centre, even if the screen was still on its way in.
        screen->SetLocalPosition(Vector3::zero());
        if (dir > 0) {
            Drop(moveScreenDownExit, screen);
            Add(moveScreenUpExit, screen);
        } else {
            Drop(moveScreenUpExit, screen);
            Add(moveScreenDownExit, screen);
        }
    }
    // The background and the previewed character go as soon as the exit begins, not when the slide
    // ends.
    if (screen == charCustomizeScreenTrfm.Get()) {
        if (GameObject* bg = CharacterCreationBackground.Get()) bg->SetActive(false);
        if (CharacterCreationManager* creator = CharacterCreationManager::Instance.Get()) creator->DestroyCharacterObject();
    }
}

void MainMenuManager::ExitAllScreens(int Direction)
{
    for (RectTransform* s : {mainScreenTrfm.Get(), settingsScreenTrfm.Get(), chooseCharacterScreenTrfm.Get(),
                             charCustomizeScreenTrfm.Get(), chooseWorldScreenTrfm.Get(), newWorldScreenTrfm.Get(),
                             DifficultyScreenTrfm.Get()})
        ExitScreen(s, Direction);
}

void MainMenuManager::SendCamera(const Vector3& pos, const Vector3& rot)
{
    MainMenuCamController* cam = mainManuCamController.Get();
    if (cam == nullptr) cam = MainMenuCamController::Instance.Get();
    if (cam == nullptr) return;
    cam->targetPos = pos;
    cam->targetRot = rot;
    cam->goMove = true;
}

void MainMenuManager::Switch(RectTransform* target, RectTransform* back, const Vector3& openPos,
                             const Vector3& openRot, bool backRunsCreator)
{
    const bool isOn = target != nullptr && target->gameObject()->activeSelf();
    if (isOn) {
        // Here the second call hands over to the character creator and slides nothing itself, so
        // back is not used.
        if (backRunsCreator) {
            if (CharacterCreationManager* creator = CharacterCreationManager::Instance.Get()) creator->CreateNewCharacter();
            return;
        }
        // Screens must leave before the next one enters; in the reverse order the newly activated
        // screen would be sent out with the rest.
        ExitAllScreens(1);
        EnterScreen(back, 1);
        SendCamera(camPos_Initial, camRot_Initial);
        return;
    }
    ExitAllScreens(-1);
    EnterScreen(target, -1);
    SendCamera(openPos, openRot);
}

void MainMenuManager::OpenSettings()
{
    Switch(settingsScreenTrfm.Get(), mainScreenTrfm.Get(), camPos_Settings, camRot_Settings, false);
}

void MainMenuManager::OpenChooseCharacterScreen()
{
    Switch(chooseCharacterScreenTrfm.Get(), mainScreenTrfm.Get(), camPos_ChooseCharacter, camRot_ChooseCharacter, false);
}

void MainMenuManager::CustomizeCharacter()
{
    // Cleared before the switch, so the next ViewHair call moves the camera again.
    _viewingHair = false;
    Switch(charCustomizeScreenTrfm.Get(), chooseCharacterScreenTrfm.Get(), camPos_CharCustomize, camRot_CharCustomize,
           false);
}

void MainMenuManager::OpenChooseWorldScreen()
{
    Switch(chooseWorldScreenTrfm.Get(), chooseCharacterScreenTrfm.Get(), camPos_Initial, camRot_Initial, false);
}

void MainMenuManager::OpenDifficultyScreen()
{
    Switch(DifficultyScreenTrfm.Get(), newWorldScreenTrfm.Get(), camPos_Initial, camRot_Initial, false);
}

void MainMenuManager::OpenNewWorldScreen()
{
    // Has no back screen, because the creator takes over when this screen is already open.
    Switch(newWorldScreenTrfm.Get(), nullptr, camPos_Initial, camRot_Initial, true);
}

void MainMenuManager::ViewHair()
{
    // Repeated calls do not send the camera again; ViewCharacter has the matching test.
    if (_viewingHair) return;
    _viewingHair = true;
    SendCamera(camPos_CharCustomizeHairStyle, camRot_CharCustomizeHairStyle);
}

void MainMenuManager::ViewCharacter()
{
    if (!_viewingHair) return;
    _viewingHair = false;
    SendCamera(camPos_CharCustomize, camRot_CharCustomize);
}

// Falls back to the menu's own transform while SceneCanvas is unset, as it is before Start.
Transform* MainMenuManager::PopUpParent() { return SceneCanvas ? SceneCanvas.Get() : transform(); }

void MainMenuManager::ExitGame()
{
    // Acts as a toggle, so Escape both opens and closes the question. The reference is cleared at
    // once so that the next call opens a new window.
    if (GameObject* shown = lastExitWindow.Get()) {
        Destroy(shown);
        lastExitWindow = nullptr;
        return;
    }
    if (GameObject* prefab = exitGameWindow.Get()) lastExitWindow = Instantiate(prefab, PopUpParent(), false);
}

void MainMenuManager::OpenGameProgressScreen()
{
    // No reference to the new screen is kept, so each call adds another one.
    if (GameObject* prefab = gameProgressScreenPrefab.Get()) Instantiate(prefab, PopUpParent(), false);
}

void MainMenuManager::OpenAboutGameScreen()
{
    if (GameObject* prefab = AboutGameScreenPrefab.Get()) Instantiate(prefab, PopUpParent(), false);
}

void MainMenuManager::OpenInstructions()
{
    GameObject* prefab = InstructionsPrefab.Get();
    if (prefab == nullptr) return;
    GameObject* shown = Instantiate(prefab, PopUpParent(), false);
    const Vector3 s = shown->transform()->localScale();
    // Sets scale and position in x and y only; z stays as the prefab has it.
    shown->transform()->SetLocalScale({1.0f, 1.0f, s.z});
    shown->transform()->SetLocalPosition({0.0f, 0.0f, shown->transform()->localPosition().z});
}

void MainMenuManager::OpenEditButtonLayoutScreen()
{
    // One editor at a time; edit mode is set before the controls' first frame so every control
    // gets its drag handle.
    if (lastEditButtonLayoutScreen) return;
    GameObject* prefab = editButtonLayoutScreenPrefab.Get();
    if (prefab == nullptr) return;
    GameObject* editor = Instantiate(prefab, PopUpParent(), false);
    lastEditButtonLayoutScreen = editor;
    if (auto* manager = editor->GetComponent<UiPositioningManager>()) manager->StartLayoutEditing();
}

void MainMenuManager::JoinLANGame()
{
    // Starts no game: the player only gets a notice, and nothing at all when there is no tooltip
    // manager.
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("[BETA] LAN Multiplayer Notice",
                          "This feature will be back in the future update. Thank you for being patient.", 3.0f,
                          ToolTipManager::UiClickType::None);
}
