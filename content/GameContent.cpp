/*
 * Registers the game's templates and scenes and builds the splash, the game scene and the test map
 * in code. RegisterGameContent must run first, since the later steps load templates by path and
 * scenes by index. LoadStartScene then either loads a plain scene directly or makes sure the
 * manager object and a chosen world exist and asks SceneLoader for the game scene together with a
 * map scene. The chosen world travels between these steps through PlayerPrefs, while the manager
 * object outlives scene changes and is created once.
 */
#include "content/PauseContent.h"
#include "content/GameContent.h"
#include "content/PlayerLifeContent.h"
#include "content/AdsContent.h"
#include "content/AiContent.h"
#include "content/BuildingContent.h"
#include "content/ControlsContent.h"
#include "content/CraftingContent.h"
#include "content/DatabaseContent.h"
#include "content/HudContent.h"
#include "content/MenuContent.h"
#include "content/PlayerContent.h"
#include "content/Shapes.h"
#include "content/TestGroundProps.h"
#include "content/UiParts.h"
#include "content/WorldContent.h"

#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/startup/DontDestroyThisOnLoad.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/LoadingScreen.h"
#include "content/HealthContent.h"
#include "game/startup/SceneLoader.h"
#include "game/startup/SceneLoaderCaller.h"
#include "game/startup/SplashScreenManager.h"
#include "menus/ads/AdManager.h"
#include "menus/settings/SettingsManager.h"
#include "menus/world/MapList.h"
#include "save/GameSavingManager.h"
#include "save/WorldDataSaver.h"
#include "ui/positioning/UiPositioningManager.h"
#include "world/time/DayTimeManager.h"
#include "world/spawn/LootDropManager.h"
#include "world/spawn/PlayerSpawner.h"

#include <memory>

namespace Content {

namespace {

using namespace Engine;

// A button press that asks for the simulated load of a respawn and closes its window.
class RespawnWindowButton : public MonoBehaviour {
    QV_COMPONENT(RespawnWindowButton)
public:
    void Awake() override
    {
        Button* button = GetComponent<Button>();
        if (button == nullptr) return;
        Ref<RespawnWindowButton> self = this;
        button->onClick.AddListener(
            [self] {
                RespawnWindowButton* me = self.Get();
                if (me == nullptr) return;
                // The reload is requested first, while the caller on this same button still
                // exists. Destroy then takes the topmost object above the button, so whatever the
                // window is parented under goes with it.
                if (auto* caller = me->GetComponent<SceneLoaderCaller>()) caller->FakeReloadScene();
                Destroy(me->transform()->root()->gameObject());
            },
            this);
    }
};

// Returns a shared material, so one call can serve several objects, as it does for the posts and
// the stone blocks of the test ground.
std::shared_ptr<Material> Lit(const Color& c)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

void SkyAndFog()
{
    auto sky = std::make_shared<Material>("Skybox");
    sky->name = "Sky";
    sky->SetColor("SkyColor", {0.22f, 0.45f, 0.85f, 1.0f});
    sky->SetColor("SkyHorizonColor", {0.72f, 0.80f, 0.90f, 1.0f});
    sky->SetColor("CloudColor", {1.0f, 1.0f, 1.0f, 1.0f});
    sky->SetFloat("CloudTransparency", 0.6f);
    sky->SetFloat("CloudThickness", 0.35f);
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // With squared exponential fog an object keeps exp(-(distance * density)^2) of its own colour:
    // about 70% at 50 units and 24% at 100.
    RenderSettings::fogDensity = 0.012f;
    // Equal to the sky's horizon colour, so distant ground fades into the horizon without a
    // visible edge. Change both together.
    RenderSettings::fogColor = {0.72f, 0.80f, 0.90f, 1.0f};
    RenderSettings::ambientLight = {0.36f, 0.38f, 0.42f, 1.0f};
}

// Builds the screen with its bar, texts, button and backgrounds hidden or empty, and hands them to
// the LoadingScreen component at the end. That component is added before its parts exist, so its
// fields are not filled until the last lines.
GameObject* BuildLoadingScreen()
{
    GameObject* root = CreateCanvas("LoadingScreen", 100);
    // The screen has to outlive the scene change it covers.
    root->AddComponent<DontDestroyThisOnLoad>();
    RectTransform* screenRt = UiObject("Screen", root->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(screenRt);
    // Blocks the pointer while loading.
    screenRt->gameObject()->AddComponent<Image>()->color = {0.05f, 0.05f, 0.06f, 1.0f};
    auto* screen = screenRt->gameObject()->AddComponent<LoadingScreen>();

    RectTransform* backgrounds = UiObject("Backgrounds", screenRt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(backgrounds);
    const Color tints[] = {{0.16f, 0.2f, 0.14f, 1.0f}, {0.2f, 0.14f, 0.12f, 1.0f}, {0.12f, 0.15f, 0.22f, 1.0f}};
    int n = 0;
    for (const Color& tint : tints) {
        RectTransform* picture = UiObject("Background" + std::to_string(n++), backgrounds, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Stretch(picture);
        auto* image = picture->gameObject()->AddComponent<Image>();
        image->color = tint;
        // The pictures leave the pointer to the full-screen Image behind them, which does the
        // blocking.
        image->raycastTarget = false;
        // The backgrounds start hidden under one parent, and the component gets only that parent,
        // so a new tint in the list needs no other change here.
        picture->gameObject()->SetActive(false);
    }

    Slider* bar = CreateBar(screenRt, {0.5f, 0.0f}, {0.0f, 90.0f}, {900.0f, 16.0f}, {0.95f, 0.62f, 0.18f, 1.0f});
    bar->gameObject()->SetActive(false);
    RectTransform* loadingRt = UiObject("LoadingText", screenRt, {0.5f, 0.0f}, {0.0f, 130.0f}, {900.0f, 40.0f});
    Text* loading = Label(loadingRt, "Loading...", 28, TextAnchor::MiddleCenter);
    loadingRt->gameObject()->SetActive(false);
    RectTransform* hintRt = UiObject("HintText", screenRt, {0.5f, 0.5f}, {0.0f, 40.0f}, {1000.0f, 200.0f});
    Text* hint = Label(hintRt, "", 26, TextAnchor::MiddleCenter);
    Button* done = CreateButton("DoneLoadingButton", screenRt, {0.5f, 0.0f}, {0.0f, 200.0f}, {360.0f, 60.0f},
                                "Continue");
    // Hidden until needed, so the player cannot continue before loading is done.
    done->gameObject()->SetActive(false);

    screen->loadingScreenBg = backgrounds;
    screen->progBar = bar;
    screen->loadingText = loading;
    screen->hintText = hint;
    screen->doneLoadingButton = done;
    return root;
}

// Has no canvas of its own, so a copy must be placed under one to be drawn. The fixed size is
// centred on its parent through the anchors.
GameObject* BuildRespawnWindow()
{
    GameObject* root = GameObject::Create("RespawnWindow");
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({520.0f, 240.0f});
    root->AddComponent<Image>()->color = {0.08f, 0.02f, 0.02f, 0.9f};
    RectTransform* title = UiObject("Title", rt, {0.5f, 1.0f}, {0.0f, -50.0f}, {500.0f, 60.0f});
    Label(title, "You died", 40, TextAnchor::MiddleCenter);
    Button* button = CreateButton("RespawnButton", rt, {0.5f, 0.0f}, {0.0f, 60.0f}, {300.0f, 60.0f}, "Respawn");
    // Must sit on the same object as RespawnWindowButton, which looks for it there when pressed;
    // without it the press would only close the window.
    button->gameObject()->AddComponent<SceneLoaderCaller>();
    button->gameObject()->AddComponent<RespawnWindowButton>();
    return root;
}

// Needs nothing from an earlier scene: it makes the manager object, the UI system and a camera
// with a plain black background itself.
void BuildSplash()
{
    EnsureGameManager();
    UISystem::Install();
    GameObject* cam = GameObject::Create("Splash Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    GameObject* canvas = CreateCanvas("SplashCanvas", 0);
    RectTransform* picture = UiObject("SplashPicture", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {620.0f, 220.0f});
    // The same colour as startColor below, with alpha 0, so the picture is invisible before the
    // fade begins. The start and target colours differ only in alpha.
    picture->gameObject()->AddComponent<Image>()->color = {0.85f, 0.3f, 0.15f, 0.0f};
    RectTransform* title = UiObject("Title", picture, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(title);
    Label(title, "Quorvale", 72, TextAnchor::MiddleCenter)->fontStyle = FontStyle::Bold;
    auto* splash = picture->gameObject()->AddComponent<SplashScreenManager>();
    splash->startColor = {0.85f, 0.3f, 0.15f, 0.0f};
    splash->targetColor = {0.85f, 0.3f, 0.15f, 1.0f};
    splash->duration = 2.0f;
}

// The manager object comes first because the backup camera is handed to it, and the databases come
// before the canvas and the spawner, so those find them in place. The ground is not built here; it
// belongs to the map scene loaded alongside.
void BuildGameScene()
{
    EnsureGameManager();
    UISystem::Install();
    SkyAndFog();

    GameObject* backup = GameObject::Create("BackupCamera");
    backup->AddComponent<Camera>();
    backup->transform()->SetPosition({100.0f, 30.0f, 60.0f});
    // Looks at the centre of the test ground's top from 17.5 units above it and 40 units to the
    // side.
    backup->transform()->LookAt(Vector3(100.0f, 12.5f, 100.0f));
    // Switched off so it does not draw beside the player's camera; the gameplay manager keeps the
    // reference for later use.
    backup->SetActive(false);
    if (GameplayManager* game = GameplayManager::Instance.Get()) game->BackupCamera = backup;

    AddGameDatabases(GameObject::Create("Databases"));
    AddPlayerStats();

    GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    RenderSettings::sun = light;
    // Placed on the sun's own object, next to the Light it shares it with.
    sun->AddComponent<DayTimeManager>();
    AddWorldServices(sun);
    GameObject::Create("Settings")->AddComponent<SettingsManager>()->SetAsStartupInstance();
    GameObject::Create("LootDropManager")->AddComponent<LootDropManager>();
    AddStatusDatabase(GameObject::Create("CharStatusDatabase"));

    // The game canvas brings its own event system, the canvas hub, the tooltips and the
    // layout manager; the loading screen draws above it on a canvas of its own.
    if (const GameObject* hud = Resources::Load<GameObject>(HudPaths::GameCanvas)) {
        GameObject* canvas = Instantiate(hud);
        AddTouchControlsToGameCanvas(canvas);
        // Goes on the instantiated canvas, so without a canvas template the scene has neither
        // touch controls nor status display but still builds.
        AddStatusDisplay(canvas->transform());
    }
    GameObject::Create("PlayerSpawner")->AddComponent<PlayerSpawner>();
    AddAiGameSceneParts();
}

// Map 0: a flat test ground above the water, away from the origin.
void BuildTestGround()
{
    // The pivot lies on the top surface at y = 12.5. The collider is one unit thick and lowered by
    // half, so it fills 11.5 to 12.5, and 25 units of width give 87.5 to 112.5 on x and z.
    GameObject* ground = GameObject::Create("Terrain");
    ground->tag = "Terrain";
    ground->layer = 10;
    ground->transform()->SetPosition({100.0f, 12.5f, 100.0f});
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({25.0f, 1.0f, 25.0f});
    box->SetCenter({0.0f, -0.5f, 0.0f});
    GameObject* surface = Primitives::CreatePrimitive(PrimitiveType::Cube, "Surface");
    // The visible cube is a child with the collider's size and offset, so the ground object keeps
    // a scale of 1 and picture and collider stay aligned.
    surface->transform()->SetParent(ground->transform(), false);
    surface->transform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
    surface->transform()->SetLocalScale({25.0f, 1.0f, 25.0f});
    surface->GetComponent<Renderer>()->SetSharedMaterial(GroundMaterial());

    auto post = Lit({0.45f, 0.40f, 0.36f, 1.0f});
    for (int i = 0; i < 4; ++i) {
        GameObject* p = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Post");
        // Posts stand at x = 92, 97, 102 and 107. A cylinder is two units high, so a scale of 1.5
        // gives 3 units, and a centre at 14 puts the foot at 12.5, on the ground.
        p->transform()->SetPosition({92.0f + static_cast<float>(i) * 5.0f, 14.0f, 110.0f});
        p->transform()->SetLocalScale({0.5f, 1.5f, 0.5f});
        p->GetComponent<Renderer>()->SetSharedMaterial(post);
    }

    // A wall 1 m behind the pivot of a player standing at the third respawn point facing north,
    // and a roof a few steps away: both on a layer the camera's blocking ray meets.
    auto stone = Lit({0.55f, 0.53f, 0.50f, 1.0f});
    // The collider gets the size directly and the drawn cube gets it as scale on a child, so the
    // parent stays unscaled.
    auto block = [&stone](const char* name, const Vector3& at, const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        go->layer = 0;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        GameObject* shape = Primitives::CreatePrimitive(PrimitiveType::Cube, "Shape");
        shape->transform()->SetParent(go->transform(), false);
        shape->transform()->SetLocalScale(size);
        shape->GetComponent<Renderer>()->SetSharedMaterial(stone);
    };
    // Its near face is at 94.8 + 0.2 = 95, which is the stated 1 m from the respawn point at z =
    // 96. It reaches from the ground at 12.5 up to 15.5.
    block("Wall", {104.0f, 14.0f, 94.8f}, {6.0f, 3.0f, 0.4f});
    // The underside is at 15.45, so there are 2.95 units of headroom above the ground.
    block("Roof", {95.0f, 15.6f, 95.0f}, {4.0f, 0.3f, 4.0f});

    GameObject* lamp = GameObject::Create("Fill Light");
    auto* light = lamp->AddComponent<Light>();
    light->intensity = 0.4f;
    // Heading 150 is exactly opposite the sun's -30, so this weak light reaches the sides the sun
    // leaves dark.
    lamp->transform()->SetEulerAngles({60.0f, 150.0f, 0.0f});

    GameObject* spawner = GameObject::Create("RespawnPoints");
    // One unit above the ground's top at 12.5, so a player does not start inside the slab.
    const Vector3 points[] = {{100.0f, 13.5f, 100.0f}, {96.0f, 13.5f, 104.0f}, {104.0f, 13.5f, 96.0f}};
    int n = 0;
    for (const Vector3& point : points) {
        GameObject* marker = GameObject::Create("RespawnPoint" + std::to_string(n++));
        marker->transform()->SetParent(spawner->transform(), false);
        marker->transform()->SetPosition(point);
    }
    // Added after the markers, so they are already children of the object when the spawner
    // arrives.
    spawner->AddComponent<PlayerSpawner>();
    AddTestGroundProps();
    AddAiTestGround();
    AddPlayerLifeProps();
    // Must equal the ground's top set above, as the props compute their heights from it.
    AddCarsAndCraftingProps(12.5f);
    AddTestGroundWorld();
    AddBuildingNavigation();
}

} // namespace

// Can be called from any entry point: if a gameplay manager exists, it returns at once and nothing
// is created twice. The prefabs are loaded by path, so the templates must be registered before the
// first call.
void EnsureGameManager()
{
    if (GameplayManager::Instance) return;
    GameObject* manager = GameObject::Create("GameManager");
    // Keeps the object through scene changes, which the Instance check above relies on.
    DontDestroyOnLoad(manager);
    ConfigureAdManager(manager->AddComponent<AdManager>());
    manager->AddComponent<SceneLoader>()->LoadingScreenPrefab = Resources::Load<GameObject>(LoadingScreenTemplatePath);
    manager->AddComponent<GameplayManager>()->PlayerPrefab = Resources::Load<GameObject>(PlayerTemplatePath);
    AddSceneTransition(manager);
}

// Writes the same preferences a player's choice of character and world would leave, then makes
// sure a world record exists to load. The map number goes both to the preferences and to the live
// manager, so the two agree.
void PrepareStandInWorld()
{
    PlayerPrefs::SetString("CharacterNameToLoad", StandInCharacterName);
    PlayerPrefs::SetString("CharOccupationToLoad", StandInOccupation);
    PlayerPrefs::SetInt("CharacterIndexToLoad", 0);
    PlayerPrefs::SetString("WorldNameToLoad", StandInCharacterName);
    PlayerPrefs::SetInt("WorldMapToLoad", 0);
    if (GameplayManager* game = GameplayManager::Instance.Get()) game->WorldMapLoaded = 0;

    // As world creation does: a hub of its own names the world, one saver writes the main file.
    GameObject* holder = GameObject::Create("WorldCreation");
    auto* hub = holder->AddComponent<GameSavingManager>();
    auto* saver = holder->GetComponent<WorldDataSaver>();
    // The saver is added only if the object does not have one already, so there is a single
    // writer.
    if (saver == nullptr) saver = holder->AddComponent<WorldDataSaver>();
    hub->SetManagerReferences(nullptr, nullptr, "", StandInCharacterName);
    saver->InitializeSaver(hub);
    saver->SetNamesLoaded("", StandInCharacterName);
    // An existing record is kept, so progress in this world survives later starts; the defaults
    // are written only the first time.
    if (!saver->IsDataExisting()) {
        WorldDataWrapper record;
        record.WorldName = StandInCharacterName;
        // Built, not assigned from a literal: optimised GCC 12 warns falsely (-Wrestrict) on that.
        record.WorldPlace = std::string(1, '0');
        record.TotalDays = 0;
        record.Difficulty = 0;
        record.CurrentTime = 45.0f;
        saver->SaveData(record);
    }
    // The object was needed only for writing the record; the game scene creates its own saving
    // manager.
    Destroy(holder);
}

// Scenes other than the game scene are loaded directly. The game scene goes through SceneLoader,
// because it needs a map scene with it.
void LoadStartScene(int buildIndex)
{
    constexpr int game = Global::Constants::Common::GameWorldsSceneIndex;
    if (buildIndex != game) {
        SceneManager::LoadSceneImmediate(buildIndex);
        return;
    }
    EnsureGameManager();
    if (!PlayerPrefs::HasKey("WorldNameToLoad")) PrepareStandInWorld();
    int map = PlayerPrefs::GetInt("WorldMapToLoad", 0);
    // A stored number outside the map list, such as one from a longer list, falls back to map 0
    // instead of asking for a scene that is not registered.
    if (map < 0 || map >= MapList::Count()) map = 0;
    // Map scenes follow the game scene: map 0 is game + 1, map 2 is game + 3. This has to agree
    // with MapList::SceneOf, which is used to register them.
    SceneLoader::Instance->LoadScene(game, {game + 1 + map});
}

// Scenes are registered as functions that run when the scene is loaded, so nothing is built yet.
// Call it once before LoadStartScene.
void RegisterGameContent()
{
    RegisterPlayerLayers();
    Resources::RegisterTemplate(LoadingScreenTemplatePath, [] { return BuildLoadingScreen(); });
    Resources::RegisterTemplate(RespawnWindowTemplatePath, [] { return BuildRespawnWindow(); });
    RegisterHealthContent();
    RegisterWorldContent();
    RegisterPlayerContent();
    RegisterControlsContent();
    SceneManager::RegisterScene(0, "Splash", [] { BuildSplash(); });
    RegisterMenuContent();
    SceneManager::RegisterScene(1, "MainMenu", [] { BuildMainMenu(); });
    SceneManager::RegisterScene(Global::Constants::Common::GameWorldsSceneIndex, "Game", [] { BuildGameScene(); });
    // Until the maps of their own stand, every map of the list is the test ground.
    for (int map = 0; map < MapList::Count(); ++map)
        SceneManager::RegisterScene(MapList::SceneOf(map), "Map" + std::to_string(map), [] { BuildTestGround(); });
}

} // namespace Content
