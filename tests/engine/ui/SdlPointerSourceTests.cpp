/*
 * Feeds hand-built SDL mouse and touch events to a pointer source and checks the pointers it
 * reports. Events change the source's state and GetPointers reads it out, so the order of the
 * calls matters, and a lifted finger needs two reads before it disappears.
 */
#include "engine/render/Screen.h"
#include "engine/ui/SdlPointerSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates go into the member that belongs to the event type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlPointerSourceTest, MouseAndFingers_BecomeBottomLeftScreenPointers)
{
    Screen::Reset(800, 600);
    SdlPointerSource source;
    std::vector<PointerInput> out;
    source.GetPointers(out);
    EXPECT_TRUE(out.empty());   // no mouse seen yet

    source.HandleEvent(Mouse(SDL_MOUSEMOTION, 100, 50));
    source.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    source.GetPointers(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pointerId, -1);
    EXPECT_TRUE(out[0].pressed);
    // SDL counts y from the top, so 50 becomes 600 - 50 = 550.
    EXPECT_EQ(out[0].position, Vector2(100, 550));

    source.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    source.HandleEvent(Finger(SDL_FINGERDOWN, 12, 0.75f, 0.0f));
    // The same vector is passed again without clearing; a size of 3 rather than 4 shows that each
    // read replaces its contents.
    source.GetPointers(out);
    ASSERT_EQ(out.size(), 3u);
    // Touches get small ids from 0 in the order they began.
    int seen = 0;
    for (const auto& p : out) {
        // Finger coordinates are fractions of the screen: 0.25 * 800 = 200 and (1 - 0.5) * 600 =
        // 300.
        if (p.pointerId == 0) { EXPECT_EQ(p.position, Vector2(200, 300)); ++seen; }
        if (p.pointerId == 1) { EXPECT_EQ(p.position, Vector2(600, 600)); ++seen; }
    }
    EXPECT_EQ(seen, 2);

    // A lifted finger is reported released once, then dropped; its id is free again.
    source.HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    source.GetPointers(out);
    ASSERT_EQ(out.size(), 3u);
    source.GetPointers(out);
    EXPECT_EQ(out.size(), 2u);
    // Finger 12 still holds id 1, so the new finger takes the freed 0.
    source.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    source.GetPointers(out);
    bool reused = false;
    for (const auto& p : out) reused = reused || (p.pointerId == 0 && p.pressed);
    EXPECT_TRUE(reused);
    Screen::Reset(1280, 720);
}

} // namespace
