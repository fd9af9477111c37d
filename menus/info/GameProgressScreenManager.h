/*
 * Declares the controller of a three-tab screen, where a tab is a set of four references: page,
 * button transform, button image and label. Select takes one such set as raw pointers plus a
 * header string, so the tabs can share one routine.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

// The progress screen: Profile (all-time counters), Achievements and Credits tabs.
class GameProgressScreenManager : public Engine::MonoBehaviour {
    QV_COMPONENT(GameProgressScreenManager)

public:
    Engine::Ref<Engine::GameObject> profileScreen, achievementsScreen, creditsScreen;
    Engine::Ref<Engine::RectTransform> profileBttnTrfm, achievementsBttnTrfm, creditsBttnTrfm;
    Engine::Ref<Engine::Image> profileBttnImg, achievementsBttnImg, creditsBttnImg;
    Engine::Ref<Engine::Text> profileBttnTxt, achievementsBttnTxt, creditsBttnTxt;
    // Body text of the Profile page, apart from profileBttnTxt, which labels its tab button.
    Engine::Ref<Engine::Text> profileText;
    Engine::Ref<Engine::Text> ScreenHeaderTxt;

    // One reference of each kind in a tab's set, so these four belong together and must describe
    // the same tab.
    Engine::Ref<Engine::GameObject> lastScreen;
    Engine::Ref<Engine::RectTransform> lastBttnTrfm;
    Engine::Ref<Engine::Image> lastBttnImg;
    Engine::Ref<Engine::Text> lastBttnTxt;

    // Both pairs keep text readable: black on white when enabled, white on dark grey when
    // disabled.
    Engine::Color enabledButton{1, 1, 1, 1};
    Engine::Color disabledButton{0.3f, 0.3f, 0.3f, 1};
    Engine::Color enabledText{0, 0, 0, 1};
    Engine::Color disabledText{1, 1, 1, 1};

    // The template's bindings, made when the screen wakes.
    Engine::Ref<Engine::Button> profileButton, achievementsButton, creditsButton, exitButton;

    void Awake() override;
    void Start() override;

    void OpenProfile();
    void OpenAchievements();
    void OpenCredits();
    void ExitScreen();
    void DeSelectLastSelected();

    // The Profile tab's text from the stored all-time counters.
    static std::string ProfileText();

private:
    // The four pointers must come from the same tab.
    void Select(Engine::GameObject* screen, Engine::RectTransform* button, Engine::Image* image, Engine::Text* text,
                const char* header);
    float ProfileTop() const;
};
