/*
 * Builds the placeholder assets and component sets behind health, status effects and the vitals
 * display. RegisterHealthContent stores plain colour sprites and template builders in Resources
 * under fixed paths, and the creature set-up fetches the ragdoll through the same path constant.
 * The Add functions work on an object the caller already has: they attach components and wire the
 * references between them. For the player and for creatures those references end up in a setup
 * hub, which holds health and movement under a base type as well.
 */
#include "content/HealthContent.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "combat/health/Health_Destroyable.h"
#include "combat/status/CharStatusDatabase.h"
#include "combat/status/CharStatusEffectsHandler.h"
#include "combat/status/CharStatusHandler.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "content/Shapes.h"
#include "content/UiParts.h"
#include "core/types/CharStatusTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/player/PlayerSetup.h"
#include "ui/widgets/UIAnimationImageFader.h"
#include "ui/widgets/UIIcon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Content {

namespace {

using namespace Engine;
using Global::Types::CharStatusTypes;

void RegisterSwatch(const std::string& path, const Color& colour)
{
    auto texture = std::make_shared<Texture2D>(32, 32, Color32(colour));
    texture->name = path;
    auto sprite = Sprite::Create(std::move(texture), Rect(0, 0, 32, 32));
    sprite->name = path;
    Resources::RegisterAsset(path, std::move(sprite));
}

// Infection shares the colour of bleeding, and a type with no case of its own falls to the light
// grey at the end, so a new enum member still gets a visible icon.
Color StatusColour(CharStatusTypes::CharStatusType type)
{
    using T = CharStatusTypes::CharStatusType;
    switch (type) {
    case T::Bleeding: case T::Infection: return Color(0.75f, 0.08f, 0.08f);
    case T::Burning: return Color(0.95f, 0.5f, 0.1f);
    case T::Wet: return Color(0.2f, 0.45f, 0.9f);
    case T::Freezing: return Color(0.65f, 0.9f, 1.0f);
    case T::Starving: return Color(0.6f, 0.45f, 0.2f);
    case T::Dehydrated: return Color(0.3f, 0.7f, 0.9f);
    case T::NoAir: return Color(0.55f, 0.55f, 0.6f);
    case T::OverEncumbered: return Color(0.4f, 0.3f, 0.2f);
    default: return Color(0.7f, 0.7f, 0.7f);
    }
}

// The frame is 44 units wide and the icon 32, which leaves a 6 unit border on each side. Neither
// image gets a sprite here, so whoever creates an icon has to fill both through UIIcon.
GameObject* BuildStatusIcon()
{
    // The frame image sits on the root, so removing the icon removes the frame.
    GameObject* root = GameObject::Create("StatusIcon");
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetSizeDelta({44.0f, 44.0f});
    auto* frame = root->AddComponent<Image>();
    RectTransform* inner = UiObject("Icon", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f, 32.0f});
    auto* icon = root->AddComponent<UIIcon>();
    icon->IconContainer = frame;
    icon->Icon = inner->gameObject()->AddComponent<Image>();
    return root;
}

GameObject* BuildRagdoll()
{
    // A body that falls over on its own until creatures get jointed ragdolls.
    GameObject* root = GameObject::Create("Ragdoll");
    AddShape(root, PrimitiveType::Capsule, {0.6f, 0.9f, 0.6f}, Color(0.42f, 0.52f, 0.36f));
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(60.0f);
    // The spin about the x axis tips the upright capsule over; without it a body standing straight
    // on its end could stay balanced.
    body->AddTorque({3.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    return root;
}

// The name doubles as the tag, so renaming a plant also changes what a tag search finds. The trunk
// child carries the shape, while collider and health sit on the root.
GameObject* BuildPlant(const char* name, Global::Constants::Common::ObjectType type, const Vector3& size,
                       const Color& colour)
{
    GameObject* root = GameObject::Create(name);
    root->tag = name;
    GameObject* trunk = GameObject::Create("Trunk");
    trunk->transform()->SetParent(root->transform(), false);
    trunk->transform()->SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
    AddShape(trunk, PrimitiveType::Cylinder, size, colour);
    root->AddComponent<BoxCollider>()->SetSize(size);
    auto* health = root->AddComponent<Health_Destroyable>();
    health->objectType = type;
    // A tree takes 150 points and any other type passed in gets 60, so a new kind of plant would
    // start out as weak as a cactus.
    health->Initial_MaxHealth = type == Global::Constants::Common::ObjectType::Tree ? 150 : 60;
    return root;
}

// Frost creeping in from the screen's edges: clear enough in the middle that the world stays in
// view when the overlay is fully faded in.
std::shared_ptr<Sprite> FrostSprite()
{
    constexpr int size = 64;
    auto texture = std::make_shared<Texture2D>(size, size, Color32(255, 255, 255, 0));
    texture->name = "FrostOverlay";
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // 0 in the middle, 1 at the middle of an edge, more towards the corners.
            const float u = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            // Distance 0.35 and below maps to 0, distance 1 and above to 1. Halfway, at 0.675, t
            // is 0.5, the smooth step below keeps it at 0.5, and the alpha comes to 0.1 + 0.75 *
            // 0.5 = 0.475. Corners lie beyond 1, so the clamp holds them at the edge value of
            // 0.85.
            const float t = std::clamp((r - FrostClearRadius) / (1.0f - FrostClearRadius), 0.0f, 1.0f);
            const float edge = t * t * (3.0f - 2.0f * t);
            const float alpha = FrostCentreAlpha + (FrostEdgeAlpha - FrostCentreAlpha) * edge;
            texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(std::move(texture), Rect(0, 0, size, size));
    sprite->name = "FrostOverlay";
    return sprite;
}

// One screen-wide tint with the fader that drives it. The colour's own alpha is replaced by 0, so
// the overlay starts invisible whatever the caller passes.
UIAnimationImageFader* Overlay(const char* name, Transform* canvas, const Color& colour)
{
    RectTransform* rt = UiObject(name, canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    Stretch(rt);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = Color(colour.r, colour.g, colour.b, 0.0f);
    // The image covers the whole screen, so as a raycast target it would take presses meant for
    // the controls.
    image->raycastTarget = false;
    auto* fader = rt->gameObject()->AddComponent<UIAnimationImageFader>();
    fader->_target = image;
    return fader;
}

} // namespace

void RegisterHealthContent()
{
    for (const auto& [type, name] : Global::Types::EnumTable<CharStatusTypes::CharStatusType>::members) {
        // None means no status, so it gets no icon. The others are keyed by their enum name, for
        // example StatusIcons/Bleeding, so renaming a member moves its sprite to another path.
        if (type == CharStatusTypes::CharStatusType::None) continue;
        RegisterSwatch("StatusIcons/" + std::string(name), StatusColour(type));
    }
    RegisterSwatch("Constants/Sprites/StatusIcon_PositiveContainer", Color(0.25f, 0.6f, 0.3f, 0.8f));
    RegisterSwatch("Constants/Sprites/StatusIcon_NegativeContainer", Color(0.6f, 0.15f, 0.15f, 0.8f));
    Resources::RegisterTemplate("Constants/Prefabs/StatusIcon", [] { return BuildStatusIcon(); });
    Resources::RegisterTemplate(RagdollTemplatePath, [] { return BuildRagdoll(); });
    Resources::RegisterTemplate(TreeTemplatePath, [] {
        return BuildPlant("Tree", Global::Constants::Common::ObjectType::Tree, {0.5f, 6.0f, 0.5f},
                          Color(0.4f, 0.28f, 0.15f));
    });
    Resources::RegisterTemplate(CactusTemplatePath, [] {
        return BuildPlant("Cactus", Global::Constants::Common::ObjectType::Cactus, {0.4f, 2.0f, 0.4f},
                          Color(0.3f, 0.55f, 0.25f));
    });
}

// The order matters: the table is loaded and assigned first, then Awake is called by hand, so that
// its sprite lookup works on the loaded definitions.
void AddStatusDatabase(GameObject* holder)
{
    auto* database = holder->AddComponent<CharStatusDatabase>();
    database->Status = CharStatusFile::Load(CharStatusFile::GameStatusFile());
    // The sprites are looked up when the table is set after Awake.
    database->Awake();
}

void AddStatusDisplay(Transform* canvas)
{
    GameObject* holder = GameObject::Create("CharStatusDisplay");
    holder->transform()->SetParent(canvas, false);
    auto* hudRt = holder->AddComponent<RectTransform>();
    Stretch(hudRt);
    // Overlays first, so the bars draw over them.
    UIAnimationImageFader* damage = Overlay("DamageIndicator", hudRt, Color(0.7f, 0.0f, 0.0f));
    UIAnimationImageFader* frost = Overlay("FreezingIndicator", hudRt, Color(0.75f, 0.9f, 1.0f));
    if (Image* image = frost->_target.Get()) image->sprite = FrostSprite();
    UIAnimationImageFader* oxygen = Overlay("OxygenIndicator", hudRt, Color(0.05f, 0.1f, 0.3f));
    auto* display = holder->AddComponent<UiCharStatusDisplay>();
    const Vector2 anchor{0.0f, 1.0f};
    const Vector2 size{200.0f, 14.0f};
    float y = -24.0f;
    // Captures y by reference and lowers it by 20 after each bar, so the order of the calls below
    // is the order on screen: health at -24, hunger at -44, down to temperature at -124.
    const auto bar = [&](const Color& colour) {
        Slider* slider = CreateBar(hudRt, anchor, {120.0f, y}, size, colour);
        // Shown only: the pause button beside them takes the presses.
        if (auto* back = slider->GetComponent<Image>()) back->raycastTarget = false;
        y -= 20.0f;
        return slider;
    };
    display->HealthSlider = bar(Color(0.8f, 0.15f, 0.15f));
    display->HungerSlider = bar(Color(0.85f, 0.6f, 0.2f));
    display->ThirstSlider = bar(Color(0.25f, 0.55f, 0.9f));
    display->StaminaSlider = bar(Color(0.3f, 0.8f, 0.3f));
    display->OxygenSlider = bar(Color(0.7f, 0.85f, 0.95f));
    display->TemperatureSlider = bar(Color(0.95f, 0.75f, 0.3f));
    // After six bars y stands at -144, so the icon row lands at -164. Another bar added above
    // moves the row down by itself.
    RectTransform* icons = UiObject("StatusIcons", hudRt, anchor, {250.0f, y - 20.0f}, {480.0f, 44.0f});
    auto* row = icons->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 6.0f;
    display->StatusIconsContainer = icons;
    display->DamageIndicator = damage;
    display->FreezingIndicator = frost;
    display->OxygenIndicator = oxygen;
}

// Call it once CharacterHealth and CharacterMovement are set on the hub: the base references are
// copied from them here, so an earlier call would copy empty ones. A hub with no health is
// tolerated and only skips the tuning.
void AddPlayerStatusParts(GameObject* root, PlayerSetup* setup)
{
    setup->CharacterStatusHandler = root->AddComponent<CharStatusHandler>();
    setup->CharacterEffectsHandler = root->AddComponent<CharStatusEffectsHandler>();
    setup->CharacterHealthBase = setup->CharacterHealth.Get();
    setup->CharacterMovementBase = setup->CharacterMovement.Get();
    if (PlayerHealth* health = setup->CharacterHealth.Get()) {
        // Minutes for a full bar of regeneration, not one second.
        health->healthRegenTimer = 600.0f;
        health->IsAffectedByTemperature = true;
    }
}

// The flag picks the broad family and the kind string refines it, so the two have to agree: the
// table never changes healthType. With false and Cow the result is an animal with 120 health and
// the Animal_Cow_1 drop. A name outside the table keeps the defaults, which for an animal are 100
// health and no drop.
void AddCreatureHealth(GameObject* root, bool zombie, const char* kind)
{
    using Sub = Global::Types::HealthType::SubHealthTypes;
    using Kind = Global::Types::HealthType::HealthTypes;
    using Drop = Global::Types::ItemDropType::DropType;
    auto* health = root->AddComponent<AIHealth>();
    auto* movement = root->AddComponent<AIMovement>();
    auto* setup = root->AddComponent<AISetup>();
    setup->AIHealth = health;
    setup->AIMovement = movement;
    setup->CharacterHealthBase = health;
    setup->CharacterMovementBase = movement;
    health->RagdollPrefab = Resources::Load<GameObject>(RagdollTemplatePath);
    health->IsAffectedByTemperature = true;
    struct Kind_ {
        const char* name;
        Sub sub;
        Drop drop;
        int maximum;
    };
    static const Kind_ kinds[] = {
        {"Zombie_Runner", Sub::Zombie_Runner, Drop::Zombie_Runner, 80},
        {"Zombie_Crawler", Sub::Zombie_Crawler, Drop::Zombie_Crawler, 60},
        {"Zombie_Blaster", Sub::Zombie_Blaster, Drop::Zombie_Blaster, 120},
        {"Zombie_Glob", Sub::Zombie_Glob, Drop::Zombie_Glob, 150},
        {"Zombie_NightChaser", Sub::Zombie_NightChaser, Drop::Zombie_NightChaser, 110},
        {"Zombie_Zombeast", Sub::Zombie_Zombeast, Drop::Zombie_Zombeast, 400},
        {"Chicken", Sub::Animal_Chicken, Drop::Animal_Chicken_1, 20},
        {"Cow", Sub::Animal_Cow, Drop::Animal_Cow_1, 120},
        {"Elk", Sub::Animal_Elk, Drop::Animal_Elk_1, 90},
    };
    // The common types A, B and C share one kind.
    health->healthType = zombie ? Kind::Zombie : Kind::Animal;
    health->subHealthType = zombie ? Sub::Zombie_Common : Sub::Animal_All;
    health->itemDropType = zombie ? Drop::Zombie_Common : Drop::None;
    health->Initial_MaxHealth = 100;
    for (const auto& k : kinds) {
        // Compares the text and not the pointers, so kind must be a real, terminated string, and
        // the match is exact, including case.
        if (std::string_view(kind) != k.name) continue;
        health->subHealthType = k.sub;
        health->itemDropType = k.drop;
        health->Initial_MaxHealth = k.maximum;
    }
}

// Gives a built part the destroyable kind of health. A maximum of zero or less counts as not given
// and becomes 100, so 250 stays 250 while 0 yields 100.
void AddPartHealth(GameObject* root, bool storage, int maxHealth)
{
    auto* health = root->AddComponent<Health_Destroyable>();
    health->objectType = Global::Constants::Common::ObjectType::Wood_Building;
    health->isStorage = storage;
    health->healthType = Global::Types::HealthType::HealthTypes::Destroyable;
    health->Initial_MaxHealth = maxHealth > 0 ? maxHealth : 100;
}

} // namespace Content
