/*
 * Runs a screen with three tabs, of which the last one opened is remembered. Awake connects the
 * buttons, and Start looks up the button labels and opens the profile. Opening a tab goes through
 * Select, which closes the remembered tab, remembers the new one and highlights it. The profile's
 * figures come from the preferences.
 */
#include "menus/info/GameProgressScreenManager.h"

#include "engine/core/Lifetime.h"
#include "engine/platform/PlayerPrefs.h"
#include "ui/sound/ButtonsSoundManager.h"

#include <algorithm>

namespace {

// Gives null for a missing or childless button; the callers accept that and leave the label
// uncoloured.
Engine::Text* FirstChildText(const Engine::RectTransform* button)
{
    if (button == nullptr || button->childCount() == 0) return nullptr;
    return button->GetChild(0)->GetComponent<Engine::Text>();
}

} // namespace

void GameProgressScreenManager::Awake()
{
    // Takes the handler as a member pointer so that one lambda serves all four buttons; a button
    // that is not set is skipped.
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (GameProgressScreenManager::*handler)()) {
        if (Engine::Button* b = button.Get()) b->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(profileButton, &GameProgressScreenManager::OpenProfile);
    bind(achievementsButton, &GameProgressScreenManager::OpenAchievements);
    bind(creditsButton, &GameProgressScreenManager::OpenCredits);
    bind(exitButton, &GameProgressScreenManager::ExitScreen);
}

void GameProgressScreenManager::Start()
{
    profileBttnTxt = FirstChildText(profileBttnTrfm.Get());
    achievementsBttnTxt = FirstChildText(achievementsBttnTrfm.Get());
    creditsBttnTxt = FirstChildText(creditsBttnTrfm.Get());
    // The profile is entered as the last tab before it is opened, so the first Select closes and
    // reopens it. The other two tabs are not touched here and must begin in their closed state.
    lastScreen = profileScreen;
    lastBttnTrfm = profileBttnTrfm;
    lastBttnImg = profileBttnImg;
    lastBttnTxt = profileBttnTxt;
    OpenProfile();
}

// The height shared by all tab buttons. Setting a button's offset needs both x and y, and taking y
// from the profile button keeps the row level while x changes.
float GameProgressScreenManager::ProfileTop() const
{
    const Engine::RectTransform* profile = profileBttnTrfm.Get();
    return profile ? profile->offsetMax().y : 0.0f;
}

void GameProgressScreenManager::DeSelectLastSelected()
{
    // Pulls the right edge in by 24 units; Select moves it back to 0, so the open tab's button is
    // the wider one.
    if (Engine::RectTransform* button = lastBttnTrfm.Get()) button->SetOffsetMax({-24.0f, ProfileTop()});
    if (Engine::Image* image = lastBttnImg.Get()) image->color = disabledButton;
    if (Engine::Text* text = lastBttnTxt.Get()) text->color = disabledText;
    if (Engine::GameObject* screen = lastScreen.Get()) screen->SetActive(false);
}

void GameProgressScreenManager::Select(Engine::GameObject* screen, Engine::RectTransform* button, Engine::Image* image,
                                       Engine::Text* text, const char* header)
{
    // Has to run before the last fields are overwritten, or the old tab would stay open. It also
    // comes before the activation below, so choosing the tab that is already open leaves it open.
    DeSelectLastSelected();
    lastScreen = screen;
    lastBttnTrfm = button;
    lastBttnImg = image;
    lastBttnTxt = text;
    if (screen != nullptr) screen->SetActive(true);
    if (button != nullptr) button->SetOffsetMax({0.0f, ProfileTop()});
    if (image != nullptr) image->color = enabledButton;
    if (text != nullptr) text->color = enabledText;
    if (Engine::Text* title = ScreenHeaderTxt.Get()) title->text = header;
    // Also heard when Start opens the profile, not just on a click.
    ButtonsSoundManager::PlayOnInstance(0);
}

void GameProgressScreenManager::OpenProfile()
{
    Select(profileScreen.Get(), profileBttnTrfm.Get(), profileBttnImg.Get(), profileBttnTxt.Get(), "Profile");
    // Built anew at each opening, so the figures follow the preferences.
    if (Engine::Text* text = profileText.Get()) text->text = ProfileText();
}

void GameProgressScreenManager::OpenAchievements()
{
    Select(achievementsScreen.Get(), achievementsBttnTrfm.Get(), achievementsBttnImg.Get(), achievementsBttnTxt.Get(),
           "Achievements");
}

void GameProgressScreenManager::OpenCredits()
{
    Select(creditsScreen.Get(), creditsBttnTrfm.Get(), creditsBttnImg.Get(), creditsBttnTxt.Get(), "Credits");
}

void GameProgressScreenManager::ExitScreen()
{
    Engine::Destroy(gameObject());
    ButtonsSoundManager::PlayOnInstance(1);
}

// Play time is stored in minutes and a negative value counts as 0. The minutes are not padded: 125
// is shown as "2 : 5".
std::string GameProgressScreenManager::ProfileText()
{
    const int minutes = std::max(0, Engine::PlayerPrefs::GetInt("TotalPlayTime", 0));
    const int hours = minutes / 60, rest = minutes % 60;
    return "GAMEPLAY \n\n Total play time (hr:min) - " + std::to_string(hours) + " : " + std::to_string(rest) +
           "\n\n Days survived - " + std::to_string(Engine::PlayerPrefs::GetInt("TotalDaysSurvived", 0)) +
           "\n\n Zombies slayed - " + std::to_string(Engine::PlayerPrefs::GetInt("ZombieKills", 0));
}
