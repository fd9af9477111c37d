/*
 * Tests that saves survive a sudden death of the process. For each run the parent empties a
 * folder, forks a child that saves without end, kills it after a random wait and forks a second
 * child that loads what is left and judges it. Save number n is written into two places, the day
 * count and the size of a Wood stack, so a mix of two saves shows up as a mismatch. The saver
 * reports its progress through shared memory, which outlives it; the parent registers content once
 * and leaves building worlds to the children.
 */
#include "tools/SaveCrashCheck.h"

#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/common/Debugging.h"
#include "core/common/EngineSettings.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerSetup.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "world/time/DayTimeManager.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tools {

const char* const SaveCrashCheckUsage =
    "usage: quorvale-tools save-crash-check [--runs N] [--seed S] [--folder DIR]\n"
    "  kills a child that saves in a loop at random moments, N times (default 50), and loads\n"
    "  each folder it leaves through the save hub; prints the seed and the kills per save phase\n";

namespace {

constexpr int WorldScene = 97;
constexpr int WoodCycle = 30; // the Wood stack's size
// A new world's first start opens day 1, so save n stores day n + 1 and day 1 means no save came.
constexpr int FreshWorldDay = 1;

// Where the child was when it was killed, as the write hook last saw it.
struct SharedState {
    std::atomic<int> stage; // 0 between saves, 1 write, 2 sync, 3 rename
    std::atomic<int> started; // counter of the save under way
    std::atomic<int> finished; // counter of the last save reported done
};

// Borrowed pointers to components in the running scene. BuildAndLoad shuts the runtime down first,
// so a World from an earlier call must not be used after it.
struct World {
    PlayerSetup* player = nullptr;
    DayTimeManager* clock = nullptr;
    GameSavingManager* hub = nullptr;
};

// Tears the engine down and builds a small world again from nothing, so that its state comes from
// the files on disk. Gives nothing when the player template is missing or the load does not end in
// time.
std::optional<World> BuildAndLoad()
{
    Engine::Runtime::Shutdown();
    Engine::Physics::Reset();
    Engine::SceneManager::LoadSceneImmediate(WorldScene);
    Content::AddGameDatabases(Engine::GameObject::Create("Databases"));
    const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(Content::PlayerTemplatePath);
    if (prefab == nullptr) return std::nullopt;
    World world;
    world.player = Engine::Instantiate(prefab)->GetComponent<PlayerSetup>();
    world.player->Initialize();
    world.clock = Engine::GameObject::Create("Sun")->AddComponent<DayTimeManager>();
    world.hub = Engine::GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
    world.hub->SetManagerReferences(world.player, world.clock, "Crash", "Crash");
    world.hub->InitializeLoad();
    // Loading advances with the engine's steps, so they are driven by hand: at most 120 of 0.02 s,
    // or 2.4 s of game time.
    for (int i = 0; i < 120 && !world.hub->IsLoadingDone(); ++i) Engine::Runtime::Step(0.02f);
    if (!world.hub->IsLoadingDone()) return std::nullopt;
    world.hub->IsSavingEnabled = true;
    return world;
}

// Finds the Wood stack or adds one piece and looks again; the second look is meant to find the
// piece just added. Null means the inventory refused it.
std::shared_ptr<IItem> WoodStack(World& world)
{
    const int wood = ItemDatabase::Instance->GetItem(std::string_view("Wood"))->itemID;
    for (const auto& item : world.player->itemDatabase()->CurrentItems())
        if (item && item->itemID == wood) return item;
    if (!world.player->itemDatabase()->AddItem(wood, 1)) return nullptr;
    return WoodStack(world);
}

// Leaves only through _exit, with 3 for a failed load and 4 for no Wood, or by the parent's kill.
// _exit skips the exit handlers and stream buffers inherited from the parent.
[[noreturn]] void SaveForever(SharedState* shared)
{
    auto world = BuildAndLoad();
    if (!world) _exit(3);
    // The hook is used as a probe: it notes the step the writer has reached and returns false, so
    // it asks for no fault.
    Engine::FileSystem::SetWriteFaultForTesting([shared](std::string_view stage) {
        shared->stage = stage == "write" ? 1 : stage == "sync" ? 2 : 3;
        return false;
    });
    for (int counter = 1;; ++counter) {
        auto wood = WoodStack(*world);
        if (!wood) _exit(4);
        // Runs through 1 to 30 and so stays within one stack: save 1 stores 2, save 29 stores 30
        // and save 30 stores 1.
        wood->currentAmount = 1 + counter % WoodCycle;
        world->clock->WorldData->TotalDays = FreshWorldDay + counter;
        // Set before SaveAll, because a killed save may already have reached the disk without
        // being reported; CheckFolder must accept its number too.
        shared->started = counter;
        world->hub->SaveAll();
        shared->stage = 0;
        if (world->hub->LastSaveSucceeded()) shared->finished = counter;
        Engine::Runtime::Step(0.02f);
    }
}

// Runs in its own process so each check starts from a clean engine.
int CheckFolder(int lastStarted, int lastFinished, std::string& why)
{
    auto world = BuildAndLoad();
    // The comma operator fills why and then returns 1; the other failures below use the same form.
    if (!world) return why = "the load did not finish", 1;
    // Turns the stored day back into a save number; 0 means a fresh world was opened.
    const int days = world->clock->WorldData->TotalDays - FreshWorldDay;
    auto wood = WoodStack(*world);
    const int amount = wood ? wood->currentAmount : -1;
    // With save 7 finished and save 8 under way, 7 and 8 are both right. A 6 means a finished save
    // was lost.
    if (days < lastFinished || days > lastStarted)
        return why = "day " + std::to_string(days) + " outside the saves " + std::to_string(lastFinished) + ".." +
                     std::to_string(lastStarted),
               1;
    // Save 31 must hold 1 + 31 % 30 = 2 pieces. Number 0 is left out, since no save has set the
    // stack there.
    if (days > 0 && amount != 1 + days % WoodCycle)
        return why = "inventory of another save than the world (wood " + std::to_string(amount) + ", day " +
                     std::to_string(days) + ")",
               1;
    // Saving once before the comparison makes both texts products of the same code path: load,
    // then save.
    world->hub->SaveAll();
    if (!world->hub->LastSaveSucceeded()) return why = "the save after the load failed", 1;
    const auto text = [](const char* file) {
        return Engine::FileSystem::ReadAllText(FileManager::SaveFolder() / file).value_or("<missing>");
    };
    const std::string items = text("plyr/Crash/itms.json");
    world = BuildAndLoad();
    if (!world) return why = "the second load did not finish", 1;
    world->hub->SaveAll();
    if (text("plyr/Crash/itms.json") != items) return why = "save, load, save changed the inventory file", 1;
    return 0;
}

} // namespace

int SaveCrashCheck(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    int runs = 50;
    // The seed fixes the series of waits, not the exact point each kill hits, as that also depends
    // on the machine's speed.
    unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quorvale-crash-" + std::to_string(::getpid()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        try {
            if (args[i] == "--runs" && hasValue) runs = std::stoi(args[++i]);
            else if (args[i] == "--seed" && hasValue) seed = static_cast<unsigned>(std::stoul(args[++i]));
            else if (args[i] == "--folder" && hasValue) folder = args[++i];
            else throw std::invalid_argument(args[i]);
        } catch (const std::exception&) {
            // When a number cannot be read, i already stands on the value, so the message names
            // the value rather than the switch.
            std::fprintf(err, "save-crash-check: bad argument '%s'\n%s", args[i].c_str(), SaveCrashCheckUsage);
            return 2;
        }
    }
    if (runs < 1) return std::fprintf(err, "save-crash-check: --runs must be at least 1\n"), 2;
    std::fprintf(out, "save-crash-check: seed %u, %d runs\n", seed, runs);
    // Flushed before the first fork, so no child inherits this text in its buffer.
    std::fflush(out);

    Global::Debugging::SetSink([](const Global::Debugging::Message&) {});
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    // Headless: no sound device is opened.
    Engine::AudioSystem::UseBackend(std::make_unique<Engine::NullAudioBackend>());
    // Registered once before forking; both children of each run inherit the registrations.
    Global::RegisterEngineSettings();
    Content::RegisterAll();
    Engine::SceneManager::RegisterScene(WorldScene, "CrashWorld", [] {});

    auto* shared = static_cast<SharedState*>(
        ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) return std::fprintf(err, "save-crash-check: no shared memory\n"), 1;

    std::mt19937 random(seed);
    std::map<std::string, int> kills;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        std::error_code ec;
        // Each run needs an empty folder and empty preferences: a save left from the previous run
        // would carry a day number that does not fit this run's counters.
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder, ec);
        Engine::FileSystem::SetDataFolder(folder);
        Engine::PlayerPrefs::DeleteAll();
        // Sets the counters back to 0 before the fork, so nothing from the last child is taken for
        // this one's progress.
        new (shared) SharedState{};
        const pid_t child = ::fork();
        if (child < 0) return std::fprintf(err, "save-crash-check: fork failed\n"), 1;
        if (child == 0) SaveForever(shared);
        // Let the first save through now and then, else kill anywhere in the first second.
        const int waitMs = std::uniform_int_distribution<int>(50, 1500)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        // Read just before the kill, so the child may have moved on by a step. It serves as a
        // label in the report; the verdict rests on the counters.
        const int stage = shared->stage.load();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A killed child ends by signal. A normal exit means it gave up by itself, and its folder
        // says nothing about crashes, so the run fails without a check.
        if (WIFEXITED(status)) {
            std::fprintf(err, "run %d: the saving child stopped on its own (exit %d)\n", run, WEXITSTATUS(status));
            ++failures;
            continue;
        }
        const char* phase = stage == 1 ? "write" : stage == 2 ? "sync" : stage == 3 ? "rename" : "between saves";
        ++kills[shared->started == 0 ? "before the first save" : phase];
        // Read after waitpid, when the child can no longer change them.
        const int started = shared->started, finished = shared->finished;
        const pid_t checker = ::fork();
        if (checker == 0) {
            std::string why;
            const int result = CheckFolder(started, finished, why);
            if (result != 0) std::fprintf(err, "run %d (killed at %s of save %d): %s\n", run, phase, started, why.c_str());
            std::fflush(err);
            _exit(result);
        }
        ::waitpid(checker, &status, 0);
        // A checker that dies by a signal counts as a failure, just like one that returns 1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    for (const auto& [phase, count] : kills) std::fprintf(out, "  killed %s: %d\n", phase.c_str(), count);
    std::fprintf(out, "save-crash-check: %d of %d runs failed\n", failures, runs);
    Engine::Runtime::Shutdown();
    return failures == 0 ? 0 : 1;
}

} // namespace Tools
