#include "content/PauseContent.h"

#include "content/UiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/info/InstructionsScreen.h"
#include "menus/settings/SettingsManager.h"
#include "menus/pause/ExitScreen_ClicksCaller.h"
#include "menus/pause/PauseButtonsCaller.h"
#include "menus/pause/SceneTransitionEffect.h"
#include "ui/widgets/DestroyGameObject.h"
#include "ui/widgets/UiImageFade.h"

#include <array>

using namespace Engine;

namespace Content {

namespace {

const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kWindow{0.08f, 0.09f, 0.11f, 0.95f};

RectTransform* Dimmed(const std::string& name)
{
    RectTransform* root = UiObject(name, nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = kDim;
    return root;
}

RectTransform* Window(RectTransform* root, Vector2 size)
{
    RectTransform* box = UiObject("Window", root, {0.5f, 0.5f}, {0, 0}, size);
    box->gameObject()->AddComponent<Image>()->color = kWindow;
    return box;
}

void Title(RectTransform* box, const std::string& text, float height)
{
    RectTransform* rt = UiObject("Title", box, {0.5f, 1.0f}, {0, -height / 2}, {box->sizeDelta().x - 40, height});
    Label(rt, text, 34, TextAnchor::MiddleCenter);
}

GameObject* BuildLeaveQuestion()
{
    RectTransform* root = Dimmed("LeaveQuestion");
    RectTransform* box = Window(root, {560, 260});
    Title(box, "Go back to the main menu?", 120);
    auto* clicks = box->gameObject()->AddComponent<ExitScreen_ClicksCaller>();
    clicks->YesButton = CreateButton("Yes", box, {0.5f, 0.0f}, {-120, 60}, {200, 64}, "Yes");
    clicks->NoButton = CreateButton("No", box, {0.5f, 0.0f}, {120, 60}, {200, 64}, "No");
    return root->gameObject();
}

// Binds a settings panel's controls to its model; onValueChanged and onClick are not copied
// with a template, so each copy binds its own here.
class SettingsControls : public MonoBehaviour {
    QV_COMPONENT(SettingsControls)
public:
    Ref<Toggle> Fog, Shadows, Grass, AutoSave, FloatingJoystick;
    Ref<Button> Defaults, Save;

    void Awake() override
    {
        Ref<SettingsManager> model = GetComponentInParent<SettingsManager>();
        if (!model) return;
        auto bind = [&](const Ref<Toggle>& toggle, void (SettingsManager::*turn)(bool)) {
            if (Toggle* t = toggle.Get())
                t->onValueChanged.AddListener([model, turn](bool on) {
                    if (SettingsManager* m = model.Get()) (m->*turn)(on);
                }, this);
        };
        bind(Fog, &SettingsManager::TurnFog);
        bind(Shadows, &SettingsManager::TurnShadows);
        bind(Grass, &SettingsManager::TurnGrass);
        bind(AutoSave, &SettingsManager::TurnAutoSave);
        bind(FloatingJoystick, &SettingsManager::TurnFloatingJoystick);
        auto click = [&](const Ref<Button>& button, void (SettingsManager::*op)()) {
            if (Button* b = button.Get())
                b->onClick.AddListener([model, op] {
                    if (SettingsManager* m = model.Get()) (m->*op)();
                }, this);
        };
        click(Defaults, &SettingsManager::DefaultSettings);
        click(Save, &SettingsManager::SaveNow);
    }
};

GameObject* BuildTransitionImage()
{
    RectTransform* root = UiObject("TransitionImage", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    auto* image = root->gameObject()->AddComponent<Image>();
    image->color = {0, 0, 0, 1};
    image->raycastTarget = false;
    auto* fade = root->gameObject()->AddComponent<UiImageFade>();
    fade->_target = image;
    fade->InitialColor = {0, 0, 0, 1};
    fade->FinalColor = {0, 0, 0, 0};
    fade->FadeSpeed = 2.0f;
    fade->RunOnce = true;
    fade->DeleteAfterFade = true;
    // The game is paused behind the loading screen; the fade must still run.
    fade->UnscaledTime = true;
    return root->gameObject();
}

} // namespace

void AddSettingsControls(RectTransform* panel, SettingsManager* model)
{
    auto* controls = panel->gameObject()->AddComponent<SettingsControls>();
    auto toggle = [&](const std::string& name, Vector2 at, const std::string& caption) {
        Button* b = CreateButton(name, panel, {0.5f, 0.5f}, at, {300.0f, 56.0f}, caption);
        auto* t = b->gameObject()->AddComponent<Toggle>();
        RectTransform* mark = UiObject("On", b->GetComponent<RectTransform>(), {0.0f, 0.5f}, {24.0f, 0.0f}, {20.0f, 20.0f});
        auto* check = mark->gameObject()->AddComponent<Image>();
        check->color = {0.45f, 0.85f, 0.45f, 1.0f};
        check->raycastTarget = false;
        t->graphic = check;
        return t;
    };
    controls->Fog = toggle("Fog", {-200.0f, 150.0f}, "Fog");
    controls->Shadows = toggle("Shadows", {200.0f, 150.0f}, "Shadows");
    controls->Grass = toggle("Grass", {-200.0f, 80.0f}, "Grass");
    controls->AutoSave = toggle("AutoSave", {200.0f, 80.0f}, "Auto-save");
    controls->FloatingJoystick = toggle("FloatingJoystick", {0.0f, 10.0f}, "Floating joystick");
    Text* autoSaveText = Label(UiObject("AutoSaveText", panel, {0.5f, 0.5f}, {0.0f, -50.0f}, {600.0f, 40.0f}), "", 24,
                               TextAnchor::MiddleCenter);
    controls->Defaults = CreateButton("DefaultsButton", panel, {0.5f, 0.5f}, {-160.0f, -120.0f}, {280.0f, 60.0f}, "Defaults");
    if (model != nullptr) {
        model->FogSwitch = controls->Fog;
        model->ShadowSwitch = controls->Shadows;
        model->GrassSwitch = controls->Grass;
        model->AutoSaveSwitch = controls->AutoSave;
        model->FloatingJoystickSwitch = controls->FloatingJoystick;
        model->autoSaveText = autoSaveText;
    }
}

GameObject* BuildGameSettingsScreen()
{
    RectTransform* root = Dimmed("SettingsScreen");
    // The model waits until the copy is made in the game: the template never applies settings.
    auto* model = root->gameObject()->AddComponent<SettingsManager>();
    RectTransform* box = Window(root, {900, 520});
    Title(box, "Settings", 80);
    RectTransform* panel = UiObject("Controls", box, {0.5f, 0.5f}, {0, 20}, {900, 400});
    AddSettingsControls(panel, model);
    auto* clicks = box->gameObject()->AddComponent<ExitScreen_ClicksCaller>();
    SettingsControls* controls = panel->gameObject()->GetComponent<SettingsControls>();
    controls->Save = CreateButton("SaveButton", box, {0.5f, 0.0f}, {160, 60}, {280, 60}, "Save");
    clicks->ExitSettingsButton = CreateButton("BackButton", box, {0.5f, 0.0f}, {-160, 60}, {280, 60}, "Back");
    return root->gameObject();
}

GameObject* BuildPauseScreen()
{
    RectTransform* root = Dimmed("PauseScreen");
    RectTransform* box = Window(root, {520, 560});
    Title(box, "Paused", 90);
    auto* pause = box->gameObject()->AddComponent<PauseButtonsCaller>();
    pause->MainMenuPermissionPrefab = Resources::Load<GameObject>(PausePaths::LeaveQuestion);
    struct Row {
        const char* name;
        const char* caption;
        Ref<Button> PauseButtonsCaller::*field;
    };
    const std::array<Row, 6> rows{{{"Resume", "Resume", &PauseButtonsCaller::ResumeButton},
                                   {"Settings", "Settings", &PauseButtonsCaller::SettingsButton},
                                   {"Instructions", "How to play", &PauseButtonsCaller::InstructionsButton},
                                   {"Save", "Save", &PauseButtonsCaller::SaveButton},
                                   {"Unstuck", "Unstuck", &PauseButtonsCaller::UnstuckButton},
                                   {"MainMenu", "Main menu", &PauseButtonsCaller::MainMenuButton}}};
    float y = -130;
    for (const Row& row : rows) {
        pause->*row.field = CreateButton(row.name, box, {0.5f, 1.0f}, {0, y}, {360, 58}, row.caption);
        y -= 70;
    }
    return root->gameObject();
}

GameObject* BuildInstructionsScreen()
{
    RectTransform* root = Dimmed("InstructionsScreen");
    RectTransform* box = Window(root, {900, 600});
    Title(box, "How to play", 70);
    auto* screen = root->gameObject()->AddComponent<InstructionsScreen>();
    RectTransform* holder = UiObject("Topics", box, {0.5f, 0.5f}, {0, -40}, {860, 380});
    RectTransform* topicButtons = UiObject("TopicButtons", box, {0.5f, 1.0f}, {0, -110}, {860, 60});
    screen->InstructionsHolder = holder;
    struct Topic {
        const char* name;
        std::array<const char*, 2> sections;
    };
    const std::array<Topic, 3> topics{{
        {"Survive", {"Eat and drink before hunger and thirst run out; keep warm at night and out of the rain.",
                     "Zombies hear you: crouch to move quietly, and sleep in a bed to pass the night."}},
        {"Controls", {"Move with the stick on the left, look by dragging on the right, and tap the buttons to act.",
                      "On a keyboard: W A S D to move, the mouse to look, E to interact, Escape to pause."}},
        {"Build", {"Craft building parts at a crafting table, hold one and aim where it should stand.",
                   "Parts snap to each other on a 4 m grid; walls and doors stand on floors."}},
    }};
    for (std::size_t t = 0; t < topics.size(); ++t) {
        RectTransform* topic = UiObject(topics[t].name, holder, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Stretch(topic);
        for (std::size_t s = 0; s < topics[t].sections.size(); ++s) {
            RectTransform* section = UiObject("Section" + std::to_string(s), topic, {0.5f, 0.5f}, {0, 20}, {800, 240});
            Label(section, topics[t].sections[s], 24, TextAnchor::MiddleCenter);
            section->gameObject()->SetActive(s == 0);
        }
        topic->gameObject()->SetActive(t == 0);
        screen->Items_Instructions.emplace_back(topic->gameObject());

        Button* topicButton = CreateButton(std::string("Topic") + topics[t].name, topicButtons, {0.0f, 0.5f},
                                           {150.0f + 280.0f * static_cast<float>(t), 0}, {260, 54}, topics[t].name);
        auto* topicCaller = topicButton->gameObject()->AddComponent<InstructionsScreen_ButtonsCaller>();
        topicCaller->button = topicButton;
        screen->Instructions_Buttons_Image.emplace_back(topicButton->GetComponent<Image>());

        RectTransform* sectionButtons = UiObject(std::string("Sections") + topics[t].name, box, {0.5f, 0.0f}, {0, 110},
                                                 {860, 54});
        for (std::size_t s = 0; s < topics[t].sections.size(); ++s) {
            Button* sectionButton =
                CreateButton("Section" + std::to_string(s), sectionButtons, {0.5f, 0.5f},
                             {-80.0f + 160.0f * static_cast<float>(s), 0}, {140, 48}, std::to_string(s + 1));
            auto* sectionCaller = sectionButton->gameObject()->AddComponent<InstructionsScreen_ButtonsCaller>();
            sectionCaller->button = sectionButton;
            sectionCaller->isSectionButton = true;
        }
        sectionButtons->gameObject()->SetActive(t == 0);
        screen->Items_Buttons.emplace_back(sectionButtons->gameObject());
    }
    Button* close = CreateButton("Close", box, {0.5f, 0.0f}, {0, 40}, {220, 56}, "Close");
    auto* closer = close->gameObject()->AddComponent<DestroyGameObject>();
    closer->closeButton = close;
    closer->closeTarget = root->gameObject();
    return root->gameObject();
}

void AddSceneTransition(GameObject* gameCanvas)
{
    if (gameCanvas == nullptr) return;
    auto* effect = gameCanvas->AddComponent<SceneTransitionEffect>();
    effect->TransitionImagePrefab = Resources::Load<GameObject>(PausePaths::TransitionImage);
}

void RegisterPauseTemplates()
{
    Resources::RegisterTemplate(std::string(PausePaths::LeaveQuestion), [] { return BuildLeaveQuestion(); });
    Resources::RegisterTemplate(std::string(PausePaths::TransitionImage), [] { return BuildTransitionImage(); });
}

} // namespace Content
