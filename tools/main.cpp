/*
 * Dispatches one command-line sub-command named by argv[1] and turns its result into the process
 * exit code. The table rebuild is done here, while the terrain, icon and crash-check commands get
 * the remaining arguments as strings plus the two output streams. A warning and error sink is
 * installed before dispatch, so it serves whichever command runs. Reports of finished work go to
 * stdout and problems to stderr, which lets a script read the two apart.
 */
#include "content/Content.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/data/RefreshDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "tools/IconCommands.h"
#include "tools/SaveCrashCheck.h"
#include "tools/TerrainCommands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Also printed after a bad argument, so it ends in a newline and can follow an error line
// directly.
constexpr const char* Usage =
    "usage: quorvale-tools <command>\n"
    "commands:\n"
    "  refresh-databases [--out DIR]   rebuild the code-built tables and write them as JSON\n"
    "                                  (default DIR: the game's data folder)\n"
    "  convert-terrain ...             convert a heightfield into a patch mesh terrain file\n"
    "  retouch-terrain FILE ...        rerun normals, recolouring or stitching on a terrain file\n"
    "  render-icons [--out DIR] [--size N] [--only NAME...]\n"
    "                                  render one transparent PNG icon per catalogue item\n"
    "  save-crash-check [--runs N] [--seed S]\n"
    "                                  kill a saving process at random and check every load\n"
    "run a command with --help for its options\n";

// Returns 2 for bad arguments, 1 when the folder, the catalogue or the writing fails, and 0 once
// the tables are written.
int RefreshDatabases(int argc, char** argv)
{
    std::filesystem::path out = QUORVALE_GAME_DATA_DIR;
    // Starts at 2 because argv[0] is the program and argv[1] the command.
    for (int i = 2; i < argc; ++i) {
        // An --out in last place has no value after it, so it falls through to the error below.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "quorvale-tools: unexpected argument '%s'\n%s", argv[i], Usage);
            return 2;
        }
    }
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "quorvale-tools: cannot create %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }

    Content::RegisterAll();
    Engine::GameObject* holder = RefreshDatabase::CreateEditorHolder(ItemDatabase::GameCatalogueFile());
    auto* refresh = holder->GetComponent<RefreshDatabase>();
    const auto* items = holder->GetComponent<ItemDatabase>();
    // Stops before anything is written, so an empty catalogue cannot replace good tables already
    // in the folder.
    if (items == nullptr || items->items.empty()) {
        std::fprintf(stderr, "quorvale-tools: the item catalogue could not be loaded\n");
        Engine::Runtime::Shutdown();
        return 1;
    }
    // The tables are rebuilt in memory first; WriteTables then puts them on disk.
    refresh->Refresh();
    std::vector<std::string> written;
    const bool ok = refresh->WriteTables(out, &written);
    // The list is printed even when ok is false, showing which files were reported as written
    // before the exit code says 1.
    for (const auto& file : written) std::printf("wrote %s\n", (out / file).string().c_str());
    Engine::Runtime::Shutdown();
    return ok ? 0 : 1;
}

} // namespace

// Editor-time tools of the game, one sub-command each.
int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        // Help that was asked for is normal output with code 0; a missing command is a usage error
        // on stderr with code 2.
        std::fputs(Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // The tools' reports matter to whoever runs them: warnings and errors go to stderr.
    Global::Debugging::SetSink([](const Global::Debugging::Message& m) {
        if (m.level != Global::Debugging::MessageLevel::Log)
            std::fprintf(stderr, "%s\n", Global::Debugging::FormatLine(m).c_str());
    });
    // argc is at least 2 here, so with no further arguments this is an empty range and not an
    // invalid one.
    const std::vector<std::string> rest(argv + 2, argv + argc);
    const bool help = !rest.empty() && rest.front() == "--help";
    if (std::strcmp(argv[1], "refresh-databases") == 0) return RefreshDatabases(argc, argv);
    if (std::strcmp(argv[1], "convert-terrain") == 0) {
        // The comma operator prints the usage and then yields 0 as the exit code.
        if (help) return std::fputs(Tools::ConvertTerrainUsage, stdout), 0;
        return Tools::ConvertTerrain(rest, stdout, stderr);
    }
    if (std::strcmp(argv[1], "render-icons") == 0) {
        if (help) return std::fputs(Tools::RenderIconsUsage, stdout), 0;
        // One line per icon on stdout; problems on stderr.
        Engine::Log::SetSink([](Engine::LogLevel level, std::string_view text) {
            std::FILE* to = level == Engine::LogLevel::Info ? stdout : stderr;
            // A string_view need not end in a null, so the length is passed along with the
            // pointer.
            std::fprintf(to, "%.*s\n", static_cast<int>(text.size()), text.data());
        });
        return Tools::RenderIcons(rest, stdout, stderr);
    }
    if (std::strcmp(argv[1], "save-crash-check") == 0) {
        if (help) return std::fputs(Tools::SaveCrashCheckUsage, stdout), 0;
        return Tools::SaveCrashCheck(rest, stdout, stderr);
    }
    if (std::strcmp(argv[1], "retouch-terrain") == 0) {
        if (help) return std::fputs(Tools::RetouchTerrainUsage, stdout), 0;
        return Tools::RetouchTerrain(rest, stdout, stderr);
    }
    std::fprintf(stderr, "quorvale-tools: unknown command '%s'\n%s", argv[1], Usage);
    return 2;
}
