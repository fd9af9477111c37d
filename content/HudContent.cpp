/*
 * Builds the head-up display, its notices and screens, and the touch layout editor in code.
 * RegisterHudContent stores drawn icons, synthesised sounds and template builders in Resources;
 * the builders assemble their trees from a few shared helpers, with Node at the bottom.
 * BuildGameCanvas loads the other templates by path and hands them to the managers on the canvas,
 * so they have to be registered before the canvas is built. The game canvas and the layout editor
 * create the joystick and the ground, swimming and car buttons through the same functions, which
 * keeps ids and starting places equal.
 */
#include "content/PauseContent.h"
#include "content/HudContent.h"

#include "content/AdsContent.h"
#include "content/CraftingContent.h"
#include "content/InventoryContent.h"
#include "content/PlayerLifeContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/crosshair/CrosshairController.h"
#include "ui/positioning/UiPositioningManager.h"
#include "ui/positioning/UiPositioningManagerCaller.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/sound/UiClickSoundEffect.h"
#include "ui/sound/UiClickSoundEffectManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/DestroyGameObject.h"
#include "ui/widgets/UIExtrasController.h"
#include "ui/widgets/UIIconInfo.h"
#include "ui/widgets/UIProgressBarImage.h"
#include "ui/widgets/UIToast.h"
#include "ui/widgets/UiAnimationScaleOnClick.h"
#include "ui/widgets/UiImageFade.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Content {

namespace {

using namespace Engine;

const Color kPanel{0.08f, 0.08f, 0.1f, 0.85f};
const Color kButton{0.717f, 0.52f, 0.294f, 1.0f};
const Color kControl{1.0f, 1.0f, 1.0f, 0.4f};

// ---- building blocks ----

RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    // Both anchor corners are the same point, which makes size the real size in canvas units
    // instead of a margin against the parent. A null parent is allowed and leaves the node as a
    // root, as the templates need.
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    if (parent != nullptr) rt->SetParent(parent, false);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Fills the parent: the anchors sit on its two opposite corners and a size delta of zero adds
// nothing to that span, so the node follows when the parent changes size.
void Stretch(RectTransform* rt)
{
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

RectTransform* Panel(const std::string& name, Transform* parent, const Color& colour)
{
    RectTransform* rt = Node(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(rt);
    rt->gameObject()->AddComponent<Image>()->color = colour;
    return rt;
}

Text* Label(RectTransform* parent, const std::string& name, const std::string& text, int size, TextAnchor alignment,
            Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {0, 0}, Vector2 box = {0, 0})
{
    RectTransform* rt = Node(name, parent, anchor, position, box);
    // Leaving out the box means filling the parent, and then the anchor and position are
    // overwritten as well. Both sides have to be zero; a box of 80 by 0 is taken as given.
    if (box.x == 0.0f && box.y == 0.0f) Stretch(rt);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    // Text lies on top of its button, so as a raycast target it would come between the press and
    // the button.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, const Color& colour = kButton, int fontSize = 22)
{
    // The image is both the visible face and the surface that takes presses, so targetGraphic
    // points to it. An empty caption adds no Text child, so code that looks for one must allow for
    // that.
    RectTransform* rt = Node(name, parent, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = colour;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    if (!caption.empty()) Label(rt, "Text", caption, fontSize, TextAnchor::MiddleCenter);
    return button;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& fillColour, bool withHandle)
{
    // Serves two uses: with a handle it is a control for the user, without one it is a display bar
    // with interaction turned off, such as the car's health and fuel. The fill takes no raycasts
    // in either case.
    RectTransform* rt = Node(name, parent, anchor, position, size);
    rt->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    RectTransform* fillArea = Node("Fill Area", rt, {0, 0}, {0, 0}, {0, 0});
    Stretch(fillArea);
    RectTransform* fill = Node("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = fillColour;
    fillImage->raycastTarget = false;
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    if (withHandle) {
        RectTransform* area = Node("Handle Slide Area", rt, {0, 0}, {0, 0}, {0, 0});
        Stretch(area);
        RectTransform* handle = Node("Handle", area, {0.5f, 0.5f}, {0, 0}, {22.0f, 0.0f});
        handle->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        // The anchors span the height of the area, so the 12 is added to that height while the 22
        // is the full width: on the 18 unit tracks of the layout editor the handle is 30 high.
        handle->SetSizeDelta({22.0f, 12.0f});
        auto* handleImage = handle->gameObject()->AddComponent<Image>();
        slider->handleRect = handle;
        slider->targetGraphic = handleImage;
    } else {
        slider->SetInteractable(false);
    }
    return slider;
}

// A touch control: an image the layout editor can move, with a click sound and press scale.
Button* Control(const std::string& id, Transform* parent, Vector2 anchor, Vector2 position, float size,
                const std::string& caption)
{
    // The id names the object and, below, becomes the ui_ID the positioning code reads. The game
    // canvas and the layout editor must use the same id for the same control, which the shared set
    // functions take care of.
    Button* button = MakeButton(id, parent, anchor, position, {size, size}, caption, kControl, 18);
    GameObject* go = button->gameObject();
    go->AddComponent<UiPositioningManagerCaller>()->ui_ID = id;
    go->AddComponent<UiClickSoundEffect>()->ClickType = UiClickSoundEffectManager::UiClickType::Click;
    go->AddComponent<UiAnimationScaleOnClick>();
    return button;
}

// Loads at the moment of the call, so a builder that uses it depends on the template being
// registered already.
GameObject* Template(std::string_view path)
{
    return Resources::Load<GameObject>(path);
}

// ---- code-drawn icons ----

using Mask = std::function<bool(float x, float y)>;   // x, y in [-1, 1]

// Asks the two masks about each pixel centre. The mark wins where both apply, the disc fills the
// rest of its shape, and pixels outside both keep the transparent colour the texture began with.
// An empty mask is skipped, since calling an empty std::function throws; this is how icons without
// a disc or a mark are made.
std::shared_ptr<Sprite> DrawIcon(const std::string& name, Color32 background, Color32 glyph, const Mask& disc,
                                 const Mask& mark)
{
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize, Color32(0, 0, 0, 0));
    texture->name = name;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to the range -1 to 1, with column 0 at -0.984 and column 63 at
            // 0.984. Larger v is higher up in the picture, which is why the info icon's dot sits
            // at plus 0.45.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            if (mark && mark(u, v)) texture->SetPixel32(x, y, glyph);
            else if (disc && disc(u, v)) texture->SetPixel32(x, y, background);
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect(0, 0, kSize, kSize));
    sprite->name = name;
    return sprite;
}

bool InCircle(float u, float v, float r) { return u * u + v * v <= r * r; }
// Edges count as inside, so boxes that share an edge, such as the palm and the fingers of the
// hand, join with no gap.
bool InBox(float u, float v, float x0, float y0, float x1, float y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; }

void RegisterIcons()
{
    const Mask circle = [](float u, float v) { return InCircle(u, v, 0.95f); };
    const Mask square = [](float u, float v) { return InBox(u, v, -0.9f, -0.9f, 0.9f, 0.9f); };
    const Color32 white(255, 255, 255, 255);
    // "i": a dot over a bar.
    Resources::RegisterAsset("Constants/Sprites/Icon_Info",
                             DrawIcon("Icon_Info", Color32(40, 120, 220, 255), white, circle, [](float u, float v) {
                                 // Subtracting the centre moves the dot up: it covers v 0.32 to
                                 // 0.58, which leaves a gap of 0.12 above the bar's top at 0.2.
                                 return InCircle(u, v - 0.45f, 0.13f) || InBox(u, v, -0.1f, -0.6f, 0.1f, 0.2f);
                             }));
    // "!": a bar over a dot.
    Resources::RegisterAsset("Constants/Sprites/Icon_Error",
                             DrawIcon("Icon_Error", Color32(210, 45, 40, 255), white, circle, [](float u, float v) {
                                 return InCircle(u, v + 0.5f, 0.13f) || InBox(u, v, -0.1f, -0.25f, 0.1f, 0.65f);
                             }));
    Resources::RegisterAsset("Constants/Sprites/Icon_Empty", DrawIcon("Icon_Empty", Color32(0, 0, 0, 0), white, {}, {}));
    Resources::RegisterAsset("Constants/Sprites/StatusIcon_PositiveContainer",
                             DrawIcon("StatusIcon_PositiveContainer", Color32(60, 160, 70, 255), white, square, {}));
    Resources::RegisterAsset("Constants/Sprites/StatusIcon_NegativeContainer",
                             DrawIcon("StatusIcon_NegativeContainer", Color32(180, 50, 45, 255), white, square, {}));
    // A hand, a crate and a wheel, reduced to a palm, a box and a ring.
    Resources::RegisterAsset("Constants/Sprites/ButtonIcon_Interact",
                             DrawIcon("ButtonIcon_Interact", Color32(0, 0, 0, 0), white, {}, [](float u, float v) {
                                 return InBox(u, v, -0.35f, -0.6f, 0.35f, 0.1f) || InBox(u, v, -0.35f, 0.1f, -0.2f, 0.6f) ||
                                        InBox(u, v, -0.1f, 0.1f, 0.05f, 0.7f) || InBox(u, v, 0.15f, 0.1f, 0.3f, 0.6f);
                             }));
    Resources::RegisterAsset("Constants/Sprites/ButtonIcon_StorageInteract",
                             DrawIcon("ButtonIcon_StorageInteract", Color32(0, 0, 0, 0), white, {}, [](float u, float v) {
                                 return InBox(u, v, -0.6f, -0.5f, 0.6f, 0.4f) && !InBox(u, v, -0.45f, -0.35f, 0.45f, 0.0f);
                             }));
    Resources::RegisterAsset("Constants/Sprites/ButtonIcon_VehicleInteract",
                             DrawIcon("ButtonIcon_VehicleInteract", Color32(0, 0, 0, 0), white, {}, [](float u, float v) {
                                 return InCircle(u, v, 0.7f) && !InCircle(u, v, 0.5f);
                             }));
}

// ---- synthesised clips ----

enum class Wave { Sine, Square };

// Makes a mono clip that glides in a straight line from one pitch to the other. The sample count
// is cut to a whole number, so 0.03 seconds give 661 samples and not 661.5. The envelope's attack
// ends after the first 2.5 percent of the clip, which is 5 ms of the 0.2 second error sound.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float fromHz, float toHz, Wave wave, float gain)
{
    constexpr int kRate = 22050;
    const int samples = static_cast<int>(seconds * kRate);
    auto clip = AudioClip::Create(name, samples, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(samples));
    double phase = 0.0;
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const double hz = fromHz + (toHz - fromHz) * t;
        // Adds up the phase step by step instead of multiplying time by the current pitch. During
        // a glide that product would run ahead and end on the wrong pitch; the running sum gives
        // each sample the pitch meant for it.
        phase += 2.0 * std::numbers::pi * hz / kRate;
        // The square wave is the sign of the same sine, so it sits at full level throughout and
        // sounds louder at equal gain; the two clips that use it have the lowest gains.
        const double s = wave == Wave::Sine ? std::sin(phase) : (std::sin(phase) >= 0.0 ? 1.0 : -1.0);
        // A short attack and a linear fade keep the edges from clicking.
        const float envelope = std::min(1.0f, t * 40.0f) * (1.0f - t);
        // Wave and envelope both stay within 1, so no sample goes beyond gain, and a gain of up to
        // 1 cannot overdrive the clip.
        data[static_cast<std::size_t>(i)] = static_cast<float>(s) * envelope * gain;
    }
    clip->SetData(data, 0);
    return clip;
}

// BuildGameCanvas loads these by the same prefix and name, so a renamed clip has to be renamed
// there too. Open and Close are one glide in opposite directions, 600 to 950 Hz and back.
void RegisterClips()
{
    const std::string prefix(HudPaths::ClickSounds);
    Resources::RegisterAsset(prefix + "Click", Tone("Click", 0.03f, 1800, 1800, Wave::Sine, 0.5f));
    Resources::RegisterAsset(prefix + "Open", Tone("Open", 0.08f, 600, 950, Wave::Sine, 0.5f));
    Resources::RegisterAsset(prefix + "Close", Tone("Close", 0.08f, 950, 600, Wave::Sine, 0.5f));
    Resources::RegisterAsset(prefix + "Info", Tone("Info", 0.12f, 880, 880, Wave::Sine, 0.45f));
    Resources::RegisterAsset(prefix + "Error", Tone("Error", 0.2f, 220, 200, Wave::Square, 0.3f));
    const std::string buttons(HudPaths::ButtonSounds);
    Resources::RegisterAsset(buttons + "0", Tone("Button0", 0.04f, 1200, 1100, Wave::Sine, 0.5f));
    Resources::RegisterAsset(buttons + "1", Tone("Button1", 0.06f, 700, 650, Wave::Sine, 0.5f));
    Resources::RegisterAsset(std::string(HudPaths::InventoryClip), Tone("Inventory", 0.1f, 300, 450, Wave::Square, 0.2f));
}

std::shared_ptr<AudioClip> Clip(const std::string& path) { return Resources::Load<AudioClip>(path); }

// ---- notices, box, bar ----

GameObject* BuildNotice(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size, bool withIcon,
                        bool withTitle)
{
    // Title and Icon stay unset on UIIconInfo when they are switched off, as in the interact
    // notice, so code that fills a notice has to allow for that; Body is there in each case.
    RectTransform* root = Node(name, nullptr, anchor, position, size);
    root->gameObject()->AddComponent<Image>()->color = kPanel;
    root->gameObject()->GetComponent<Image>()->raycastTarget = false;
    auto* info = root->gameObject()->AddComponent<UIIconInfo>();
    // The icon takes a square as wide as the notice is high. In the 360 by 110 tooltip the text
    // therefore starts at 110, and the icon is 94 wide with 8 to spare on each side. Without an
    // icon the text starts at 12.
    const float textLeft = withIcon ? size.y : 12.0f;
    if (withIcon) {
        RectTransform* icon = Node("Icon", root, {0.0f, 0.5f}, {size.y * 0.5f, 0}, {size.y - 16, size.y - 16});
        auto* image = icon->gameObject()->AddComponent<Image>();
        image->raycastTarget = false;
        image->preserveAspect = true;
        info->Icon = image;
    }
    if (withTitle) {
        // The position is that of the box's middle, hence the halves: in a notice 360 wide with
        // text from 110, the middle lies at 229 and the width is 238, so the title runs from 110
        // to 348 and leaves 12 free at the right.
        Text* title = Label(root, "Title", "", 22, TextAnchor::UpperLeft, {0.0f, 1.0f},
                            {textLeft + (size.x - textLeft) * 0.5f - 6, -20}, {size.x - textLeft - 12, 30});
        title->fontStyle = FontStyle::Bold;
        info->Title = title;
    }
    // With a title the body gives up 44 units of height and shifts down by 14, so a 110 unit
    // notice has a body of 66. Without one it is centred: the 420 by 50 notice gives a box of 396
    // by 38 with its middle at 210.
    info->Body = Label(root, "Body", "", 18, withTitle ? TextAnchor::UpperLeft : TextAnchor::MiddleCenter, {0.0f, 0.5f},
                       {textLeft + (size.x - textLeft) * 0.5f - 6, withTitle ? -14.0f : 0.0f},
                       {size.x - textLeft - 12, withTitle ? size.y - 44 : size.y - 12});
    // Notices fade in where they appear.
    root->gameObject()->AddComponent<UiImageFade>()->FinalColor = kPanel;
    // Same red, green and blue as the final colour but no alpha, so the fade changes only the
    // opacity.
    root->gameObject()->GetComponent<UiImageFade>()->InitialColor = Color(kPanel.r, kPanel.g, kPanel.b, 0.0f);
    root->gameObject()->GetComponent<UiImageFade>()->FadeSpeed = 6.0f;
    return root->gameObject();
}

GameObject* BuildLevelUpBanner()
{
    RectTransform* root = Node("LevelUpNotification", nullptr, {0.5f, 1.0f}, {0, -150}, {460, 110});
    auto* bg = root->gameObject()->AddComponent<Image>();
    bg->color = {0.95f, 0.55f, 0.1f, 0.9f};
    bg->raycastTarget = false;
    auto* info = root->gameObject()->AddComponent<UIIconInfo>();
    Text* title = Label(root, "Title", "", 34, TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0, -32}, {440, 50});
    title->fontStyle = FontStyle::Bold;
    info->Title = title;
    info->Body = Label(root, "Body", "", 22, TextAnchor::MiddleCenter, {0.5f, 0.0f}, {0, 30}, {440, 40});
    return root->gameObject();
}

// Holds both forms of the box at once: one OK button, or Yes and No, in two rows at the same
// place. The field names are close: ConfirmBtn is the row and ConfirmButton the button in it,
// while YesNoBtn is the row around the buttons YesBtn and NoBtn.
GameObject* BuildToast()
{
    RectTransform* root = Node("Toast", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.5f};   // blocks the screen behind
    RectTransform* box = Node("Box", root, {0.5f, 0.5f}, {0, 0}, {560, 300});
    box->gameObject()->AddComponent<Image>()->color = kPanel;
    auto* toast = root->gameObject()->AddComponent<UIToast>();
    Text* title = Label(box, "Title", "", 28, TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0, -36}, {520, 48});
    title->fontStyle = FontStyle::Bold;
    toast->TitleTxt = title;
    toast->BodyTxt = Label(box, "Body", "", 20, TextAnchor::UpperCenter, {0.5f, 0.5f}, {0, 10}, {520, 140});
    RectTransform* confirm = Node("ConfirmBtn", box, {0.5f, 0.0f}, {0, 50}, {520, 60});
    toast->ConfirmBtn = confirm->gameObject();
    toast->ConfirmButton = MakeButton("Confirm", confirm, {0.5f, 0.5f}, {0, 0}, {200, 56}, "OK");
    RectTransform* pair = Node("YesNoBtn", box, {0.5f, 0.0f}, {0, 50}, {520, 60});
    toast->YesNoBtn = pair->gameObject();
    toast->YesBtn = MakeButton("Yes", pair, {0.5f, 0.5f}, {-120, 0}, {200, 56}, "Yes");
    toast->NoBtn = MakeButton("No", pair, {0.5f, 0.5f}, {120, 0}, {200, 56}, "No");
    // The rows lie on top of each other, so just one may be active at a time. The OK row is the
    // one shown at the start.
    pair->gameObject()->SetActive(false);
    return root->gameObject();
}

// The fill rectangle covers the whole bar, and progress is shown through its fill amount, not by
// resizing it. The amount starts at 0, so a new bar is empty until UIProgressBarImage is driven.
GameObject* BuildProgressBar()
{
    RectTransform* root = Node("ProgressBar", nullptr, {0.5f, 0.0f}, {0, 200}, {320, 18});
    auto* bg = root->gameObject()->AddComponent<Image>();
    bg->color = {0.1f, 0.1f, 0.12f, 0.85f};
    bg->raycastTarget = false;
    RectTransform* fill = Node("Fill", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(fill);
    auto* image = fill->gameObject()->AddComponent<Image>();
    image->color = {0.95f, 0.62f, 0.18f, 1.0f};
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0.0f);
    image->raycastTarget = false;
    root->gameObject()->AddComponent<UIProgressBarImage>()->ProgressImage = image;
    return root->gameObject();
}

// ---- stand-in screens ----

GameObject* BuildScreen(const std::string& name, const std::string& title, const std::string& body, bool resumeOnClose)
{
    RectTransform* root = Panel(name, nullptr, {0.0f, 0.0f, 0.0f, 0.6f});
    RectTransform* box = Node("Window", root, {0.5f, 0.5f}, {0, 0}, {640, 420});
    box->gameObject()->AddComponent<Image>()->color = kPanel;
    Text* header = Label(box, "Title", title, 36, TextAnchor::MiddleCenter, {0.5f, 1.0f}, {0, -40}, {600, 60});
    header->fontStyle = FontStyle::Bold;
    Label(box, "Body", body, 20, TextAnchor::UpperCenter, {0.5f, 0.5f}, {0, 10}, {580, 200});
    Button* close = MakeButton("Close", box, {0.5f, 0.0f}, {0, 50}, {220, 60}, resumeOnClose ? "Resume" : "Close");
    auto* closer = close->gameObject()->AddComponent<DestroyGameObject>();
    closer->closeButton = close;
    // The target is the backdrop's root and not the window, so the dimming goes together with the
    // box. With resumeOnClose the closer is also told to resume the time scale, and the caption
    // reads Resume to match.
    closer->closeTarget = root->gameObject();
    closer->resumeTimeScale = resumeOnClose;
    close->gameObject()->AddComponent<UiClickSoundEffect>()->ClickType = UiClickSoundEffectManager::UiClickType::Close;
    return root->gameObject();
}

GameObject* BuildAmmoIndicator()
{
    RectTransform* root = Node("AmmoIndicator", nullptr, {1.0f, 1.0f}, {-120, -60}, {180, 56});
    root->gameObject()->AddComponent<Image>()->color = kPanel;
    Label(root, "Ammo", "0 / 0", 26, TextAnchor::MiddleCenter);
    return root->gameObject();
}

GameObject* BuildFrontAttachmentButton()
{
    // Made with MakeButton and not with Control, so it has no ui_ID and no press scaling; only the
    // touch look and the click sound component are the same.
    Button* button = MakeButton("FrontAttachmentButton", nullptr, {1.0f, 0.0f}, {-330, 330}, {90, 90}, "Light",
                                kControl, 18);
    button->gameObject()->AddComponent<UiClickSoundEffect>();
    return button->gameObject();
}

// ---- the control sets, shared by the head-up display and the layout editor ----

struct ControlSets {
    RectTransform* joystick = nullptr;
    std::vector<Button*> ground;   // on foot, beside the joystick
    std::vector<Button*> swimming;
    std::vector<Button*> car;
    // Filled by the game canvas alone; the layout editor leaves it empty.
    std::vector<Button*> carUnmount;
};

// The area covers x 40 to 400 and y 40 to 360 from the lower left corner. Its ui_ID makes it known
// to the positioning code like the buttons, but it has no Button, so code that walks the button
// lists has to handle it apart.
RectTransform* JoystickArea(Transform* parent)
{
    RectTransform* area = Node("JoyStickArea", parent, {0.0f, 0.0f}, {220, 200}, {360, 320});
    area->gameObject()->AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.08f};
    area->gameObject()->AddComponent<UiPositioningManagerCaller>()->ui_ID = "JoyStickArea";
    return area;
}

void GroundButtons(Transform* parent, ControlSets& sets)
{
    sets.ground.push_back(Control("Attack", parent, {1, 0}, {-130, 150}, 130, "Attack"));
    sets.ground.push_back(Control("Jump", parent, {1, 0}, {-270, 90}, 100, "Jump"));
    sets.ground.push_back(Control("Crouch", parent, {1, 0}, {-90, 300}, 90, "Crouch"));
    sets.ground.push_back(Control("Run", parent, {1, 0}, {-250, 230}, 90, "Run"));
}

void SwimmingButtons(Transform* parent, ControlSets& sets)
{
    sets.swimming.push_back(Control("SwimUp", parent, {1, 0}, {-130, 230}, 110, "Up"));
    sets.swimming.push_back(Control("SwimDown", parent, {1, 0}, {-130, 100}, 110, "Down"));
}

// Steering sits in the lower left corner, over the place of the joystick area, while the other
// controls are on the right. Joystick and steering therefore need to take turns being active.
void CarButtons(Transform* parent, ControlSets& sets)
{
    sets.car.push_back(Control("CarGas", parent, {1, 0}, {-110, 130}, 130, "Gas"));
    sets.car.push_back(Control("CarBrake", parent, {1, 0}, {-260, 100}, 110, "Brake"));
    sets.car.push_back(Control("CarLeft", parent, {0, 0}, {110, 120}, 120, "Left"));
    sets.car.push_back(Control("CarRight", parent, {0, 0}, {260, 120}, 120, "Right"));
    sets.car.push_back(Control("CarHorn", parent, {1, 0}, {-110, 290}, 90, "Horn"));
    sets.car.push_back(Control("CarLights", parent, {1, 0}, {-230, 250}, 90, "Lights"));
}

// Has no image of its own, so it draws nothing, but lets a whole set be switched at once. It is
// stretched over the parent so that the children's corner anchors still refer to the full canvas.
GameObject* Group(const std::string& name, Transform* parent)
{
    RectTransform* rt = Node(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(rt);
    return rt->gameObject();
}

CanvasScaler* ScaleLikeTheGame(GameObject* go)
{
    // Positions and sizes in the builders are units of a 1280 by 720 screen; a 1920 by 1080 screen
    // scales them by 1.5. The match of 0.5 weighs width and height alike when the aspect differs.
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;
    return scaler;
}

// ---- the game canvas ----

GameObject* BuildGameCanvas()
{
    // Siblings draw in the order they are added, so the order of the blocks below is also the
    // order of the layers. Moving a block changes what covers what.
    GameObject* canvasGo = GameObject::Create("GameCanvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    ScaleLikeTheGame(canvasGo);
    Transform* root = canvasGo->transform();
    canvasGo->AddComponent<AudioSource>()->playOnAwake = false;

    GameObject::Create("EventSystem")->AddComponent<EventSystem>()->transform()->SetParent(root, false);

    // The services the game's code reaches through their instances.
    GameObject* sounds = GameObject::Create("UiSounds");
    sounds->transform()->SetParent(root, false);
    sounds->AddComponent<AudioSource>()->playOnAwake = false;
    auto* buttons = sounds->AddComponent<ButtonsSoundManager>();
    buttons->buttonSounds = {Clip(std::string(HudPaths::ButtonSounds) + "0"), Clip(std::string(HudPaths::ButtonSounds) + "1")};
    auto* clicks = sounds->AddComponent<UiClickSoundEffectManager>();
    const std::string prefix(HudPaths::ClickSounds);
    clicks->ClickSoundEffects = {Clip(prefix + "Click"), Clip(prefix + "Open"), Clip(prefix + "Close"),
                                 Clip(prefix + "Info"), Clip(prefix + "Error")};

    auto* positioning = canvasGo->AddComponent<UiPositioningManager>();
    (void)positioning;

    // Head-up display, drawn first so that screens and notices go on top.
    ControlSets sets;
    sets.joystick = JoystickArea(root);
    GameObject* land = Group("ButtonsOnLand", root);
    GroundButtons(land->transform(), sets);
    GameObject* water = Group("ButtonsOnWater", root);
    SwimmingButtons(water->transform(), sets);
    // The display starts in its on-foot state. The swimming, car and exit groups are built now
    // because the hub needs references to them, but they stay hidden.
    water->SetActive(false);
    GameObject* controls = Group("ControlButtons", root);
    Button* inventory = MakeButton("InventoryButton", controls->transform(), {1, 1}, {-70, -60}, {100, 70}, "Bag");
    Button* pause = MakeButton("PauseButton", controls->transform(), {0, 1}, {60, -50}, {80, 60}, "||");
    Button* view = Control("ChangeCameraView", root, {1, 1}, {-190, -60}, 70, "View");
    Button* pickUp = Control("PickUp", root, {1, 0}, {-400, 160}, 90, "Take");
    pickUp->gameObject()->SetActive(false);
    GameObject* car = Group("CarControlUI", root);
    CarButtons(car->transform(), sets);
    car->SetActive(false);
    GameObject* unmount = Group("CarUnmountUI", root);
    sets.carUnmount.push_back(Control("CarExit", unmount->transform(), {1, 1}, {-300, -60}, 80, "Exit"));
    unmount->SetActive(false);

    // Added at this point so that the bar draws over the touch controls and under the pointer and
    // crosshair.
    AddHotkeyBar(root);

    RectTransform* pointer = Node("CenterScreenPointer", root, {0.5f, 0.5f}, {0, 0}, {6, 6});
    pointer->gameObject()->AddComponent<Image>()->raycastTarget = false;
    pointer->gameObject()->SetActive(false);

    RectTransform* crosshair = Node("Crosshair", root, {0.5f, 0.5f}, {0, 0}, {60, 60});
    const Vector2 ticks[4] = {{0, 22}, {0, -22}, {22, 0}, {-22, 0}};
    for (const Vector2& t : ticks) {
        // A tick with x 0 lies above or below the centre and is upright, 3 by 14; the other two
        // lie flat. With its middle 22 out and 7 to each side, a tick runs from 15 to 29, which
        // leaves the centre open and stays within the 60 unit box.
        RectTransform* tick = Node("Tick", crosshair, {0.5f, 0.5f}, t, t.x == 0 ? Vector2{3, 14} : Vector2{14, 3});
        tick->gameObject()->AddComponent<Image>()->raycastTarget = false;
    }
    RectTransform* shootArea = Node("ShootArea", crosshair, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* aim = crosshair->gameObject()->AddComponent<CrosshairController>();
    aim->shootArea = shootArea;

    Button* reload = Control("Reload", root, {1, 0}, {-400, 60}, 80, "Reload");
    reload->gameObject()->SetActive(false);
    Button* aimButton = Control("Aim", root, {1, 0}, {-90, 420}, 80, "Aim");
    aimButton->gameObject()->SetActive(false);

    RectTransform* carStats = Node("CarStats", root, {0.5f, 1.0f}, {0, -50}, {320, 70});
    carStats->gameObject()->AddComponent<Image>()->color = kPanel;
    Slider* carHealth = MakeSlider("CarHealth", carStats, {0.5f, 1.0f}, {0, -20}, {280, 14}, {0.8f, 0.2f, 0.2f, 1}, false);
    Slider* carFuel = MakeSlider("CarFuel", carStats, {0.5f, 0.0f}, {0, 20}, {280, 14}, {0.9f, 0.75f, 0.2f, 1}, false);
    carStats->gameObject()->SetActive(false);

    // Right of the stats button, on its line.
    RectTransform* name = Node("PlayerName", root, {0, 1}, {335, -50}, {260, 34});
    Text* nameText = Label(name, "Text", "", 22, TextAnchor::MiddleLeft);
    // On this line the pause button covers x 20 to 100, this button 120 to 180 and the name 205 to
    // 465, so widening one means moving the next.
    Button* stats = MakeButton("PlayerStats", root, {0, 1}, {150, -50}, {60, 60}, "Lv");
    RectTransform* notif = Node("PlayerStatsNotif", stats->transform(), {1, 1}, {-6, -6}, {18, 18});
    auto* notifImage = notif->gameObject()->AddComponent<Image>();
    notifImage->color = {1.0f, 0.55f, 0.0f, 1.0f};
    notifImage->raycastTarget = false;
    notifImage->SetEnabled(false);

    RectTransform* target = Node("TargetHealthStats", root, {0.5f, 1.0f}, {0, -130}, {300, 16});
    Slider* targetSlider = MakeSlider("Slider", target, {0.5f, 0.5f}, {0, 0}, {300, 16}, {0.8f, 0.15f, 0.15f, 1}, false);
    target->gameObject()->SetActive(false);

    RectTransform* radio = Node("RadioPlayerUi", root, {0.5f, 1.0f}, {0, -200}, {360, 60});
    radio->gameObject()->AddComponent<Image>()->color = kPanel;
    Label(radio, "Station", "Radio", 20, TextAnchor::MiddleCenter);
    AddRadioPanel(radio);

    // Filled when the parts it refers to exist. It gets two kinds of object: live ones from this
    // canvas, such as the pause button, and templates fetched from Resources, such as the pause
    // screen and the ammo indicator.
    auto* hub = canvasGo->AddComponent<CanvasUIManager>();
    hub->SceneCanvas = root;
    hub->JoyStickAreaTrfm = sets.joystick;
    hub->JoyStickArea = sets.joystick->gameObject();
    hub->CarControlUI = car;
    hub->CarUnmountUI = unmount;
    hub->ControlButtons = controls;
    hub->PickUpButton = pickUp->gameObject();
    hub->ChangeCameraViewButton = view->gameObject();
    hub->ButtonsOnLand = land;
    hub->ButtonsOnWater = water;
    hub->PauseScreen = Template(HudPaths::PauseScreen);
    hub->SettingsScreen = Template(HudPaths::SettingsScreen);
    hub->InstructionsPrefab = Template(HudPaths::InstructionsScreen);
    // This path belongs to the inventory content, which RegisterHudContent registers before the
    // templates of its own.
    hub->InventoryPrefab = Template(InventoryPaths::InventoryScreen);
    hub->CookingScreen = Template(HudPaths::CookingScreen);
    hub->playerStatsScreenPrefab = Template(HudPaths::PlayerStatsScreen);
    hub->UIToastPrefab = Template(HudPaths::Toast);
    hub->inventoryClip = Clip(std::string(HudPaths::InventoryClip));
    hub->CenterScreenPointer = pointer->gameObject();
    hub->AmmoIndicator = Template(HudPaths::AmmoIndicator);
    hub->Front_AttachmentButton = Template(HudPaths::FrontAttachmentButton);
    hub->ReloadButton = reload->gameObject();
    hub->AimButton = aimButton->gameObject();
    hub->CarStats = carStats->gameObject();
    hub->CarHealth = carHealth;
    hub->CarFuel = carFuel;
    hub->playerStatsNotif = notifImage;
    hub->playerNameText = nameText;
    hub->TargetHealthStats = target->gameObject();
    hub->TargetHealthStatsSlider = targetSlider;
    hub->RadioPlayerUi = radio->gameObject();
    hub->InventoryButton = inventory;
    hub->PauseButton = pause;

    // Notices and boxes go on top of everything above.
    auto* tooltips = canvasGo->AddComponent<ToolTipManager>();
    tooltips->ToolTipPrefab = Template(HudPaths::ToolTip);
    tooltips->ToolTipFixedPrefab = Template(HudPaths::ToolTipFixed);
    tooltips->ToolTipInteractPrefab = Template(HudPaths::ToolTipInteract);
    tooltips->LevelUpNotificationPrefab = Template(HudPaths::LevelUpNotification);
    tooltips->GameCanvas = root;
    auto* extras = canvasGo->AddComponent<UIExtrasController>();
    extras->Canvas = canvasGo->GetComponent<RectTransform>();
    extras->UIToastPrefab = Template(HudPaths::Toast);
    extras->UIProgressBarPrefab = Template(HudPaths::ProgressBar);
    return canvasGo;
}

// ---- the layout editor ----

GameObject* BuildLayoutEditorButtons()
{
    RectTransform* root = Node("LayoutEditorButtons", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = {0.05f, 0.05f, 0.06f, 0.9f};
    auto* caller = root->gameObject()->AddComponent<UiPositioningManagerCaller>();
    // This caller holds the editor's sliders and buttons and is no movable control itself, so it
    // gets no ui_ID.
    caller->managerCallerOnly = true;
    RectTransform* bar = Node("Bar", root, {0.5f, 1.0f}, {0, -45}, {1240, 80});
    Label(bar, "ScaleLabel", "Size", 18, TextAnchor::MiddleLeft, {0, 0.5f}, {40, 14}, {80, 24});
    Slider* scale = MakeSlider("Scale", bar, {0, 0.5f}, {160, -12}, {220, 18}, kButton, true);
    // The range goes in before the value, because a slider limits its value to the range it has at
    // that moment. Setting the value without notifying keeps the start value from counting as an
    // edit.
    scale->SetMinValue(UiPositioningManager::MinScale);
    scale->SetMaxValue(UiPositioningManager::MaxScale);
    scale->SetValueWithoutNotify(UiPositioningManager::DefaultScale);
    Label(bar, "TransparencyLabel", "Opacity", 18, TextAnchor::MiddleLeft, {0, 0.5f}, {330, 14}, {100, 24});
    Slider* opacity = MakeSlider("Transparency", bar, {0, 0.5f}, {450, -12}, {220, 18}, kButton, true);
    opacity->SetMinValue(UiPositioningManager::MinTransparency);
    opacity->SetMaxValue(UiPositioningManager::MaxTransparency);
    opacity->SetValueWithoutNotify(UiPositioningManager::DefaultTransparency);
    caller->scaleSlider = scale;
    caller->TransparencySlider = opacity;
    const char* setNames[3] = {"On foot", "Swimming", "In a car"};
    for (int i = 0; i < 3; ++i) {
        Button* b = MakeButton(std::string("Set") + std::to_string(i), bar, {0.5f, 0.5f},
                               {120.0f + static_cast<float>(i) * 130.0f, 0}, {120, 50}, setNames[i], kButton, 18);
        // Collects the images and not the buttons, in the order of setNames: entry 0 stands for on
        // foot, 1 for swimming and 2 for the car.
        caller->buttonSetToDisplayButtons.emplace_back(b->gameObject()->GetComponent<Image>());
    }
    caller->defaultButton = MakeButton("Default", bar, {1, 0.5f}, {-280, 0}, {110, 50}, "Reset", kButton, 18);
    caller->saveButton = MakeButton("Save", bar, {1, 0.5f}, {-160, 0}, {110, 50}, "Save", kButton, 18);
    caller->exitButton = MakeButton("Exit", bar, {1, 0.5f}, {-50, 0}, {90, 50}, "Done", kButton, 18);
    return root->gameObject();
}

GameObject* BuildLayoutEditor()
{
    RectTransform* root = Node("LayoutEditor", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    auto* manager = root->gameObject()->AddComponent<UiPositioningManager>();
    // The game canvas has a UiPositioningManager too, but BuildGameCanvas gives that one neither
    // this toolbar nor the control lists.
    manager->uiLayoutEditorButtons = Template(HudPaths::LayoutEditorButtons);
    ControlSets sets;
    sets.joystick = JoystickArea(root);
    GroundButtons(root, sets);
    SwimmingButtons(root, sets);
    CarButtons(root, sets);
    // The joystick belongs to the ground list alone and goes in by hand, since sets.ground holds
    // only buttons.
    manager->groundControls.emplace_back(sets.joystick->gameObject());
    for (Button* b : sets.ground) manager->groundControls.emplace_back(b->gameObject());
    for (Button* b : sets.swimming) manager->swimmingControls.emplace_back(b->gameObject());
    for (Button* b : sets.car) manager->carControls.emplace_back(b->gameObject());
    // Pressing a control while it is being placed must not act.
    for (auto* group : {&sets.ground, &sets.swimming, &sets.car}) {
        for (Button* b : *group) {
            manager->buttonComponentsToDisable.emplace_back(b);
            // Control adds this component to each of its buttons, so the lookup finds one for each
            // entry here. The joystick has neither component and is left out of the loop.
            manager->buttonComponentsToDisable.emplace_back(b->gameObject()->GetComponent<UiAnimationScaleOnClick>());
        }
    }
    return root->gameObject();
}

} // namespace

// The paths are the contract between builders and users: a template is loaded by the same HudPaths
// constant it is registered with here. The game canvas goes in last, after the HUD templates it
// loads by path.
void RegisterHudContent()
{
    RegisterInventoryContent();
    RegisterIcons();
    RegisterClips();
    Resources::RegisterTemplate(std::string(HudPaths::ToolTip),
                                [] { return BuildNotice("ToolTip", {0, 0}, {0, 0}, {360, 110}, true, true); });
    Resources::RegisterTemplate(std::string(HudPaths::ToolTipFixed),
                                [] { return BuildNotice("ToolTipFixed", {0.5f, 1.0f}, {0, -70}, {520, 110}, true, true); });
    Resources::RegisterTemplate(std::string(HudPaths::ToolTipInteract),
                                [] { return BuildNotice("ToolTipInteract", {0.5f, 0.0f}, {0, 260}, {420, 50}, false, false); });
    Resources::RegisterTemplate(std::string(HudPaths::LevelUpNotification), [] { return BuildLevelUpBanner(); });
    Resources::RegisterTemplate(std::string(HudPaths::Toast), [] { return BuildToast(); });
    Resources::RegisterTemplate(std::string(HudPaths::ProgressBar), [] { return BuildProgressBar(); });
    Resources::RegisterTemplate(std::string(HudPaths::AmmoIndicator), [] { return BuildAmmoIndicator(); });
    Resources::RegisterTemplate(std::string(HudPaths::FrontAttachmentButton), [] { return BuildFrontAttachmentButton(); });
    Resources::RegisterTemplate(std::string(HudPaths::PauseScreen), [] {
        GameObject* screen = BuildPauseScreen();
        // The ad trigger is put on the finished screen here, so BuildPauseScreen's result can also
        // be used without it.
        AddAdTrigger(screen, UIAdTrigger::AdToShow::Banner, UIAdTrigger::AdTriggerType::EnableAndDestroy);
        return screen;
    });
    Resources::RegisterTemplate(std::string(HudPaths::SettingsScreen),
                                [] { return BuildScreen("SettingsScreen", "Settings", "", false); });
    Resources::RegisterTemplate(std::string(HudPaths::InstructionsScreen), [] { return BuildInstructionsScreen(); });
    Resources::RegisterTemplate(std::string(HudPaths::CookingScreen),
                                [] { return BuildCookingScreen(); });
    Resources::RegisterTemplate(std::string(HudPaths::PlayerStatsScreen),
                                [] {
                                    GameObject* screen = BuildScreen("PlayerStatsScreen", "Player", "", false);
                                    // BuildScreen gives the frame with title and Close button but
                                    // an empty body; these two calls then add the contents to it.
                                    AddSkillsScreen(screen);
                                    AddPlayerInfoTab(screen);
                                    return screen;
                                });
    Resources::RegisterTemplate(std::string(HudPaths::LayoutEditorButtons), [] { return BuildLayoutEditorButtons(); });
    Resources::RegisterTemplate(std::string(HudPaths::LayoutEditor), [] { return BuildLayoutEditor(); });
    Resources::RegisterTemplate(std::string(HudPaths::GameCanvas), [] { return BuildGameCanvas(); });
}

} // namespace Content
