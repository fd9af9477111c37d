/*
 * Declares the menu hub: references to the screens and pop-up prefabs, the camera poses, and the
 * lists of screens in motion. Public methods open a screen or pop-up; the private Switch holds the
 * toggle logic the screen methods share, and Update carries the slides out over the following
 * frames.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {
// Named here only through Ref and pointers, so a file that uses what they refer to must include
// their headers.
class GameObject;
class RectTransform;
class Transform;
} // namespace Engine
class MainMenuCamController;

// The main menu's hub: slides its seven screens in and out, one in at a time, and moves the menu
// camera to each screen's pose; opens the menu's pop-ups.
class MainMenuManager : public Engine::MonoBehaviour {
    QV_COMPONENT(MainMenuManager)

public:
    static Engine::Ref<MainMenuManager> Instance;

    Engine::Ref<Engine::GameObject> GameManager;
    Engine::Ref<Engine::GameObject> CharacterCreationBackground;
    // A rate of easing, not pixels per second: multiplied by the frame time it gives the share of
    // the remaining distance to cover.
    float screenTransitionSpeed = 50.0f;
    // Both places are overwritten in Start from the screen height.
    Engine::Vector3 ScreensUpperPos;
    Engine::Vector3 ScreensLowerPos;

    Engine::Ref<Engine::RectTransform> mainScreenTrfm;
    Engine::Ref<Engine::RectTransform> settingsScreenTrfm;
    Engine::Ref<Engine::RectTransform> chooseCharacterScreenTrfm;
    Engine::Ref<Engine::RectTransform> charCustomizeScreenTrfm;
    Engine::Ref<Engine::RectTransform> chooseWorldScreenTrfm;
    Engine::Ref<Engine::RectTransform> newWorldScreenTrfm;
    Engine::Ref<Engine::RectTransform> DifficultyScreenTrfm;

    // Change these through EnterScreen and ExitScreen, which take a screen off the opposing lists
    // before adding it.
    std::vector<Engine::Ref<Engine::RectTransform>> moveScreenEnter;
    std::vector<Engine::Ref<Engine::RectTransform>> moveScreenUpExit;
    std::vector<Engine::Ref<Engine::RectTransform>> moveScreenDownExit;

    // May stay null if the camera did not exist at Start; SendCamera then looks it up through its
    // Instance.
    Engine::Ref<MainMenuCamController> mainManuCamController;
    Engine::Ref<Engine::Transform> SceneCanvas;

    // Rotations are Euler degrees that the camera eases as plain numbers: from 0 to 263.712 it
    // turns up through 180, not the short way round.
    Engine::Vector3 camPos_Initial{0.0f, 0.0f, 0.0f};
    Engine::Vector3 camRot_Initial{0.0f, 0.0f, 0.0f};
    Engine::Vector3 camPos_Settings{21.63f, 1.94f, 16.35f};
    Engine::Vector3 camRot_Settings{24.57f, 263.712f, 0.0f};
    Engine::Vector3 camPos_ChooseCharacter{26.12f, 1.316f, 13.47f};
    Engine::Vector3 camRot_ChooseCharacter{12.235f, 326.8f, 0.0f};
    Engine::Vector3 camPos_CharCustomize{25.06f, 1.316f, 12.73f};
    Engine::Vector3 camRot_CharCustomize{13.235f, 326.81f, 0.0f};
    Engine::Vector3 camPos_CharCustomizeHairStyle{25.06f, 1.316f, 12.73f};
    Engine::Vector3 camRot_CharCustomizeHairStyle{13.235f, 326.81f, 0.0f};

    // Tells whether the hair pose was the last one requested while customising.
    bool _viewingHair = false;

    Engine::Ref<Engine::GameObject> exitGameWindow;
    Engine::Ref<Engine::GameObject> gameProgressScreenPrefab;
    Engine::Ref<Engine::GameObject> AboutGameScreenPrefab;
    Engine::Ref<Engine::GameObject> editButtonLayoutScreenPrefab;
    Engine::Ref<Engine::GameObject> InstructionsPrefab;
    // These two refer to the open window, if any: a second request closes the exit question but is
    // ignored for the layout editor.
    Engine::Ref<Engine::GameObject> lastExitWindow;
    Engine::Ref<Engine::GameObject> lastEditButtonLayoutScreen;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenSettings();
    void OpenChooseCharacterScreen();
    void CustomizeCharacter();
    void OpenChooseWorldScreen();
    void OpenDifficultyScreen();
    void OpenNewWorldScreen();
    void ViewCharacter();
    void ViewHair();

    // dir -1 moves downwards, +1 upwards, 0 switches without a slide.
    void EnterScreen(Engine::RectTransform* screen, int dir);
    void ExitScreen(Engine::RectTransform* screen, int dir);
    // Goes through the seven screen references above, so a new screen must be added to its list to
    // be slid out.
    void ExitAllScreens(int Direction);

    void ExitGame();
    void OpenGameProgressScreen();
    void OpenAboutGameScreen();
    void OpenInstructions();
    void OpenEditButtonLayoutScreen();
    void JoinLANGame();

private:
    // With backRunsCreator set, back may be null, since an open target then leads to the character
    // creator.
    void Switch(Engine::RectTransform* target, Engine::RectTransform* back, const Engine::Vector3& openPos,
                const Engine::Vector3& openRot, bool backRunsCreator);
    void SendCamera(const Engine::Vector3& pos, const Engine::Vector3& rot);
    Engine::Transform* PopUpParent();
};
