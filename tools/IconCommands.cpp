/*
 * Renders an icon for each chosen catalogue item and turns the outcome into an exit code.
 * RenderIcons parses the arguments, picks the names and makes sure a GL back-end is installed. It
 * then builds a scene of one light, one camera and a rig that holds copies of the item templates,
 * and has the MeshIconGenerator on that rig capture them. Arguments and names are checked before
 * any window or scene exists, so bad input returns with nothing to tear down.
 */
#include "tools/IconCommands.h"

#include "content/ItemContent.h"
#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tools/MeshIconGenerator.h"

#include <fmt/format.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace Tools {

const char* const RenderIconsUsage =
    "usage: quorvale-tools render-icons [--out DIR] [--size N] [--only NAME...]\n"
    "  --out DIR      where the icons go (default: the game's data folder's Icons)\n"
    "  --size N       icon side in pixels (default 1920)\n"
    "  --only NAME... render these catalogue items only\n";

namespace {

struct Options {
    // Left unset, the generator keeps its own SaveFolder.
    std::optional<std::filesystem::path> out;
    int size = 1920;
    // Empty means every named item in the catalogue.
    std::vector<std::string> only;
};

// Reports bad input by throwing std::invalid_argument, the one type RenderIcons catches around
// this call. A flag that lacks its value fails the i + 1 test and ends in the last branch, so a
// trailing "--size" is reported as an unexpected argument.
Options Parse(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out" && i + 1 < args.size()) {
            o.out = args[++i];
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            try {
                // std::stoi stops at the first character it can't use, so "64px" would pass as 64.
                // Comparing the count it used, 2, with the length, 4, rejects it.
                std::size_t used = 0;
                o.size = std::stoi(v, &used);
                if (used != v.size() || o.size < 8 || o.size > 8192) throw std::out_of_range(v);
            } catch (const std::exception&) {
                // Text that is no number, a value too big for int and the range check above all
                // arrive here, and leave as the one exception type the caller handles.
                throw std::invalid_argument(fmt::format("--size needs a whole number from 8 to 8192, not '{}'", v));
            }
        } else if (a == "--only") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.only.push_back(args[++i]);
            // Names end at the next argument starting with "--", so "--only --size 64" collects
            // none and is refused.
            if (o.only.empty()) throw std::invalid_argument("--only needs item names");
        } else {
            throw std::invalid_argument(fmt::format("unexpected argument '{}'", a));
        }
    }
    return o;
}

} // namespace

int RenderIcons(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    Options o;
    try {
        o = Parse(args);
    } catch (const std::invalid_argument& e) {
        std::fprintf(err, "quorvale-tools: %s\n%s", e.what(), RenderIconsUsage);
        return 2;
    }
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    std::vector<std::string> names;
    // Null entries and blank names are dropped, as a name is needed both to find the template and
    // to label the copy.
    for (const auto& item : catalogue.items)
        if (item && !IsBlankText(item->itemName)) names.push_back(item->itemName);
    if (!o.only.empty()) {
        const std::set<std::string> known(names.begin(), names.end());
        for (const auto& n : o.only) {
            if (!known.count(n)) {
                std::fprintf(err, "quorvale-tools: '%s' is not in the item catalogue\n", n.c_str());
                return 2;
            }
        }
        // The order given on the command line is kept, and a name given twice is rendered twice.
        names = o.only;
    }

    // The tool draws into a hidden window's context unless one is already current.
    std::unique_ptr<Engine::Window> window;
    if (std::string(Engine::RenderSystem::backend().name()) != "gl") {
        Engine::Window::PreferOffscreenWithoutDisplay();
        // Video and the GL library stay loaded until the process ends: the software driver keeps
        // a few allocations that the leak checker would report once it is unloaded.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
            std::fprintf(err, "quorvale-tools: no video for the icons: %s\n", SDL_GetError());
            return 1;
        }
        window = std::make_unique<Engine::Window>();
        Engine::Window::Settings s;
        // The window is there for its GL context, so it stays small whatever the icon size, which
        // goes to the generator instead.
        s.width = 64;
        s.height = 64;
        s.hidden = true;
        s.resizable = false;
        s.title = "Quorvale icons";
        std::string why;
        if (!window->Open(s, why)) {
            std::fprintf(err, "quorvale-tools: no OpenGL context for the icons: %s\n", why.c_str());
            return 1;
        }
        // Comes after Open has succeeded, because the back-end needs a current GL context.
        Engine::RenderSystem::Install();
    }

    Content::RegisterItemContent();
    // Starts from default settings, so that nothing set earlier in the process, such as fog or a
    // sky, shows in the icons.
    Engine::RenderSettings::Reset();
    Engine::RenderSettings::fog = false;
    Engine::RenderSettings::skybox = nullptr;
    Engine::RenderSettings::ambientLight = Engine::Color(0.45f, 0.45f, 0.48f, 1.0f);
    Engine::RenderSettings::ambientIntensity = 1.0f;

    Engine::GameObject* light = Engine::GameObject::Create("IconKeyLight");
    auto* key = light->AddComponent<Engine::Light>();
    key->type = Engine::LightType::Directional;
    key->intensity = 0.9f;
    // Shadows are off here and on the camera, so no item darkens itself or a neighbour.
    key->shadows = Engine::LightShadows::None;
    light->transform()->SetEulerAngles({40, -30, 0});
    Engine::RenderSettings::sun = key;

    Engine::GameObject* cameraObject = Engine::GameObject::Create("IconCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->renderShadows = false;
    // A three-quarter view from above, so a box shows three faces.
    cameraObject->transform()->SetEulerAngles({25, -35, 0});

    Engine::GameObject* rig = Engine::GameObject::Create("IconRig");
    auto* generator = rig->AddComponent<MeshIconGenerator>();
    generator->Cam = camera;
    generator->ResolutionX = generator->ResolutionY = o.size;
    // A relative folder is resolved against the working directory at this point, so the generator
    // gets a full path.
    if (o.out) generator->SaveFolder = std::filesystem::absolute(*o.out).string();

    int missing = 0;
    for (const auto& name : names) {
        const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>("ItemPrefab/" + name);
        if (!prefab) {
            Engine::Log::Error("Failed saving icon for " + name + ": it has no world template");
            // An item without a template is counted and skipped, so the remaining icons are still
            // made.
            ++missing;
            continue;
        }
        Engine::GameObject* copy = Engine::Instantiate(prefab, rig->transform(), false);
        copy->name = name;
    }
    // Runs once all copies hang under the rig, and in this order: camera, renderers, capture.
    generator->InitializeCamera();
    generator->SetupRenderers();
    generator->CaptureImages();
    // Adds items that never reached the generator to those it failed on: 2 failed captures and 1
    // missing template give 3, and exit code 1.
    const int failed = generator->failedCount() + missing;
    std::fprintf(out, "%d icons saved, %d failed\n", generator->savedCount(), failed);

    Engine::RenderSettings::Reset();
    // The counts are read before this call, since the generator belongs to the scene being shut
    // down. The window closes afterwards, so the GL context is still there while the scene goes.
    Engine::Runtime::Shutdown();
    // Null when a GL back-end was already installed at the start; that context belongs to the
    // caller and stays open.
    if (window) window->Close();
    return failed == 0 ? 0 : 1;
}

} // namespace Tools
