/*
 * Plays a list of scripted stages against the running game, as a player would, through injected
 * mouse and keyboard input. RunJourney parses the stage file and hands it to a Driver, which sets
 * up the engine on a hand-stepped clock and plays the stages of one run in turn. In each frame Act
 * queues input lines for the stage's verb, Step feeds the due ones and advances the game, Observe
 * notes what has to be remembered, and Met tests the stage's condition. The helpers before the
 * class turn names from the stage file into live objects and points to aim at. Per-stage state is
 * reset in Play, while a few members deliberately carry over from one stage to the next.
 */
#include "support/JourneyDriver.h"

#include "support/JourneyState.h"

#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/interaction/PlayerInteract.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "game/sleeping/PlayerAction.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SceneLoader.h"
#include "menus/pause/PauseButtonsCaller.h"
#include "save/GameSavingManager.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/time/DayTimeManager.h"
#include "world/vehicles/CarControlListener.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/ItemSpawner.h"
#include "world/spawn/AnimalSpawner.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "combat/health/IHealth.h"
#include "combat/health/AIHealth.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/BuildingDescription.h"
#include "world/building/Interactable_OpenClose.h"
#include "combat/equipment/PlayerEquipment.h"
#include "ui/storage/InventoryManager.h"
#include "world/crafting/CraftItemDesc.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <memory>
#include <set>

namespace JourneySupport {

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Game time moves by this fixed step however long a frame really takes, so frame counts below
// convert directly: 60 frames are one second of game time, and a gap of 180 frames is three.
constexpr float kFrame = 1.0f / 60.0f;

// The result has at least one element, even for an empty path, which is why Matches may call
// back() unchecked. "Panel/QuitButton" gives {"Panel", "QuitButton"}, and a trailing slash gives
// an empty last name.
std::vector<std::string> Segments(std::string_view path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        out.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// "LootPoint*" names every object whose name begins so.
bool NameIs(const GameObject* go, std::string_view name)
{
    // A lone "*" leaves an empty prefix and so matches any name. The prefix test also covers
    // clones, since their suffix comes at the end.
    if (!name.empty() && name.back() == '*') return go->name.starts_with(name.substr(0, name.size() - 1));
    // Both the plain name and the name with the suffix of an instantiated copy count, so a stage
    // file needn't know whether an object was placed in the scene or spawned.
    return go->name == name || go->name == std::string(name) + "(Clone)";
}

// "Panel/QuitButton" names an object and the parents right above it.
bool Matches(GameObject* go, const std::vector<std::string>& segments)
{
    if (!NameIs(go, segments.back())) return false;
    Transform* at = go->transform()->parent();
    // Walks from the last name back to the first while climbing one parent per name, so no level
    // may be left out. For "A/B/C" the object is C, its parent must be B and its grandparent A; a
    // single name skips the loop.
    for (std::size_t i = segments.size() - 1; i-- > 0;) {
        if (at == nullptr || !NameIs(at->gameObject(), segments[i])) return false;
        at = at->parent();
    }
    return true;
}

// Templates, inactive objects and those already marked for destruction are left out, so "shown"
// and "gone" conditions speak of what is live in the scene. The order is that of
// Runtime::AllObjects, which FindButton depends on.
std::vector<GameObject*> FindAll(std::string_view path)
{
    const auto segments = Segments(path);
    std::vector<GameObject*> found;
    for (GameObject* go : Runtime::AllObjects())
        if (!go->IsTemplate() && go->activeInHierarchy() && !go->IsMarkedForDestroy() && Matches(go, segments))
            found.push_back(go);
    return found;
}

// The one drawn last, so on top of the others.
GameObject* FindButton(std::string_view path)
{
    GameObject* best = nullptr;
    for (GameObject* go : FindAll(path)) {
        // World objects may share a button's name. The check also guarantees the RectTransform
        // that Centre casts to without asking.
        if (dynamic_cast<RectTransform*>(go->transform()) == nullptr) continue;
        // Buttons, and the on-screen controls that take presses through an event trigger.
        const auto* control = go->GetComponent<Selectable>();
        // A greyed-out Selectable doesn't count, so callers wait until it can be pressed; one that
        // also has an EventTrigger counts regardless. Later matches overwrite earlier ones, which
        // makes the last in the list win.
        if ((control != nullptr && control->interactable()) || go->GetComponent<EventTrigger>() != nullptr) best = go;
    }
    return best;
}

// Answers the origin while there is no player. Callers for which that matters test
// PlayerSetup::Instance first.
Vector3 PlayerPosition()
{
    PlayerSetup* p = PlayerSetup::Instance.Get();
    return p != nullptr ? p->transform()->position() : Vector3{};
}

// Declared ahead because Candidates, defined before it, hands the word "animal" on to it.
std::vector<GameObject*> LiveAnimals();

// "loot" names any item lying in the world, "car" any car: their objects' names vary.
std::vector<GameObject*> Candidates(std::string_view path)
{
    if (path == "animal") return LiveAnimals();
    // The special words replace the search by name, so an object really called "loot" or "car"
    // can't be picked out by that bare name.
    if (path != "loot" && path != "car") return FindAll(path);
    std::vector<GameObject*> found;
    for (GameObject* go : Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy() || go->IsMarkedForDestroy()) continue;
        if (path == "loot") {
            // An item component with no description set is not counted as loot.
            const auto* item = go->GetComponent<ItemsDescription>();
            if (item != nullptr && item->ItemDescription) found.push_back(go);
        } else if (go->GetComponent<CarControlListener>() != nullptr) {
            found.push_back(go);
        }
    }
    return found;
}

// "animal" names any living animal: they come from the map's animal points under many names.
std::vector<GameObject*> LiveAnimals()
{
    std::vector<GameObject*> found;
    for (GameObject* go : Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy() || go->IsMarkedForDestroy()) continue;
        const auto* health = go->GetComponent<AIHealth>();
        // Either sign of death is enough to exclude the animal: the flag, or health down to zero.
        if (health != nullptr && health->healthType == Global::Types::HealthType::HealthTypes::Animal && !health->isDead &&
            health->CurrentHealth() > 0)
            found.push_back(go);
    }
    return found;
}

// Distance is measured in three dimensions from the player, so height counts too. Equal distances
// keep the first one found, and null means that no candidate is in the world yet; the callers then
// try again on a later frame.
GameObject* FindNearest(std::string_view path)
{
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vector3 from = PlayerPosition();
    for (GameObject* go : Candidates(path)) {
        if (dynamic_cast<RectTransform*>(go->transform()) != nullptr) continue;
        const float d = Vector3::Distance(go->transform()->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = go;
        }
    }
    return best;
}

// The object must have a RectTransform, as the cast is unchecked. Corners 0 and 2 lie diagonally
// opposite, so their mean is the middle: (100, 50) and (300, 110) give (200, 80).
Vector2 Centre(GameObject* go)
{
    Vector3 c[4];
    static_cast<RectTransform*>(go->transform())->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// Script positions are the window's pixels; a game drawn smaller than its window has its
// buttons on the drawing's pixels.
Vector2 WindowPoint(const Vector2& p)
{
    // With a 640x360 drawing in a 1280x720 window the point (100, 50) becomes (200, 100). Without
    // scaling both sizes agree and the point passes unchanged.
    if (!Screen::IsScaled()) return p;
    return {p.x * static_cast<float>(Screen::windowWidth()) / static_cast<float>(Screen::width()),
            p.y * static_cast<float>(Screen::windowHeight()) / static_cast<float>(Screen::height())};
}

// An object's own position can lie at its foot or edge, where a look would miss it, so the middle
// of its collider's bounds is preferred when it has one.
Vector3 AimPoint(GameObject* go)
{
    if (const auto* collider = go->GetComponentInChildren<Collider>()) return collider->bounds().center;
    return go->transform()->position();
}

// A missing loader counts as no loading screen, so the conditions built on this don't wait for one
// that was never created.
bool LoadingScreenUp()
{
    const SceneLoader* loader = SceneLoader::Instance.Get();
    return loader != nullptr && loader->CurrentScreen() != nullptr;
}

// The whole text must be equal, not just a part of it, and the Text component must be enabled on
// an active object.
bool TextShown(std::string_view text)
{
    for (GameObject* go : Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy()) continue;
        if (const auto* t = go->GetComponent<Text>(); t != nullptr && t->enabled() && t->text == text) return true;
    }
    return false;
}

// Degrees about the vertical axis: 0 along +z and 90 along +x.
float Yaw(const Vector3& f) { return std::atan2(f.x, f.z) * Mathf::Rad2Deg; }
// Looking up is negative: the direction (0, 1, 1) gives -45. The clamp keeps a rounding error just
// over 1 from making asin return NaN, and a vector too short to have a direction answers 0.
float Pitch(const Vector3& f)
{
    const float m = f.magnitude();
    return m > 1e-5f ? -std::asin(std::clamp(f.y / m, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
}

// The view's position and direction are read from the interaction component, since that is what
// decides which object a press of E reaches. Null without a player or without that component.
Transform* AimTransform()
{
    PlayerSetup* p = PlayerSetup::Instance.Get();
    if (p == nullptr) return nullptr;
    if (PlayerInteract* interact = p->CharacterInteract.Get()) return interact->transform();
    return nullptr;
}

// The object being looked at may be a child part of the wanted one or a parent of it, so both
// chains of parents are climbed. A door named by its frame is thus still recognised when the look
// rests on its leaf.
bool TargetIs(GameObject* wanted)
{
    PlayerSetup* p = PlayerSetup::Instance.Get();
    PlayerInteract* interact = p != nullptr ? p->CharacterInteract.Get() : nullptr;
    Transform* target = interact != nullptr ? interact->_targetTrfm.Get() : nullptr;
    if (target == nullptr || wanted == nullptr) return false;
    for (Transform* t = target; t != nullptr; t = t->parent())
        if (t == wanted->transform()) return true;
    for (Transform* t = wanted->transform(); t != nullptr; t = t->parent())
        if (t == target) return true;
    return false;
}

PlayerDrive* Drive()
{
    PlayerSetup* p = PlayerSetup::Instance.Get();
    return p != nullptr ? p->CharacterDrive.Get() : nullptr;
}

// A missing folder answers the earliest possible time, which no stage start precedes, so a "saved"
// condition stays unmet. An error during the walk ends it with the newest time found so far.
fs::file_time_type NewestSave(const fs::path& folder)
{
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return newest;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        newest = std::max(newest, it->last_write_time(ec));
    }
    return newest;
}

// Looks at one pixel in seven (a stride of 28 bytes), ignores alpha and stops at 16 colours, which
// keeps it cheap on large pictures. Picture only needs to tell one colour from several; an empty
// buffer gives 0.
int DistinctColours(const std::vector<std::uint8_t>& rgba)
{
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size() && seen.size() < 16; i += 4 * 7)
        seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

// One Driver serves one call of Run. Input is never sent directly but put in m_Queue, and the
// action methods are called again each frame, so they must cope with being repeated until their
// stage ends.
class Driver {
public:
    explicit Driver(const DriverOptions& options) : m_Options(options) {}

    // Answers 0 when the played stages passed, 1 when one failed and 2 when the game could not be
    // started. A failed stage ends the loop, since later ones build on its outcome, but End still
    // runs.
    int Run(const std::vector<Stage>& stages)
    {
        if (!Start()) return 2;
        for (int i = 0; i < m_Options.leadFrames; ++i) Step();
        int number = 0;
        int result = 0;
        for (const Stage& stage : stages) {
            // Counted before the filters, so stages of other runs and waiting ones use up numbers
            // too. A number in a report or picture name thus stays the stage's place in the file.
            ++number;
            if (stage.run != m_Options.run) continue;
            if (stage.waiting()) {
                std::printf("journey: stage %02d %s skipped: waits for %s\n", number, stage.name.c_str(), stage.waits.c_str());
                continue;
            }
            if (!Play(stage, number)) {
                result = 1;
                break;
            }
            // Once the game has asked to quit there is nothing left to play; the remaining stages
            // are passed over without changing the result.
            if (Application::QuitRequested()) break;
        }
        End();
        return result;
    }

private:
    bool Start()
    {
        std::error_code ec;
        // Only a fresh run empties the folder. A run that continues from an earlier one must keep
        // it, or the saves it is meant to load would be gone.
        if (m_Options.fresh) fs::remove_all(m_Options.dataFolder, ec);
        fs::create_directories(m_Options.dataFolder, ec);
        // Set before the preferences are reset and loaded, so that nothing is read while another
        // data folder is still in force.
        FileSystem::SetDataFolder(m_Options.dataFolder);
        Global::RegisterEngineSettings();
        PlayerPrefs::ResetForTesting();
        PlayerPrefs::Load();
        // Seeded before any content is registered or loaded, so the start scene's random draws
        // begin from the same state for the same seed.
        Random::InitState(m_Options.seed);
        // A request left from before would make Play and Run stop after the first frame.
        Application::ClearQuitRequest();
        if (!m_Options.pictureFolder.empty()) {
            fs::create_directories(m_Options.pictureFolder, ec);
            // A window exists only when pictures are wanted; without one the screen size is set by
            // hand further down, so UI layout has the same dimensions either way.
            m_Window = std::make_unique<Window>();
            Window::Settings settings;
            settings.width = m_Options.width;
            settings.height = m_Options.height;
            // The size given here is also given to Input, and scripted positions are pixels of it,
            // so it must not change during the run.
            settings.resizable = false;
            std::string why;
            if (!m_Window->Open(settings, why)) {
                std::fprintf(stderr, "journey: no window for the pictures: %s\n", why.c_str());
                return false;
            }
            // Drawing is needed only for the frame Picture asks for. End turns this back off, as
            // it is a global setting.
            RenderSystem::SetDrawRequestedFramesOnly(true);
        } else {
            Screen::Reset(m_Options.width, m_Options.height);
        }
        Input::Reset();
        Input::SetScreenSize(m_Options.width, m_Options.height);
        m_Clock = std::make_shared<ManualClock>();
        Time::SetClock(m_Clock);
        EventSystem::SetPointerSource(std::make_shared<InputPointerSource>());
        Input::Install();
        RenderSystem::Install();
        UISystem::Install();
        Content::RegisterAll();
        // Comes last, as the scene's objects may use the clock, input, UI and content registered
        // above from their first frame.
        Content::LoadStartScene(0);
        return true;
    }

    // The order follows a normal exit: scripted input stops, the game hears that it is quitting,
    // and the preferences are saved after that so changes made in answer are included. The window
    // closes only after the runtime is shut down, while the last steps undo the global input
    // state.
    void End()
    {
        ScriptedInput::Stop();
        Runtime::SendApplicationQuit();
        PlayerPrefs::Save();
        Runtime::Shutdown();
        RenderSystem::SetDrawRequestedFramesOnly(false);
        if (m_Window) m_Window->Close();
        EventSystem::SetPointerSource(nullptr);
        Input::Reset();
    }

    // ---- frames ----

    void Queue(std::size_t framesAhead, std::string line)
    {
        while (m_Queue.size() <= framesAhead) m_Queue.emplace_back();
        // Slot 0 is played by the next Step, slot 1 by the one after it, and so on. Missing slots
        // are filled with empty ones, and several lines in a slot keep the order in which they
        // were queued.
        m_Queue[framesAhead].push_back(std::move(line));
    }
    void Now(std::string line) { Queue(0, std::move(line)); }

    // The input is loaded before the clock and the runtime move on, so the frame about to run sees
    // it. This is the only place where m_Frame grows, which keeps it in line with the clock.
    void Step()
    {
        std::string text;
        if (!m_Queue.empty()) {
            for (const std::string& line : m_Queue.front()) text += "0 " + line + "\n";
            // Dropped even when it was empty: an empty slot stands for a frame of waiting between
            // two inputs.
            m_Queue.pop_front();
        }
        if (!text.empty()) ScriptedInput::LoadText(text, "journey");
        m_Clock->Advance(kFrame);
        Runtime::Step(kFrame);
        ++m_Frame;
    }

    // Move, press and release fall on three successive frames, so the UI sees the pointer over the
    // control before it goes down. Callers record m_LastClick and leave a gap, or two clicks would
    // mix in the queue.
    void ClickAt(const Vector2& at)
    {
        const Vector2 w = WindowPoint(at);
        Queue(0, fmt::format("mouse move {:.1f} {:.1f}", w.x, w.y));
        Queue(1, "mouse down 0");
        Queue(2, "mouse up 0");
    }

    // Sends a line only when the key's state changes, so Steer can state the wanted keys each
    // frame without flooding the script.
    void Hold(std::string_view key, bool down)
    {
        auto& held = m_Held;
        const std::string k(key);
        if (down == held.contains(k)) return;
        Now(std::string(down ? "key down " : "key up ") + k);
        if (down) held.insert(k);
        else held.erase(k);
    }
    void ReleaseAll()
    {
        // Works on a copy, because Hold erases from m_Held and would invalidate the iterator of
        // the loop.
        for (const std::string& k : std::vector<std::string>(m_Held.begin(), m_Held.end())) Hold(k, false);
        if (m_MouseHeld) {
            Now("mouse up 0");
            m_MouseHeld = false;
        }
        // A press still held for a stage that is over would go on acting in the next one (a
        // second drink from the same stack): let go now.
        bool pressing = false;
        // Slot 0 goes out with the next frame anyway and is left alone. If PressAttack(150) was
        // queued and the stage ended 100 frames later, the release sits in slot 50; it is removed
        // there and one release is sent at once instead. Key lines stay queued, so a key pressed
        // for a moment still comes up.
        for (std::size_t i = 1; i < m_Queue.size(); ++i)
            if (std::erase_if(m_Queue[i], [](const std::string& l) { return l == "mouse down 0" || l == "mouse up 0"; }) > 0)
                pressing = true;
        if (pressing) Now("mouse up 0");
    }

    // ---- stages ----

    bool Play(const Stage& stage, int number)
    {
        m_Stage = &stage;
        m_StageStart = m_Frame;
        // Taken from the file system's real clock, not the game's, because "saved" compares it
        // with the write times of files.
        m_StageTime = fs::file_time_type::clock::now();
        m_Target = {};
        // Far enough in the past that no waiting gap holds back the stage's first press, even at
        // frame 0.
        m_LastClick = -1000;
        m_Acted = false;
        // A first guess of 0.3 degrees per pixel; Steer corrects it from what the view does. The
        // last motion is cleared with it, so a motion of the previous stage is not taken for this
        // one's.
        m_Gain = {0.3f, 0.3f};
        m_LastDelta = {};
        m_SawSleeping = false;
        m_HadTarget = false;
        m_EquipPicked = false;
        m_EquipPressed = false;
        m_Door = {};
        m_BuildAimSet = false;
        m_Way.clear();
        m_WayFrame = -1000;
        m_ThroughPhase = 0;
        m_CraftPicked = false;
        // Taken before the first action, so "used" means fewer than when the stage began.
        m_CountAtStart = stage.until[0] == "used" ? InventoryCount(stage.until[1]) : 0;
        m_Failure.clear();
        // The timeout is game time: 10 seconds allow about 600 frames, however slowly the machine
        // runs them.
        const int limit = static_cast<int>(std::ceil(stage.timeout / kFrame));
        bool met = false;
        while (m_Frame - m_StageStart < limit) {
            Act(stage);
            // Act can find that the stage is hopeless, for example a drive without a car; no
            // further frame is spent on it.
            if (!m_Failure.empty()) break;
            Step();
            Observe();
            // The condition alone is not enough. Something already true at the start, such as a
            // screen still shown from before, must not pass the stage before its action was made.
            if (Met(stage.until) && m_Acted) {
                met = true;
                break;
            }
            // A quit that comes before the condition holds leaves met false, so the stage counts
            // as failed. A stage waiting for "quit" has passed just above.
            if (Application::QuitRequested()) break;
        }
        // Only queues the releases; they take effect in the next Step, which is the picture's
        // frame or the next stage's first.
        ReleaseAll();
        const float seconds = static_cast<float>(m_Frame - m_StageStart) * kFrame;
        if (!met && m_Failure.empty()) {
            std::string until;
            for (const auto& w : stage.until) until += (until.empty() ? "" : " ") + w;
            m_Failure = fmt::format("timed out after {:.1f} s waiting for '{}'", seconds, until) + Whereabouts();
            if (stage.action[0] == "click" || stage.action[0] == "drive" || stage.action[0] == "type")
                m_Failure += ControlsShown() + fmt::format("; driven {:.1f} m", m_Odometer);
            // Open screens, empty hands and a hand that can't attack are the usual things that
            // keep a use from happening, so they are reported with it.
            if (stage.action[0] == "use") {
                m_Failure += WhatTheClickMeets({320.0f, 500.0f});
                if (const CanvasUIManager* hub = CanvasUIManager::Instance.Get())
                    m_Failure += fmt::format("; {} screen(s) open", hub->screensOpen.size());
                PlayerSetup* p = PlayerSetup::Instance.Get();
                if (const PlayerEquipment* hands = p != nullptr ? p->CharacterEquipment.Get() : nullptr)
                    m_Failure += fmt::format("; holding {}, can attack {}", hands->equippedItem ? hands->equippedItem->itemName : "nothing",
                                             hands->CanAttack);
            }
            if (stage.action[0] == "click" || stage.action[0] == "type")
                if (GameObject* button = FindButton(stage.action[1])) m_Failure += WhatTheClickMeets(Centre(button));
        }
        if (!m_Failure.empty()) {
            std::fprintf(stderr, "journey: stage %02d %s (line %d) failed: %s\n", number, stage.name.c_str(), stage.line,
                         m_Failure.c_str());
            return false;
        }
        std::printf("journey: stage %02d %s passed in %.1f s\n", number, stage.name.c_str(), static_cast<double>(seconds));
        // Output to a pipe is buffered, so without this the progress could appear long after it
        // was made, or be lost if the process died.
        std::fflush(stdout);
        // The picture is part of passing: if it can't be made, the stage fails. After a quit
        // request no further frame is run for one.
        if (m_Window && !Application::QuitRequested()) return Picture(stage, number);
        return true;
    }

    // Where the player and the target were, for a failure report.
    std::string Whereabouts()
    {
        // The rest uses PlayerSetup::Instance without asking again, so it must not be reached
        // without a player.
        if (PlayerSetup::Instance.Get() == nullptr) return {};
        auto point = [](const Vector3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); };
        std::string out = std::string(CanvasUIManager::ControlsPcMode ? "; keyboard and mouse" : "; touch controls") +
                          (m_Acted ? ", acted" : ", not acted") + "; the player stands at " + point(PlayerPosition());
        if (GameObject* target = m_Target.Get()) {
            out += ", the target " + target->name + " at " + point(AimPoint(target));
        } else {
            // No target: what stands around, so the stage file can name it.
            std::set<std::string> near;
            // Only root objects of the world within 20 metres are named, so parts of a building
            // don't swamp the report. The set sorts the names and drops repeats.
            for (GameObject* go : Runtime::AllObjects())
                if (!go->IsTemplate() && go->activeInHierarchy() && go->transform()->parent() == nullptr &&
                    dynamic_cast<RectTransform*>(go->transform()) == nullptr &&
                    Vector3::Distance(go->transform()->position(), PlayerPosition()) < 20.0f)
                    near.insert(go->name);
            out += ", near it:";
            for (const std::string& n : near) out += " " + n;
            // Loot points within reach and what each rolled (none when the player never stood in one).
            for (GameObject* go : Runtime::AllObjects()) {
                const auto* point = go->GetComponent<ItemSpawner>();
                if (point == nullptr || go->IsTemplate() || Vector3::Distance(go->transform()->position(), PlayerPosition()) > 12.0f)
                    continue;
                const GameObject* item = point->itemSpawned.Get();
                out += fmt::format(", {} holding {}", go->name, item != nullptr ? item->name : std::string("nothing"));
            }
        }
        // Animal points within reach and what each holds, and the animals alive around.
        for (GameObject* go : Runtime::AllObjects()) {
            // Tells apart three cases: a point holding its animal, one that has spawned but holds
            // none now, and one the player never set off.
            const auto* spawner = go->GetComponent<AnimalSpawner>();
            if (spawner == nullptr || go->IsTemplate() || Vector3::Distance(go->transform()->position(), PlayerPosition()) > 15.0f)
                continue;
            const GameObject* animal = spawner->spawnedAnimal.Get();
            out += fmt::format(", {} {}", go->name,
                               animal != nullptr ? "holding " + animal->name + " at " + point(animal->transform()->position())
                               : spawner->hasSpawned ? std::string("rolled nothing or lost its animal")
                                                     : std::string("never met"));
        }
        for (GameObject* animal : LiveAnimals())
            if (Vector3::Distance(animal->transform()->position(), PlayerPosition()) < 40.0f)
                out += ", " + animal->name + " alive at " + point(animal->transform()->position());
        if (const PlayerHealth* health = PlayerSetup::Instance->CharacterHealth.Get())
            out += fmt::format("; vitals {}/{}/{} (health/hunger/thirst)", health->CurrentHealth(), health->CurrentHunger(),
                               health->CurrentThirst());
        if (const DayTimeManager* clock = DayTimeManager::Instance.Get(); clock != nullptr && clock->DoneSetup)
            out += clock->IsDayTime ? ", by day" : ", at night";
        if (Transform* aim = AimTransform()) {
            out += fmt::format(", looking from {} at yaw {:.0f} pitch {:.0f}", point(aim->position()), Yaw(aim->forward()),
                               Pitch(aim->forward()));
            PlayerInteract* hand = PlayerSetup::Instance->CharacterInteract.Get();
            if (Transform* t = hand != nullptr ? hand->_targetTrfm.Get() : nullptr) out += " onto " + t->gameObject()->name;
        }
        return out;
    }

    // What a click at the point lands on, topmost first, for a failure report.
    static std::string WhatTheClickMeets(const Vector2& at)
    {
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(at, hits);
        std::string out = fmt::format("; a click at ({:.0f}, {:.0f}) meets:", at.x, at.y);
        // Four names are enough to show what covers a button.
        for (std::size_t i = 0; i < hits.size() && i < 4; ++i)
            if (GameObject* go = hits[i].gameObject.Get()) out += " " + go->name;
        return out;
    }

    // The controls a stage could press, for a failure report.
    static std::string ControlsShown()
    {
        // Greyed-out controls are listed too, unlike in FindButton, so a button that is named here
        // yet was never clicked was probably not interactable.
        std::set<std::string> names;
        for (GameObject* go : Runtime::AllObjects())
            if (!go->IsTemplate() && go->activeInHierarchy() && dynamic_cast<RectTransform*>(go->transform()) != nullptr &&
                (go->GetComponent<Selectable>() != nullptr || go->GetComponent<EventTrigger>() != nullptr))
                names.insert(go->name);
        std::string out = "; controls shown:";
        for (const std::string& n : names) out += " " + n;
        return out;
    }

    bool Picture(const Stage& stage, int number)
    {
        // The request must come before the step that draws. That step is an ordinary game frame:
        // it moves the clock and plays queued input, including the releases of the stage just
        // ended.
        RenderSystem::RequestFrame();
        Step();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        const fs::path file = m_Options.pictureFolder / fmt::format("journey-{:02d}-{}.png", number, stage.name);
        // Read before Present, since the back buffer's contents need not survive it. Either
        // failure, reading or writing, fails the stage.
        if (!m_Window->ReadPixels(rgba, w, h) || !ImageConversion::WritePNG(file.string(), rgba, w, h)) {
            std::fprintf(stderr, "journey: stage %02d %s: the picture %s was not written\n", number, stage.name.c_str(),
                         file.string().c_str());
            return false;
        }
        m_Window->Present();
        // A picture of one colour means that nothing was drawn, which a successful write alone
        // would hide.
        if (DistinctColours(rgba) < 2) {
            std::fprintf(stderr, "journey: stage %02d %s: the picture %s is one flat colour\n", number, stage.name.c_str(),
                         file.string().c_str());
            return false;
        }
        std::printf("journey: picture %s\n", file.string().c_str());
        return true;
    }

    // Called once before each step. A branch sets m_Acted once its action was made; a verb with no
    // branch never does, so its stage runs into the timeout.
    void Act(const Stage& stage)
    {
        const auto& a = stage.action;
        const std::string& verb = a[0];
        const int since = m_Frame - m_StageStart;
        if (verb == "wait") {
            // Nothing is pressed, so the condition alone decides when the stage ends.
            m_Acted = true;
        } else if (verb == "click" || verb == "type") {
            // A click swallowed by a screen still fading in is made again while the button stays.
            GameObject* button = FindButton(a[1]);
            // A button that isn't there yet is simply looked for again next frame. The gap of 180
            // frames gives a click three seconds to take effect before it is repeated.
            if (button != nullptr && m_Frame - m_LastClick >= 180) {
                ClickAt(Centre(button));
                if (verb == "type") {
                    // The click takes slots 0 to 2, so the text comes two frames after the
                    // release, when the field has had time to take the focus. Return then confirms
                    // the entry.
                    Queue(4, "text " + a[2]);
                    Queue(5, "key down Return");
                    Queue(6, "key up Return");
                }
                m_LastClick = m_Frame;
                m_Acted = true;
            }
        } else if (verb == "select") {
            // An item's icon in the open inventory, clicked to pick it for the action buttons.
            GameObject* icon = FindItemIcon(a[1]);
            // Unlike FindButton, this lookup makes no promise about the kind of transform, so it
            // is checked before Centre casts it.
            if (icon != nullptr && dynamic_cast<RectTransform*>(icon->transform()) != nullptr && m_Frame - m_LastClick >= 180) {
                ClickAt(Centre(icon));
                m_LastClick = m_Frame;
                m_Acted = true;
            }
        } else if (verb == "use") {
            // The attack button on open ground (off the head-up display): eats, drinks, swings.
            // Held while the clip plays: its end applies the item.
            if (m_Frame - m_LastClick >= 200) {
                // The release falls 150 frames on, within the 200 that must pass before the next
                // press, so two presses never overlap.
                PressAttack(150);
            }
        } else if (verb == "equip") {
            EquipStep(a[1]);
        } else if (verb == "key") {
            // Sent once per stage; many keys toggle something, and a repeat would undo it.
            if (!m_Acted) {
                Queue(0, "key down " + a[1]);
                Queue(1, "key up " + a[1]);
                m_Acted = true;
            }
        } else if (verb == "timescale") {
            if (!m_Acted) {
                Now("timescale " + a[1]);
                m_Acted = true;
            }
        } else if (verb == "walk" || verb == "interact") {
            Approach(stage, since);
        } else if (verb == "through") {
            Through(stage);
        } else if (verb == "summon") {
            // A zombie of the first day's set, the given distance ahead of the player: the map's
            // own zombie points stand in the town, far from the cabin.
            if (!m_Acted && PlayerSetup::Instance.Get() != nullptr) {
                if (ZombieSpawnDatabase* zombies = ZombieSpawnDatabase::Instance.Get()) {
                    Transform* body = PlayerSetup::Instance->transform();
                    Vector3 ahead = body->forward();
                    // Flattened so the distance is measured along the ground. "summon 5" puts the
                    // zombie five metres ahead and half a metre above the player's own height.
                    ahead.y = 0.0f;
                    const Vector3 at = body->position() + ahead.normalized() * std::stof(a[1]) + Vector3(0.0f, 0.5f, 0.0f);
                    // Kept beyond this stage, so that a later attack stage can name it as
                    // "summoned".
                    m_Summoned = zombies->RandomZombie(ZombieSpawnDatabase::SetDifficulty::Difficulty_1, at);
                    if (!m_Summoned) m_Failure = "the zombie catalogue gave no zombie";
                }
                m_Acted = true;
            }
        } else if (verb == "build") {
            BuildStep(a[1]);
        } else if (verb == "attack") {
            AttackStep(stage);
        } else if (verb == "beside") {
            // To the target's right at the given distance: where a car will appear at a car
            // point, standing on its spot would fling it away.
            if (PlayerSetup::Instance.Get() == nullptr || !EnsurePcMode()) return;
            // Chosen once, so walking closer to another object of that name doesn't change the
            // goal.
            if (!m_Target) m_Target = FindNearest(a[1]);
            if (GameObject* target = m_Target.Get()) {
                Vector3 right = target->transform()->right();
                right.y = 0.0f;
                const Vector3 spot = target->transform()->position() + right.normalized() * std::stof(a[2]);
                if (Steer(spot, true, 0.3f, false) <= 0.3f) m_Acted = true;
            }
        } else if (verb == "drive") {
            DriveStep(std::stof(a[1]), std::stof(a[2]));
        } else if (verb == "record" || verb == "compare") {
            if (!m_Acted) Records(verb == "record");
            m_Acted = true;
        } else if (verb == "craft") {
            CraftStep(a[1]);
        } else if (verb == "over") {
            OverStep(stage);
        }
    }

    // Through the bag's own buttons: open it, pick the item's icon, press Equip (which shuts
    // the bag); each step waits for the screen to answer the last.
    void EquipStep(const std::string& item)
    {
        // Gives the screen half a second to answer the last click or key; the method does nothing
        // in between.
        if (m_Frame - m_LastClick < 30) return;
        const bool open = !FindAll("InventoryScreen").empty();
        if (m_EquipPressed) {
            // Pressed: shut the bag if it stayed open, take its closed entry off the screen stack
            // (so the view turns again), and press again after a while if nothing came of it.
            const CanvasUIManager* hub = CanvasUIManager::Instance.Get();
            // The press should close the bag by itself. Only when it is still open a second later
            // is it shut by key.
            if (open && m_Frame - m_LastClick >= 60) {
                Queue(0, "key down B");
                Queue(1, "key up B");
                m_LastClick = m_Frame;
            } else if (!open && hub != nullptr && !hub->screensOpen.empty()) {
                Queue(0, "key down Escape");
                Queue(1, "key up Escape");
                m_LastClick = m_Frame;
            } else if (!open) {
                // Reached only with the bag shut and no screen left open, so the stage can't pass
                // while a screen still covers the view. After four seconds without the wanted item
                // in hand both flags are cleared and the sequence starts from opening the bag.
                m_Acted = true;
                if (m_Frame - m_LastClick >= 240) m_EquipPressed = m_EquipPicked = false;
            }
            return;
        }
        if (!open) {
            Queue(0, "key down B");
            Queue(1, "key up B");
            m_LastClick = m_Frame;
            // A pick doesn't outlast a closed bag, so it has to be made again after opening.
            m_EquipPicked = false;
            return;
        }
        if (!m_EquipPicked) {
            GameObject* icon = FindItemIcon(item);
            if (icon == nullptr || dynamic_cast<RectTransform*>(icon->transform()) == nullptr) return;
            ClickAt(Centre(icon));
            m_LastClick = m_Frame;
            m_EquipPicked = true;
            return;
        }
        if (PressLitButton("Actions/Equip", m_EquipPicked)) m_EquipPressed = true;
    }

    // Presses the button a pick lights up; when it stays off a while the pick was not taken,
    // and it is made again.
    bool PressLitButton(const char* name, bool& picked)
    {
        // FindButton answers only controls that can be pressed, so finding it means that the pick
        // was taken.
        if (GameObject* button = FindButton(name)) {
            ClickAt(Centre(button));
            m_LastClick = m_Frame;
            return true;
        }
        // Changes the caller's own flag through the reference: after a second and a half without
        // the button, EquipStep or CraftStep goes back to its picking step.
        if (m_Frame - m_LastClick >= 90) picked = false;
        return false;
    }

    // Walking and turning by keys and mouse need this mode. It answers false while the switch is
    // still under way, and callers return and ask again next frame.
    bool EnsurePcMode()
    {
        if (CanvasUIManager::ControlsPcMode) return true;
        if (GameObject* toggle = FindButton("PcMode"); toggle != nullptr && m_Frame - m_LastClick >= 30) {
            ClickAt(Centre(toggle));
            m_LastClick = m_Frame;
        }
        return false;
    }

    // Turns the view by mouse motion towards the point (learning how far a pixel turns) and
    // walks while facing it; answers the distance left on the ground.
    float Steer(const Vector3& point, bool walk, float stopAt, bool aimPitch)
    {
        Transform* aim = AimTransform();
        // The largest distance, so no caller mistakes a missing view for having arrived.
        if (aim == nullptr) return std::numeric_limits<float>::max();
        const Vector3 forward = aim->forward();
        const Vector2 now{Yaw(forward), Pitch(forward)};
        // The response to the last motion sets the gain, kept within sane bounds.
        for (int axis = 0; axis < 2; ++axis) {
            const float sent = axis == 0 ? m_LastDelta.x : m_LastDelta.y;
            // A motion under two pixels turns the view too little to measure a ratio from.
            if (std::fabs(sent) < 2.0f) continue;
            const float turned = Mathf::DeltaAngle(axis == 0 ? m_LastView.x : m_LastView.y, axis == 0 ? now.x : now.y);
            const float g = turned / sent;
            float& gain = axis == 0 ? m_Gain.x : m_Gain.y;
            // The gain is degrees turned per pixel, averaged half and half with the new measure:
            // 40 pixels that turned 10 degrees give 0.25, which moves a gain of 0.3 to 0.275.
            // Responses near zero are not learnt from.
            if (std::isfinite(g) && std::fabs(g) > 0.002f) gain = std::clamp(0.5f * gain + 0.5f * g, -5.0f, 5.0f);
            // A long push that turns nothing holds the view at the end of its travel: the gain's
            // sign is wrong, so the other way.
            else if (std::fabs(sent) >= 50.0f && std::fabs(turned) < 0.05f) gain = -gain;
            // The gain is a divisor below, so it is kept away from zero while its sign is
            // preserved.
            if (std::fabs(gain) < 0.01f) gain = gain < 0.0f ? -0.01f : 0.01f;
        }
        const Vector3 from = aim->position();
        Vector3 to = point - from;
        Vector3 flat = point - PlayerPosition();
        flat.y = 0.0f;
        const float yawError = Mathf::DeltaAngle(now.x, Yaw(to));
        // A walk without aiming holds the view eight degrees below the horizon instead of
        // following the target's height.
        const float pitchError = (aimPitch ? Pitch(to) : 8.0f) - now.y;
        // Covers 40 percent of the error each frame, so the view closes in without swinging past:
        // 30 degrees at a gain of 0.3 give 30 / 0.3 * 0.4 = 40 pixels. The clamp bounds a single
        // motion while the gain is still poorly known.
        Vector2 delta{std::clamp(yawError / m_Gain.x * 0.4f, -250.0f, 250.0f),
                      std::clamp(-pitchError / m_Gain.y * 0.4f, -150.0f, 150.0f)};
        // Within half a degree the view is left at rest, or it would tremble around the target.
        if (std::fabs(yawError) < 0.5f) delta.x = 0.0f;
        if (std::fabs(pitchError) < 0.5f) delta.y = 0.0f;
        // Mouse Y grows upwards while pitch grows downwards: the learnt gain carries the sign.
        delta.y = -delta.y;
        if (delta.x != 0.0f || delta.y != 0.0f) Now(fmt::format("mouse delta {:.2f} {:.2f}", delta.x, delta.y));
        // Stored after the last change to delta, so the next call compares what was really sent
        // with how far the view has turned from here.
        m_LastDelta = delta;
        m_LastView = now;
        const float distance = flat.magnitude();
        if (std::getenv("QUORVALE_JOURNEY_TRACE") != nullptr && m_Frame % 20 == 0) {
            const Camera* cam = Camera::main();
            std::printf("trace: frame %d at (%.1f %.1f) aim yaw %.0f pitch %.0f cam yaw %.0f err %.0f gain %.3f %.3f delta %.1f %.1f W %d\n",
                        m_Frame, static_cast<double>(PlayerPosition().x), static_cast<double>(PlayerPosition().z),
                        static_cast<double>(now.x), static_cast<double>(now.y),
                        static_cast<double>(cam != nullptr ? Yaw(cam->transform()->forward()) : 0.0f),
                        static_cast<double>(yawError), static_cast<double>(m_Gain.x), static_cast<double>(m_Gain.y),
                        static_cast<double>(delta.x), static_cast<double>(delta.y), m_Held.contains("W") ? 1 : 0);
        }
        // The keys push the body along its own axes, whichever way the view turned.
        bool w = false, a = false, sKey = false, d = false;
        if (walk && distance > stopAt) {
            // Not null here: AimTransform above would have answered null without a player.
            PlayerSetup* player = PlayerSetup::Instance.Get();
            // Held up by something in the way: step round it to one side, then the other.
            const Vector3 here = player->transform()->position();
            // Less than 0.3 metres in 45 frames counts as being stuck. The first 45 frames of a
            // stage don't count, as the body may have been standing still before it.
            if (m_Frame % 45 == 0) {
                if (m_Detour == 0 && Vector3::Distance(here, m_LastCheck) < 0.3f && m_Frame - m_StageStart > 45) {
                    m_Detour = 50;
                    // Flipped on each new detour, so a side that is blocked as well is followed by
                    // the other.
                    m_DetourSide = -m_DetourSide;
                }
                m_LastCheck = here;
            }
            Vector3 way = flat.normalized();
            if (m_Detour > 0) {
                --m_Detour;
                const Vector3 side = Vector3::Cross(Vector3::up(), way) * static_cast<float>(m_DetourSide);
                // Mostly sideways and a little backwards, to come free of the obstacle first. The
                // countdown ends it after 50 frames and the straight way is taken up again.
                way = (side * 2.0f - way * 0.5f).normalized();
            }
            const Vector3 local = player->transform()->InverseTransformDirection(way);
            const float heading = std::atan2(local.x, local.z);
            // The limit 0.38 is about the cosine of 67.5 degrees, which splits the circle into
            // eight equal directions: a heading of 0 presses W, 45 presses W and D, and 90 presses
            // D alone.
            w = std::cos(heading) > 0.38f;
            sKey = std::cos(heading) < -0.38f;
            d = std::sin(heading) > 0.38f;
            a = std::sin(heading) < -0.38f;
        }
        // Also run when not walking or when close enough: all four are then false, which lets go
        // of the keys still held.
        Hold("W", w);
        Hold("A", a);
        Hold("S", sKey);
        Hold("D", d);
        // Measured over the ground from the player's body, not from the view, so a target high
        // above or below can still be reached.
        return distance;
    }

    void Approach(const Stage& stage, int since)
    {
        if (PlayerSetup::Instance.Get() == nullptr || !EnsurePcMode()) return;
        GameObject* target = m_Target.Get();
        // A target that was destroyed or switched off is replaced by the nearest one of that name,
        // except in the case below.
        if (target == nullptr || !target->activeInHierarchy()) {
            // What was taken is not replaced by the next item around.
            if (m_HadTarget && stage.until[0] == "taken") return;
            target = FindNearest(stage.action[1]);
            m_Target = target;
        }
        if (target == nullptr) return;
        m_HadTarget = true;
        const bool interact = stage.action[0] == "interact";
        if (interact && stage.until[0] == "opened" && Met(stage.until)) {
            // Already open: a press would shut it.
            m_Acted = true;
            return;
        }
        float stopAt = stage.action.size() > 2 ? std::stof(stage.action[2]) : 1.5f;
        if (interact) {
            PlayerInteract* hand = PlayerSetup::Instance->CharacterInteract.Get();
            // Stops well inside the hand's reach but no nearer than one metre: a reach of 4 stops
            // at 1.5, a reach of 3 at 1.
            stopAt = hand != nullptr ? std::max(1.0f, hand->Reach() - 2.5f) : 1.5f;
        }
        const float left = Steer(AimPoint(target), true, stopAt, interact);
        if (!interact) {
            if (left <= stopAt) m_Acted = true;
            return;
        }
        // Nearness alone isn't enough; the game must also report the target as the one looked at,
        // or E would act on something else. Two seconds lie between presses, so that a slow answer
        // isn't undone by a second one.
        if (left <= stopAt + 0.5f && TargetIs(target) && m_Frame - m_LastClick >= 120 && since > 10) {
            Queue(0, "key down E");
            Queue(1, "key up E");
            m_LastClick = m_Frame;
            m_Acted = true;
        }
    }

    // In building mode: looks at open ground the given metres ahead, or at the named part, and
    // presses the attack button once the preview may stand there. Ground where the preview stays
    // refused (a tree or a stump there) is given up for ground a sixth of a turn further round.
    void BuildStep(const std::string& where)
    {
        PlayerSetup* player = PlayerSetup::Instance.Get();
        const PlayerBuilding* mode = player != nullptr ? player->CharacterBuilding.Get() : nullptr;
        if (mode == nullptr || !EnsurePcMode()) return;
        // A leading digit means a distance in metres, anything else the name of an object to build
        // on.
        const bool ahead = !where.empty() && (std::isdigit(static_cast<unsigned char>(where[0])) != 0);
        // Only open ground is searched this way; a named part stays the goal. Four seconds of
        // refusal are allowed at each spot, and six turns of 60 degrees lead back to the first.
        if (ahead && m_BuildAimSet && mode->isBuilding && !mode->canBuild && m_Frame - m_BuildAimFrame >= 240) {
            const Vector3 from = player->transform()->position();
            const Vector3 offset = m_BuildAim - from;
            m_BuildAim = from + Quaternion::Euler(0.0f, 60.0f, 0.0f) * offset;
            m_BuildAimFrame = m_Frame;
        }
        if (!m_BuildAimSet) {
            m_BuildAimFrame = m_Frame;
            if (ahead) {
                Vector3 forward = player->transform()->forward();
                forward.y = 0.0f;
                // "3" gives a point three metres ahead and 0.9 below the player's position. It is
                // fixed here once, since taking it anew from a turning body would make it run away
                // from the view.
                m_BuildAim = player->transform()->position() + forward.normalized() * std::stof(where) - Vector3(0.0f, 0.9f, 0.0f);
            } else if (GameObject* part = FindNearest(where)) {
                m_BuildAim = AimPoint(part);
            } else {
                return;
            }
            m_BuildAimSet = true;
        }
        // Turns without walking, pitch included, because the preview follows the look.
        Steer(m_BuildAim, false, 0.0f, true);
        // The first half second is left for the view to settle, and a second between presses for
        // the last part to be placed.
        if (mode->isBuilding && mode->canBuild && m_Frame - m_LastClick >= 60 && m_Frame - m_StageStart > 30) {
            PressAttack(3);
        }
    }

    // The attack button (the left mouse button over the view), held for that many frames.
    void PressAttack(std::size_t holdFrames)
    {
        Queue(0, "mouse move 320 500");
        Queue(1, "mouse down 0");
        // The release must come after slot 1, so holdFrames has to be more than 1. With 3 the
        // button goes down in slot 1 and up in slot 3.
        Queue(holdFrames, "mouse up 0");
        m_LastClick = m_Frame;
        m_Acted = true;
    }

    // Faces the target, closes in and swings with the attack button held while the swing plays.
    void AttackStep(const Stage& stage)
    {
        if (PlayerSetup::Instance.Get() == nullptr || !EnsurePcMode()) return;
        GameObject* target = m_Target.Get();
        if (target == nullptr) {
            // "summoned" means the zombie made by an earlier summon stage, so another one nearby
            // isn't attacked in its place.
            target = stage.action[1] == "summoned" ? m_Summoned.Get() : FindNearest(stage.action[1]);
            m_Target = target;
        }
        if (target == nullptr) return;
        m_HadTarget = true;
        const float left = Steer(AimPoint(target), true, 1.2f, true);
        // Swings start at 2.2 metres while the walk goes on to 1.2, so a target that backs off is
        // still followed. The 45-frame hold ends before the next press 60 frames later.
        if (left <= 2.2f && m_Frame - m_LastClick >= 60) {
            PressAttack(45);
        }
    }

    // Straight through a doorway, square to its wall: a step before it on the player's side, a
    // step past it, then on to the target.
    void Through(const Stage& stage)
    {
        if (PlayerSetup::Instance.Get() == nullptr || !EnsurePcMode()) return;
        // Kept apart from m_Target, which is the goal beyond the doorway and the one the
        // conditions look at.
        if (!m_Door) m_Door = FindNearest(stage.action[1]);
        GameObject* door = m_Door.Get();
        if (door == nullptr) return;
        const Vector3 centre = door->transform()->position();
        Vector3 normal = door->transform()->forward();
        normal.y = 0.0f;
        normal = normal.normalized();
        if (m_ThroughPhase == 0) {
            // Decided once on arrival. Worked out again later, the sign would flip at the doorway
            // and send the player back.
            m_ThroughSide = Vector3::Dot(PlayerPosition() - centre, normal) >= 0.0f ? 1.0f : -1.0f;
            m_ThroughPhase = 1;
        }
        if (m_ThroughPhase == 1 && Steer(centre + normal * (m_ThroughSide * 1.2f), true, 0.15f, false) <= 0.15f)
            m_ThroughPhase = 2;
        // Not an else branch, so crossing begins in the same frame in which the spot before the
        // door is reached.
        if (m_ThroughPhase == 2) {
            // Aimed well past the doorway so the heading stays square to the wall; done once past it.
            Steer(centre - normal * (m_ThroughSide * 4.0f), true, 0.1f, false);
            // Seen from the starting side: the player waits at +1.2, heads for -4 and is through
            // once below -1.2.
            if (Vector3::Dot(PlayerPosition() - centre, normal) * m_ThroughSide < -1.2f) m_ThroughPhase = 3;
            // Held at the sill (a floor a step above the ground outside): hop over it.
            if (m_Frame % 40 == 0) {
                if (Vector3::Distance(PlayerPosition(), m_SillCheck) < 0.2f) {
                    Queue(0, "key down Space");
                    Queue(2, "key up Space");
                }
                m_SillCheck = PlayerPosition();
            }
        }
        if (m_ThroughPhase != 3) return;
        GameObject* target = m_Target.Get();
        // Searched only after the doorway, so the nearest one is judged from the far side.
        if (target == nullptr) m_Target = target = FindNearest(stage.action[2]);
        if (target == nullptr) return;
        const float stopAt = stage.action.size() > 3 ? std::stof(stage.action[3]) : 1.5f;
        if (Steer(AimPoint(target), true, stopAt, false) <= stopAt) m_Acted = true;
    }

    // Walks to the target and jumps when held up, so the body vaults a low fence in its way
    // instead of stepping round it; a wall it cannot vault is still stepped round.
    void OverStep(const Stage& stage)
    {
        if (PlayerSetup::Instance.Get() == nullptr || !EnsurePcMode()) return;
        GameObject* target = m_Target.Get();
        if (target == nullptr || !target->activeInHierarchy()) m_Target = target = FindNearest(stage.action[1]);
        if (target == nullptr) return;
        m_HadTarget = true;
        const Vector3 here = PlayerPosition();
        if (m_Frame % 20 == 0) {
            // Less than 0.15 metres in 20 frames means held up. Three seconds between jumps leave
            // room for the step aside to be tried.
            if (Vector3::Distance(here, m_HopCheck) < 0.15f && m_Frame - m_StageStart > 20 && m_Frame - m_LastHop >= 180) {
                Queue(0, "key down Space");
                Queue(2, "key up Space");
                m_LastHop = m_Frame;
                if (std::getenv("QUORVALE_JOURNEY_TRACE") != nullptr) std::printf("trace: hop at frame %d\n", m_Frame);
            }
            m_HopCheck = here;
        }
        // Held up, a jump comes before a step aside; a step aside only once a jump did not help.
        const int sinceHop = m_Frame - m_LastHop;
        // After a jump, frames 0 to 89 belong to the jump alone, 90 to 179 allow Steer's step
        // aside, and from 180 on a new jump may come. Moving the check point ten metres up keeps
        // Steer from seeing a body that is stuck.
        if (sinceHop < 90 || sinceHop >= 180) {
            // The walk's own step aside then sees the body as moving.
            m_LastCheck = here + Vector3(0.0f, 10.0f, 0.0f);
            m_Detour = 0;
        }
        const float stopAt = stage.action.size() > 2 ? std::stof(stage.action[2]) : 1.5f;
        const Vector3 goal = AimPoint(target);
        const Vector3 way = WayTowards(goal);
        // A corner on the way is walked right up to with no stopping distance; only the goal
        // itself uses stopAt.
        const bool onward = Vector3::Distance(way, goal) > 0.01f;
        Steer(way, true, onward ? 0.0f : stopAt, false);
        Vector3 left = goal - here;
        left.y = 0.0f;
        // Steer's answer would be the distance to the next corner, so the distance to the goal is
        // worked out here.
        if (left.magnitude() <= stopAt) m_Acted = true;
    }

    // The next corner of the navigation mesh's way to the point, so a walk goes round what stands
    // between (the cabin on the way to its pen); where the mesh ends short of the point (a fence
    // round it), and once every corner is passed, the point itself.
    Vector3 WayTowards(const Vector3& goal)
    {
        // Six times a second is enough for a walk, but a goal that moved by more than half a metre
        // asks for a new path at once.
        if (m_Frame - m_WayFrame >= 10 || Vector3::Distance(goal, m_WayGoal) > 0.5f) {
            m_WayFrame = m_Frame;
            m_WayGoal = goal;
            NavMeshPath path;
            // Emptied first, so when no path is found the loop below has nothing to offer and the
            // goal is headed for directly.
            m_Way.clear();
            if (NavMesh::CalculatePath(PlayerPosition(), goal, NavMesh::AllAreas, path)) m_Way = path.corners;
        }
        const Vector3 here = PlayerPosition();
        for (const Vector3& corner : m_Way) {
            Vector3 off = corner - here;
            off.y = 0.0f;
            // Corners within 0.6 metres count as passed, which also skips the path's start under
            // the player's feet. Height is ignored, as slopes would keep a corner from being
            // reached.
            if (off.magnitude() > 0.6f) return corner;
        }
        return goal;
    }

    void DriveStep(float total, float leg)
    {
        PlayerDrive* drive = Drive();
        CarControlListener* car = drive != nullptr ? drive->currControlListener.Get() : nullptr;
        if (drive == nullptr || !drive->IsRiding || car == nullptr) {
            // Five seconds are allowed for getting into the car before the stage is given up.
            if (m_Frame - m_StageStart > 300) m_Failure = "the player is not in a car";
            return;
        }
        // A pedal pressed while the engine starts is not taken.
        if (!car->engineIsOn) return;
        const Vector3 at = car->transform()->position();
        // The first frame with the engine running fixes the origin and the level heading that
        // "along" is measured by.
        if (!m_Acted) {
            m_Acted = true;
            m_LastCar = at;
            m_CarOrigin = at;
            m_CarHeading = car->transform()->forward();
            m_CarHeading.y = 0.0f;
            m_CarHeading = m_CarHeading.normalized();
            m_Odometer = 0.0f;
            m_Forward = true;
        }
        // Adds up the way of each frame in both directions, so driving to and fro on a short road
        // still reaches the total.
        m_Odometer += Vector3::Distance(at, m_LastCar);
        m_LastCar = at;
        // Up and down the first stretch of road: the other pedal early, as the car runs on.
        const float along = Vector3::Dot(at - m_CarOrigin, m_CarHeading);
        bool forward = m_Forward;
        // With a leg of 20 metres the pedal changes at 12 going out and at 8 coming back; the gap
        // between the two keeps it from changing back and forth.
        if (m_Forward && along >= leg * 0.6f) forward = false;
        if (!m_Forward && along <= leg * 0.4f) forward = true;
        // Only lets go in this frame and returns, so the other pedal is pressed in a later one.
        // Once the total is reached this branch is taken each frame and no pedal is pressed again.
        if (m_Odometer >= total || forward != m_Forward) {
            if (m_MouseHeld) {
                Now("mouse up 0");
                m_MouseHeld = false;
            }
            m_Forward = forward;
            return;
        }
        if (!m_MouseHeld) {
            if (GameObject* button = FindButton(m_Forward ? "Gas" : "Reverse")) {
                const Vector2 c = WindowPoint(Centre(button));
                Now(fmt::format("mouse move {:.1f} {:.1f}", c.x, c.y));
                Queue(1, "mouse down 0");
                // Set as soon as the press is queued, so the next frame doesn't queue another.
                m_MouseHeld = true;
            }
        }
    }

    void Records(bool record)
    {
        // The car is looked for where it was last driven, since the player may have walked away
        // from it since.
        const Vector3 carNear = m_DrivenCar.value_or(PlayerPosition());
        auto snapshot = TakeSnapshot(carNear);
        if (!snapshot) {
            m_Failure = "no player to take the state of";
            return;
        }
        std::string error;
        if (record) {
            if (!WriteSnapshot(m_Options.recordFile, *snapshot, error)) m_Failure = "cannot write the record: " + error;
            return;
        }
        auto saved = ReadSnapshot(m_Options.recordFile, error);
        if (!saved) {
            m_Failure = "cannot read the first run's record: " + error;
            return;
        }
        // Taken again around the recorded car's place, because this run may not have driven any
        // car. No differences leave m_Failure empty, and the stage passes.
        snapshot = TakeSnapshot(saved->hasCar ? saved->carPosition : PlayerPosition());
        const auto differences = CompareSnapshots(*saved, *snapshot);
        for (const std::string& d : differences) m_Failure += (m_Failure.empty() ? "" : "; ") + d;
    }

    // Watches what conditions need across frames.
    void Observe()
    {
        // Sleep may be over by the time a condition asks, so having seen it is remembered; "slept"
        // then means seen asleep and awake now.
        if (PlayerSetup* p = PlayerSetup::Instance.Get())
            if (PlayerAction* action = p->CharacterAction.Get(); action != nullptr && action->IsSleeping()) m_SawSleeping = true;
        // Keeps the last place while riding, so it stays known after the player gets out and in
        // later stages.
        if (PlayerDrive* drive = Drive(); drive != nullptr && drive->IsRiding && drive->currControlListener)
            m_DrivenCar = drive->currControlListener->transform()->position();
    }

    // Only looks and changes nothing, so Approach may ask it as well. A word it doesn't know is
    // never met, and the stage times out.
    bool Met(const std::vector<std::string>& u)
    {
        const std::string& c = u[0];
        if (c == "always") return true;
        if (c == "scene") return SceneManager::GetActiveScene().buildIndex == std::stoi(u[1]) && !LoadingScreenUp();
        if (c == "shown") return !FindAll(u[1]).empty();
        if (c == "gone") return FindAll(u[1]).empty();
        if (c == "text") return TextShown(u[1]);
        if (c == "playing") {
            const GameSavingManager* saving = GameSavingManager::Instance.Get();
            // Saving enabled is part of the condition, since a save asked for before that would
            // not be made.
            return PlayerSetup::Instance.Get() != nullptr && !LoadingScreenUp() && saving != nullptr &&
                   saving->IsSavingEnabled;
        }
        if (c == "pcmode") return CanvasUIManager::ControlsPcMode;
        if (c == "has") return InventoryCount(u[1]) >= std::stoi(u[2]);
        if (c == "fewer") return InventoryCount(u[1]) < std::stoi(u[2]);
        if (c == "near") {
            GameObject* go = FindNearest(u[1]);
            return go != nullptr && Vector3::Distance(go->transform()->position(), PlayerPosition()) <= std::stof(u[2]);
        }
        if (c == "riding") {
            const PlayerDrive* d = Drive();
            return d != nullptr && d->IsRiding;
        }
        if (c == "walking") {
            const PlayerDrive* d = Drive();
            return PlayerSetup::Instance.Get() != nullptr && (d == nullptr || !d->IsRiding);
        }
        // The odometer is not reset between stages, only when a new drive begins.
        if (c == "driven") return m_Odometer >= std::stof(u[1]);
        if (c == "night") {
            const DayTimeManager* clock = DayTimeManager::Instance.Get();
            return clock != nullptr && clock->DoneSetup && !clock->IsDayTime;
        }
        if (c == "slept") {
            PlayerSetup* p = PlayerSetup::Instance.Get();
            const PlayerAction* action = p != nullptr ? p->CharacterAction.Get() : nullptr;
            return m_SawSleeping && action != nullptr && !action->IsSleeping();
        }
        if (c == "paused") return Time::timeScale() == 0.0f && PauseButtonsCaller::Instance.Get() != nullptr;
        if (c == "saved") {
            const GameSavingManager* saving = GameSavingManager::Instance.Get();
            // A save made before this stage is older than its start and doesn't count, and a write
            // still under way is waited for.
            return (saving == nullptr || saving->IsSavingDone()) &&
                   NewestSave(m_Options.dataFolder / "SaveData") > m_StageTime;
        }
        if (c == "quit") return Application::QuitRequested();
        if (c == "taken") {
            // The target was picked up: its object left the world.
            GameObject* target = m_Target.Get();
            // Without having had a target, a null one would look taken before anything was found.
            return m_HadTarget && (target == nullptr || target->IsMarkedForDestroy() || !target->activeInHierarchy());
        }
        if (c == "built") {
            // Parts of that item the player built (not the map's own, not a preview).
            int count = 0;
            for (GameObject* go : Runtime::AllObjects()) {
                if (go->IsTemplate() || !go->activeInHierarchy() || go->IsMarkedForDestroy()) continue;
                const auto* part = go->GetComponent<BuildingDescription>();
                if (part == nullptr || part->buildingState == BuildingDescription::BuildingState::Generated ||
                    part->buildingState == BuildingDescription::BuildingState::Preview)
                    continue;
                if (part->itemDescription && part->itemDescription->itemName == u[1]) ++count;
            }
            return count >= std::stoi(u[2]);
        }
        if (c == "killed") {
            GameObject* target = m_Target.Get();
            if (!m_HadTarget) return false;
            // A dead target may be removed before its health is read, so its absence counts as
            // killed.
            if (target == nullptr || target->IsMarkedForDestroy() || !target->activeInHierarchy()) return true;
            const auto* health = target->GetComponentInChildren<IHealth>();
            return health != nullptr && health->CurrentHealth() <= 0;
        }
        if (c == "opened") {
            GameObject* target = m_Target.Get();
            const auto* door = target != nullptr ? target->GetComponentInChildren<Interactable_OpenClose>() : nullptr;
            return door != nullptr && door->IsOpen();
        }
        if (c == "holding") {
            PlayerSetup* p = PlayerSetup::Instance.Get();
            const PlayerEquipment* hands = p != nullptr ? p->CharacterEquipment.Get() : nullptr;
            return hands != nullptr && hands->equippedItem && hands->equippedItem->itemName == u[1];
        }
        if (c == "building") {
            PlayerSetup* p = PlayerSetup::Instance.Get();
            const PlayerBuilding* mode = p != nullptr ? p->CharacterBuilding.Get() : nullptr;
            return mode != nullptr && mode->isBuilding;
        }
        if (c == "after") return static_cast<float>(m_Frame - m_StageStart) * kFrame >= std::stof(u[1]);
        if (c == "used") return InventoryCount(u[1]) < m_CountAtStart;
        if (c == "cooked") return CookedCount() >= std::stoi(u[1]);
        return false;
    }

    // In the open crafting screen: picks the recipe's slot, then presses Craft once the pick
    // lights it up; a press that made nothing is tried again after a while.
    void CraftStep(const std::string& recipe)
    {
        if (m_Frame - m_LastClick < 30) return;
        if (!m_CraftPicked) {
            GameObject* slot = nullptr;
            for (GameObject* go : Runtime::AllObjects()) {
                const auto* desc = go->GetComponent<CraftItemDesc>();
                // The slot must be on screen and be a UI element, as it is clicked at its centre.
                // Where several match, the last one is used.
                if (desc != nullptr && !go->IsTemplate() && go->activeInHierarchy() && desc->CraftDescription.itemName == recipe &&
                    dynamic_cast<RectTransform*>(go->transform()) != nullptr)
                    slot = go;
            }
            if (slot == nullptr) return;
            ClickAt(Centre(slot));
            m_LastClick = m_Frame;
            m_CraftPicked = true;
            return;
        }
        // After a press two seconds pass before the next, so one slow craft isn't ordered twice.
        if (m_Acted && m_Frame - m_LastClick < 120) return;
        if (PressLitButton("CraftButton", m_CraftPicked)) m_Acted = true;
    }

    DriverOptions m_Options;
    std::shared_ptr<ManualClock> m_Clock;
    std::unique_ptr<Window> m_Window;
    // Input lines by frame, the front being the next to play.
    std::deque<std::vector<std::string>> m_Queue;
    std::set<std::string> m_Held;
    bool m_MouseHeld = false;
    // Counts over the whole run and is never reset; stages measure their time from m_StageStart.
    int m_Frame = 0;

    const Stage* m_Stage = nullptr;
    int m_StageStart = 0;
    fs::file_time_type m_StageTime;
    Ref<GameObject> m_Target;
    // The frame of the last click or timed key press, shared by the action methods so that their
    // waiting gaps hold across each other.
    int m_LastClick = -1000;
    // True once the stage's action was made; Play passes no stage without it.
    bool m_Acted = false;
    // Any text here means that the stage failed, and it is the reason printed.
    std::string m_Failure;

    Vector3 m_LastCheck;
    int m_Detour = 0;
    int m_DetourSide = 1;
    // Degrees of view turned per pixel of mouse motion, for yaw and pitch; negative where the two
    // run opposite ways.
    Vector2 m_Gain{0.3f, 0.3f};
    Vector2 m_LastDelta;
    Vector2 m_LastView;

    bool m_SawSleeping = false;
    bool m_HadTarget = false;
    bool m_EquipPicked = false;
    bool m_EquipPressed = false;
    Ref<GameObject> m_Door;
    Ref<GameObject> m_Summoned;
    bool m_BuildAimSet = false;
    Vector3 m_BuildAim;
    int m_BuildAimFrame = 0;
    std::vector<Vector3> m_Way;
    Vector3 m_WayGoal;
    int m_WayFrame = -1000;
    int m_ThroughPhase = 0;
    float m_ThroughSide = 1.0f;
    Vector3 m_SillCheck;
    // Empty until a car was driven in this run.
    std::optional<Vector3> m_DrivenCar;
    Vector3 m_LastCar;
    Vector3 m_CarOrigin;
    Vector3 m_CarHeading;
    float m_Odometer = 0.0f;
    bool m_Forward = true;
    bool m_CraftPicked = false;
    int m_CountAtStart = 0;
    Vector3 m_HopCheck;
    int m_LastHop = -1000;
};

} // namespace

// Answers 2 for whatever keeps the run from starting, and otherwise Run's result.
int RunJourney(const DriverOptions& options)
{
    std::string error;
    // Files above one mebibyte (1 << 20 bytes) are refused.
    auto text = FileSystem::ReadAllText(options.stageFile, 1u << 20, &error);
    if (!text) {
        std::fprintf(stderr, "journey: cannot read the stage file %s: %s\n", options.stageFile.string().c_str(), error.c_str());
        return 2;
    }
    const StageFile file = ParseStages(*text, options.stageFile.filename().string());
    // All errors are printed before giving up, so they can be mended in one go; a file with any
    // error is not played at all.
    for (const std::string& e : file.errors) std::fprintf(stderr, "journey: %s\n", e.c_str());
    if (!file.errors.empty()) return 2;
    // Without this check a mistyped run name would play nothing and count as a pass.
    const bool any = std::any_of(file.stages.begin(), file.stages.end(), [&](const Stage& s) { return s.run == options.run; });
    if (!any) {
        std::fprintf(stderr, "journey: the stage file has no stage for the run '%s'\n", options.run.c_str());
        return 2;
    }
    if (options.dataFolder.empty() || options.recordFile.empty()) {
        std::fprintf(stderr, "journey: a data folder and a record file are needed\n");
        return 2;
    }
    return Driver(options).Run(file.stages);
}

} // namespace JourneySupport
