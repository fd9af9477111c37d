/*
 * Builds the in-game pause UI as trees of objects: the pause menu, settings, instructions, the
 * leave question and a fade from black. The screen builders share one pattern, in which a
 * parentless full-screen dimmed root holds a centred window, and caller components on these
 * objects receive references to the buttons. Two of the trees are registered as templates under
 * PausePaths, and BuildPauseScreen and AddSceneTransition load them back by the same paths, so
 * registration has to come first. The settings panel is wired in two steps: AddSettingsControls
 * hands the widgets to the model, and SettingsControls later connects the widgets' events back to
 * it.
 */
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

// The root has no parent yet, so its zero size means nothing by itself; Stretch makes it fill
// whatever it is later placed under.
RectTransform* Dimmed(const std::string& name)
{
    RectTransform* root = UiObject(name, nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = kDim;
    return root;
}

// Returns the box rather than the root, because titles, buttons and caller components hang on the
// window while callers keep the root to return it.
RectTransform* Window(RectTransform* root, Vector2 size)
{
    RectTransform* box = UiObject("Window", root, {0.5f, 0.5f}, {0, 0}, size);
    box->gameObject()->AddComponent<Image>()->color = kWindow;
    return box;
}

// Reads the window's width from sizeDelta, which equals the real width only because Window anchors
// the box to a single point. The title sits half its height below the top edge: in the 560 wide
// leave window with height 120 it is 520 by 120 at y -60.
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
    // The two buttons are 200 wide and centred at -120 and 120, which leaves a gap of 40 between
    // them.
    clicks->YesButton = CreateButton("Yes", box, {0.5f, 0.0f}, {-120, 60}, {200, 64}, "Yes");
    clicks->NoButton = CreateButton("No", box, {0.5f, 0.0f}, {120, 60}, {200, 64}, "No");
    return root->gameObject();
}

// Binds a settings panel's controls to its model; onValueChanged and onClick are not copied
// with a template, so each copy binds its own here.
class SettingsControls : public MonoBehaviour {
    QV_COMPONENT(SettingsControls)
public:
    // These references are filled in by the builders after the component is added. Awake skips
    // those that are still null, so a control that is assigned later gets no listener.
    Ref<Toggle> Fog, Shadows, Grass, AutoSave, FloatingJoystick;
    Ref<Slider> Sensitivity, Smoothness, DrawDistance, Volume, Quality, Resolution, Water, FrameRate, AutoSaveTimer;
    Ref<Button> Defaults, Save;

    void Awake() override
    {
        // The model is looked up through the parents, since it sits on the screen root while this
        // component sits on the panel inside the window. Without a model the controls are still
        // drawn but change nothing.
        Ref<SettingsManager> model = GetComponentInParent<SettingsManager>();
        if (!model) return;
        // Turns a toggle and a SettingsManager method into a listener. The helper itself captures
        // by reference because it is used only inside Awake, but the listener copies model and
        // turn, as it outlives this call. The model is checked again on each event in case it is
        // gone by then.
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
        // Sliders call the forms that read their slider (the whole-number ones round it).
        auto slide = [&](const Ref<Slider>& slider, void (SettingsManager::*read)()) {
            if (Slider* sl = slider.Get())
                sl->onValueChanged.AddListener([model, read](float) {
                    if (SettingsManager* m = model.Get()) (m->*read)();
                }, this);
        };
        slide(Sensitivity, &SettingsManager::ChangeViewSensitivity);
        slide(Smoothness, &SettingsManager::ChangeViewSmoothness);
        slide(DrawDistance, &SettingsManager::ChangeDrawDistance);
        // Volume is bound by hand because ChangeAudioVolume takes the new value as an argument,
        // while slide accepts only methods without parameters.
        if (Slider* volume = Volume.Get())
            volume->onValueChanged.AddListener([model](float v) {
                if (SettingsManager* m = model.Get()) m->ChangeAudioVolume(v);
            }, this);
        slide(Quality, &SettingsManager::ChangeQuality);
        slide(Resolution, &SettingsManager::ChangeResolution);
        slide(Water, &SettingsManager::ChangeWaterGraphics);
        slide(FrameRate, &SettingsManager::ChangeTargetFPS);
        // The first name is this component's slider field; the second is the SettingsManager
        // method of the same name.
        slide(AutoSaveTimer, &SettingsManager::AutoSaveTimer);
        auto click = [&](const Ref<Button>& button, void (SettingsManager::*op)()) {
            if (Button* b = button.Get())
                b->onClick.AddListener([model, op] {
                    if (SettingsManager* m = model.Get()) (m->*op)();
                }, this);
        };
        click(Defaults, &SettingsManager::DefaultSettings);
        // Save belongs to the window, not to the panel, so it is set only by
        // BuildGameSettingsScreen. For a panel made by AddSettingsControls alone it stays null and
        // is skipped here.
        click(Save, &SettingsManager::SaveNow);
    }
};

// A captioned slider row: the caption on the left, the bar with its handle on the right.
Slider* SettingSlider(const std::string& name, RectTransform* panel, Vector2 at, const std::string& caption,
                      const SettingsManager::Range& range)
{
    // In the 440 wide row the caption covers 0 to 180 from the left and the bar 190 to 430, so a
    // caption has 180 units before it reaches the bar.
    RectTransform* row = UiObject(name, panel, {0.5f, 0.5f}, at, {440.0f, 44.0f});
    Label(UiObject("Caption", row, {0.0f, 0.5f}, {90.0f, 0.0f}, {180.0f, 44.0f}), caption, 22, TextAnchor::MiddleLeft);
    RectTransform* bar = UiObject("Slider", row, {1.0f, 0.5f}, {-130.0f, 0.0f}, {240.0f, 18.0f});
    bar->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.9f};
    RectTransform* fillArea = UiObject("Fill Area", bar, {0, 0}, {0, 0}, {0, 0});
    Stretch(fillArea);
    RectTransform* fill = UiObject("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    // Pins the fill to the left edge at full height with no width of its own; the slider widens it
    // through fillRect.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetSizeDelta({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = {0.95f, 0.62f, 0.18f, 1.0f};
    // Lets presses on the filled part go through to the bar, which carries the Slider.
    fillImage->raycastTarget = false;
    RectTransform* area = UiObject("Handle Slide Area", bar, {0, 0}, {0, 0}, {0, 0});
    Stretch(area);
    RectTransform* handle = UiObject("Handle", area, {0.5f, 0.5f}, {0, 0}, {22.0f, 0.0f});
    handle->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    // With the anchors stretched vertically, the height here is added to the parent's: an 18 high
    // bar gives a handle 34 high and 22 wide. This replaces the size passed at creation.
    handle->SetSizeDelta({22.0f, 16.0f});
    auto* handleImage = handle->gameObject()->AddComponent<Image>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = handleImage;
    // Limits come from the model's own range constant, so the widget and the code that reads it
    // agree.
    SettingsManager::ConfigureSlider(slider, range);
    return slider;
}

// A full-screen black image that fades to clear once and then removes itself. It starts opaque, so
// the scene is already covered before the first fade step, and it ignores raycasts so it does not
// block input meanwhile.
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

// Builds the widgets on the panel and, if a model is given, points its fields at them. A null
// model is allowed: the widgets are still created and only the hand-over is skipped. The events
// are connected separately, in SettingsControls::Awake.
void AddSettingsControls(RectTransform* panel, SettingsManager* model)
{
    auto* controls = panel->gameObject()->AddComponent<SettingsControls>();
    using SM = SettingsManager;
    // Two columns centred at -240 and 240 hold rows 440 wide, so they span -460 to -20 and 20 to
    // 460. Rows are 44 high and step down by 55, leaving 11 between them.
    controls->Sensitivity = SettingSlider("LookSensitivity", panel, {-240.0f, 200.0f}, "Look speed", SM::LookSensitivityRange);
    controls->Smoothness = SettingSlider("LookSmoothness", panel, {-240.0f, 145.0f}, "Look smoothing", SM::LookSmoothnessRange);
    controls->DrawDistance = SettingSlider("DrawDistance", panel, {-240.0f, 90.0f}, "Draw distance", SM::DrawDistanceRange);
    controls->Volume = SettingSlider("AudioVolume", panel, {-240.0f, 35.0f}, "Volume", SM::AudioVolumeRange);
    controls->Quality = SettingSlider("GameQuality", panel, {-240.0f, -20.0f}, "Quality", SM::GameQualityRange);
    controls->Resolution = SettingSlider("GameResolution", panel, {240.0f, 200.0f}, "Resolution", SM::GameResolutionRange);
    controls->Water = SettingSlider("WaterGraphics", panel, {240.0f, 145.0f}, "Water", SM::WaterGraphicsRange);
    controls->FrameRate = SettingSlider("TargetFPS", panel, {240.0f, 90.0f}, "30 / 60 FPS", SM::TargetFPSRange);
    controls->AutoSaveTimer = SettingSlider("AutoSaveTimer", panel, {240.0f, 35.0f}, "Save every", SM::AutoSaveTimerRange);
    // Covers the timer while auto-save is off, so it cannot be dragged.
    RectTransform* blocker = UiObject("AutoSaveSliderBlocker", panel, {0.5f, 0.5f}, {240.0f, 35.0f}, {440.0f, 48.0f});
    // Uses the window's colour at lower opacity, so the row beneath looks faded rather than gone.
    // It matches that row's position and is 4 units taller, and it is created after the row so
    // that it comes later among the panel's children. Move both together.
    blocker->gameObject()->AddComponent<Image>()->color = {0.08f, 0.09f, 0.11f, 0.75f};
    // Starts hidden; the model receives this object below as AutoSaveSliderBlocker.
    blocker->gameObject()->SetActive(false);

    // Makes a switch out of a captioned button by adding a Toggle to the same object. The green
    // mark at the left edge is the toggle's graphic, so it shows the on state, and it ignores
    // raycasts so that presses on it reach the button. Switches are 190 wide and placed 200 apart,
    // which leaves gaps of 10.
    auto toggle = [&](const std::string& name, Vector2 at, const std::string& caption) {
        Button* b = CreateButton(name, panel, {0.5f, 0.5f}, at, {190.0f, 50.0f}, caption);
        if (Text* t = b->GetComponentInChildren<Text>()) t->fontSize = 20;
        auto* t = b->gameObject()->AddComponent<Toggle>();
        RectTransform* mark = UiObject("On", b->GetComponent<RectTransform>(), {0.0f, 0.5f}, {16.0f, 0.0f}, {16.0f, 16.0f});
        auto* check = mark->gameObject()->AddComponent<Image>();
        check->color = {0.45f, 0.85f, 0.45f, 1.0f};
        check->raycastTarget = false;
        t->graphic = check;
        return t;
    };
    controls->Fog = toggle("Fog", {-400.0f, -85.0f}, "Fog");
    controls->Shadows = toggle("Shadows", {-200.0f, -85.0f}, "Shadows");
    controls->Grass = toggle("Grass", {0.0f, -85.0f}, "Grass");
    controls->AutoSave = toggle("AutoSave", {200.0f, -85.0f}, "Auto-save");
    controls->FloatingJoystick = toggle("FloatingJoystick", {400.0f, -85.0f}, "Floating stick");
    // Created empty; the model gets the label as autoSaveText and supplies the wording.
    Text* autoSaveText = Label(UiObject("AutoSaveText", panel, {0.5f, 0.5f}, {0.0f, -140.0f}, {600.0f, 40.0f}), "", 24,
                               TextAnchor::MiddleCenter);
    controls->Defaults = CreateButton("DefaultsButton", panel, {0.5f, 0.5f}, {0.0f, -195.0f}, {240.0f, 50.0f}, "Defaults");
    if (model != nullptr) {
        model->FogSwitch = controls->Fog;
        model->ShadowSwitch = controls->Shadows;
        model->GrassSwitch = controls->Grass;
        model->AutoSaveSwitch = controls->AutoSave;
        model->FloatingJoystickSwitch = controls->FloatingJoystick;
        model->viewSensitivity = controls->Sensitivity;
        model->viewSmoothness = controls->Smoothness;
        model->DrawDistanceSlider = controls->DrawDistance;
        model->AudioVolumeSlider = controls->Volume;
        model->gameQuality = controls->Quality;
        model->gameResolution = controls->Resolution;
        model->WaterGraphics = controls->Water;
        model->TargetFPSSlider = controls->FrameRate;
        model->AutoSaveSlider = controls->AutoSaveTimer;
        model->AutoSaveSliderBlocker = blocker->gameObject();
        model->autoSaveText = autoSaveText;
    }
}

GameObject* BuildGameSettingsScreen()
{
    RectTransform* root = Dimmed("SettingsScreen");
    // The model waits until the copy is made in the game: the template never applies settings.
    auto* model = root->gameObject()->AddComponent<SettingsManager>();
    RectTransform* box = Window(root, {1100, 660});
    Title(box, "Settings", 80);
    // Shifted up by 20, the panel spans -220 to 260 around the window's centre. The bottom buttons
    // reach up to -240, so they stay clear of it.
    RectTransform* panel = UiObject("Controls", box, {0.5f, 0.5f}, {0, 20}, {1060, 480});
    AddSettingsControls(panel, model);
    auto* clicks = box->gameObject()->AddComponent<ExitScreen_ClicksCaller>();
    SettingsControls* controls = panel->gameObject()->GetComponent<SettingsControls>();
    // Assigned through the component that AddSettingsControls put on the panel, so this has to
    // follow that call. It also has to precede SettingsControls::Awake, which is where the click
    // is bound.
    controls->Save = CreateButton("SaveButton", box, {0.5f, 0.0f}, {160, 60}, {280, 60}, "Save");
    // The same caller class serves the leave question; here only its exit button is set, and the
    // Yes and No references stay empty.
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
        // A pointer to member lets the loop store each new button in the matching field of the
        // caller.
        Ref<Button> PauseButtonsCaller::*field;
    };
    const std::array<Row, 6> rows{{{"Resume", "Resume", &PauseButtonsCaller::ResumeButton},
                                   {"Settings", "Settings", &PauseButtonsCaller::SettingsButton},
                                   {"Instructions", "How to play", &PauseButtonsCaller::InstructionsButton},
                                   {"Save", "Save", &PauseButtonsCaller::SaveButton},
                                   {"Unstuck", "Unstuck", &PauseButtonsCaller::UnstuckButton},
                                   {"MainMenu", "Main menu", &PauseButtonsCaller::MainMenuButton}}};
    // Button centres run from -130 to -480 in steps of 70. The last one ends at -509, inside the
    // 560 high window; a seventh row would be centred at -550 and stick out at the bottom.
    float y = -130;
    for (const Row& row : rows) {
        pause->*row.field = CreateButton(row.name, box, {0.5f, 1.0f}, {0, y}, {360, 58}, row.caption);
        y -= 70;
    }
    return root->gameObject();
}

// Each topic gets a text page, a topic button and a strip of section buttons. The screen's three
// lists are filled in the same loop pass, so one index means the same topic in all of them; keep
// them in step when adding a topic.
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
        // Every topic needs two texts. With only one, the second slot would be a null pointer and
        // the loop below would still build a section from it.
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
            // Sections of a topic share one position, so only the first starts active; the topics
            // and their button strips follow the same rule.
            section->gameObject()->SetActive(s == 0);
        }
        topic->gameObject()->SetActive(t == 0);
        screen->Items_Instructions.emplace_back(topic->gameObject());

        // Centres fall at 150, 430 and 710 from the left of the 860 wide strip, so the third
        // button ends at 840. A fourth would not fit without a smaller step.
        Button* topicButton = CreateButton(std::string("Topic") + topics[t].name, topicButtons, {0.0f, 0.5f},
                                           {150.0f + 280.0f * static_cast<float>(t), 0}, {260, 54}, topics[t].name);
        auto* topicCaller = topicButton->gameObject()->AddComponent<InstructionsScreen_ButtonsCaller>();
        topicCaller->button = topicButton;
        screen->Instructions_Buttons_Image.emplace_back(topicButton->GetComponent<Image>());

        RectTransform* sectionButtons = UiObject(std::string("Sections") + topics[t].name, box, {0.5f, 0.0f}, {0, 110},
                                                 {860, 54});
        for (std::size_t s = 0; s < topics[t].sections.size(); ++s) {
            // Object names count from zero and captions from one, so "Section0" shows 1. The
            // offsets give -80 and 80, which centres exactly two buttons; another count needs a
            // new start value.
            Button* sectionButton =
                CreateButton("Section" + std::to_string(s), sectionButtons, {0.5f, 0.5f},
                             {-80.0f + 160.0f * static_cast<float>(s), 0}, {140, 48}, std::to_string(s + 1));
            auto* sectionCaller = sectionButton->gameObject()->AddComponent<InstructionsScreen_ButtonsCaller>();
            sectionCaller->button = sectionButton;
            // Topic and section buttons use the same caller class, and this flag tells them apart.
            sectionCaller->isSectionButton = true;
        }
        sectionButtons->gameObject()->SetActive(t == 0);
        screen->Items_Buttons.emplace_back(sectionButtons->gameObject());
    }
    Button* close = CreateButton("Close", box, {0.5f, 0.0f}, {0, 40}, {220, 56}, "Close");
    auto* closer = close->gameObject()->AddComponent<DestroyGameObject>();
    closer->closeButton = close;
    // The target is the root, not the window, so that closing also removes the dimmed backdrop.
    closer->closeTarget = root->gameObject();
    return root->gameObject();
}

// Does nothing for a null canvas. Otherwise the canvas gets the effect component, which is given
// the fade template to use.
void AddSceneTransition(GameObject* gameCanvas)
{
    if (gameCanvas == nullptr) return;
    auto* effect = gameCanvas->AddComponent<SceneTransitionEffect>();
    effect->TransitionImagePrefab = Resources::Load<GameObject>(PausePaths::TransitionImage);
}

// Registers only the two objects that are loaded by path in this code; the pause, settings and
// instructions screens are available through their builder functions.
void RegisterPauseTemplates()
{
    Resources::RegisterTemplate(std::string(PausePaths::LeaveQuestion), [] { return BuildLeaveQuestion(); });
    Resources::RegisterTemplate(std::string(PausePaths::TransitionImage), [] { return BuildTransitionImage(); });
}

} // namespace Content
