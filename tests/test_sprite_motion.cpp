// Sprite animation steps, motion with wrap-around and bouncing, the collision tests
// and the colour scans. All of it works on records and memory alone, without a display.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <reef/gfx/gfx.h>

#include "testing/guarded_buffer.h"

namespace {

using reef_testing::ScopedClip;

// A record as the game keeps one: zero-initialised, sequences loaded through the library.
class SpriteRecord : public ::testing::Test {
protected:
    // Runs after every test, so any sequences a test loaded through Load_Animation_BOB are
    // released through Destroy_BOB even when an assertion stops the test early.
    void TearDown() override
    {
        Destroy_BOB(&bob);
    }

    // The frames shown by `steps` animation calls.
    std::vector<int> frames_shown(int steps)
    {
        // Each animation call must report 1, and the frame is read after the call, so the first
        // entry is already the result of one step and never the starting frame.
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            EXPECT_EQ(1, Animate_BOB(&bob));
            shown.push_back(bob.cur_frame);
        }
        return shown;
    }

    BOB_TYP bob{};
};

// --- Animation ----------------------------------------------------------------

TEST_F(SpriteRecord, MultiFrameStepsEveryAnimSpeedCallsAndWrapsAfterTheLastFrame)
{
    // With three frames, speed 4 holds the start frame for three calls and then changes every
    // fourth call, so twelve calls give 0,0,0,1,1,1,1,2,2,2,2,0. Speeds 0, 1 and negative all step
    // on every call.
    struct Case {
        int speed;
        std::vector<int> frames;  // after each of the calls
    };
    const Case cases[] = {
        {4, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}},
        {0, {1, 2, 0, 1}},
        {1, {1, 2, 0, 1}},
        {-3, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // The record is reset for each case so that the tick count and frame left by the previous
        // speed do not shift this one.
        bob = BOB_TYP{};
        bob.attr = BOB_MULTI_FRAME;
        bob.num_frames = 3;
        bob.anim_speed = c.speed;
        EXPECT_EQ(c.frames, frames_shown(static_cast<int>(c.frames.size()))) << "speed " << c.speed;
    }
}

TEST_F(SpriteRecord, SequenceStartsAtItsSecondEntryAndLoops)
{
    const int sequence[] = {8, 9, 8, 10};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 3, 4, sequence));
    bob.attr = BOB_MULTI_ANIM;
    bob.cur_frame = 5;
    bob.anim_pos = 2;
    // Ticks are set here only to show that choosing a sequence keeps them. The speed is still zero
    // from the zero-initialised record, so they delay nothing.
    bob.anim_ticks = 7;
    ASSERT_EQ(1, Set_Animation_BOB(&bob, 3));
    // The choice alone changes neither the frame nor the tick count.
    EXPECT_EQ(5, bob.cur_frame);
    EXPECT_EQ(7, bob.anim_ticks);
    // Choosing resets the position to the first entry. The first animation call then advances
    // before showing, which is why 9, the second entry, appears first and the sequence then runs
    // 9,8,10,8 and repeats.
    EXPECT_EQ(0, bob.anim_pos);
    EXPECT_EQ((std::vector<int>{9, 8, 10, 8, 9, 8, 10, 8, 9}), frames_shown(9));
    // A looping sequence never raises anim_done, however many times it wraps.
    EXPECT_EQ(0, bob.anim_done);
}

TEST_F(SpriteRecord, OneShotSequenceStopsOnItsLastEntryAndKeepsSayingSo)
{
    const int sequence[] = {8, 9, 8, 10};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 4, sequence));
    bob.attr = BOB_MULTI_ANIM | BOB_ANIM_ONE_SHOT;
    Set_Animation_BOB(&bob, 0);
    EXPECT_EQ((std::vector<int>{9, 8, 10}), frames_shown(3));
    // Three calls reach position 3 (frame 10) without finishing. Only the call made while already
    // on the last entry sets anim_done, and the position stays at 3.
    EXPECT_EQ(0, bob.anim_done);
    EXPECT_EQ((std::vector<int>{10}), frames_shown(1));
    EXPECT_EQ(1, bob.anim_done);
    EXPECT_EQ(3, bob.anim_pos);
    // After the flag is cleared, further calls keep showing the last entry and set the flag again.
    bob.anim_done = 0;
    EXPECT_EQ((std::vector<int>{10, 10}), frames_shown(2));
    EXPECT_EQ(1, bob.anim_done);
}

TEST_F(SpriteRecord, SequenceAtSpeedStepsOnEveryNthCall)
{
    const int sequence[] = {4, 5, 4, 6};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 1, 4, sequence));
    bob.attr = BOB_MULTI_ANIM;
    Set_Animation_BOB(&bob, 1);
    Set_Anim_Speed_BOB(&bob, 4);
    // At speed 4 the first three calls show frame 0, which comes from the zero-initialised record
    // and not from the sequence. The fourth call moves to position 1 (frame 5), and every fourth
    // call after that advances: 4, then 6.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 5, 5, 5, 5, 4, 4, 4, 4, 6}), frames_shown(12));
}

TEST_F(SpriteRecord, OnlyTheFirstAnimationFlagActs)
{
    const int sequence[] = {7, 8};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, sequence));
    bob.num_frames = 3;
    bob.cur_frame = 2;
    bob.anim_ticks = 5;

    // A single frame takes precedence over both other modes: the frame is forced to 0 and the tick
    // count is left at 5.
    bob.attr = BOB_SINGLE_FRAME | BOB_MULTI_FRAME | BOB_MULTI_ANIM;
    EXPECT_EQ((std::vector<int>{0, 0, 0}), frames_shown(3));
    EXPECT_EQ(5, bob.anim_ticks);

    bob.attr = BOB_MULTI_FRAME | BOB_MULTI_ANIM;
    // A multi-frame animation takes precedence over a sequence. Counting on from frame 0 with
    // three frames and speed 0 gives 1 and then 2.
    EXPECT_EQ((std::vector<int>{1, 2}), frames_shown(2));

    bob.attr = BOB_VISIBLE;
    // With no animation flag the call still reports 1, and the record must be unchanged byte for
    // byte.
    const BOB_TYP before = bob;
    EXPECT_EQ(1, Animate_BOB(&bob));
    EXPECT_EQ(0, std::memcmp(&before, &bob, sizeof bob));

    EXPECT_EQ(0, Animate_BOB(nullptr));
}

TEST_F(SpriteRecord, MissingOrEmptySequenceKeepsTheCurrentFrame)
{
    // An empty sequence with no entries still loads successfully.
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 2, 0, nullptr));
    bob.attr = BOB_MULTI_ANIM;
    bob.cur_frame = 6;
    // Every slot tried here, whether loaded but empty, unloaded, negative or large, leaves the
    // current frame at 6 and never sets anim_done.
    for (const int slot : {0, 2, -1, 16, 1000}) {
        bob.cur_anim = slot;
        EXPECT_EQ((std::vector<int>{6, 6, 6}), frames_shown(3)) << "slot " << slot;
        EXPECT_EQ(0, bob.anim_done);
    }
}

TEST_F(SpriteRecord, PositionLeftFromALongerSequenceEndsTheNewOne)
{
    const int long_sequence[] = {1, 2, 3, 4, 5, 6};
    const int short_sequence[] = {7, 8};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 6, long_sequence));
    bob.attr = BOB_MULTI_ANIM;
    // Four steps leave the position at 4. Reloading the slot without choosing it again keeps that
    // position.
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), frames_shown(4));
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, short_sequence));
    // Position 4 lies past the end of the two-entry sequence, so a looping step wraps to its first
    // entry (7) and then runs 8, 7.
    EXPECT_EQ((std::vector<int>{7, 8, 7}), frames_shown(3));

    EXPECT_EQ(1, Load_Animation_BOB(&bob, 0, 6, long_sequence));
    frames_shown(4);
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, short_sequence));
    // In one-shot mode the same stale position counts as finished instead: the last entry (8) is
    // shown and anim_done is set on the first call.
    bob.attr |= BOB_ANIM_ONE_SHOT;
    EXPECT_EQ((std::vector<int>{8, 8}), frames_shown(2));
    EXPECT_EQ(1, bob.anim_done);
}

// --- Motion -------------------------------------------------------------------

// Motion reads the clip rectangle: the whole screen here, and after each test as the
// test found it.
class SpriteMotion : public SpriteRecord {
protected:
    void SetUp() override
    {
        // The sprite size decides the wrap targets and the bounce edges: wrapping goes to minus
        // the width or height, and bouncing tests the far side at position plus size.
        bob.width = 72;
        bob.height = 84;
    }

    // Constructor arguments are minimum x, maximum x, minimum y and maximum y, matching the bounds
    // used by the edge cases below.
    const ScopedClip screen_clip{0, 639, 0, 479};
};

struct MoveCase {
    float pos;       // before the move
    float vel;
    float new_pos;   // after it
    float new_vel;
};

enum class Axis { x, y };

// Moves the sprite once from `c.pos` at `c.vel` along `axis`, still at `across` on the
// other, and checks where it ends and its velocity; the other axis must not change.
void expect_move(BOB_TYP& bob, int attr, Axis axis, const MoveCase& c, float across)
{
    const bool along_x = axis == Axis::x;
    bob.attr = attr;
    bob.x = along_x ? c.pos : across;
    bob.xv = along_x ? c.vel : 0;
    bob.y = along_x ? across : c.pos;
    bob.yv = along_x ? 0 : c.vel;
    EXPECT_EQ(1, Move_BOB(&bob));
    EXPECT_EQ(c.new_pos, along_x ? bob.x : bob.y) << (along_x ? "x " : "y ") << c.pos << " by " << c.vel;
    EXPECT_EQ(c.new_vel, along_x ? bob.xv : bob.yv);
    EXPECT_EQ(across, along_x ? bob.y : bob.x);
}

TEST_F(SpriteMotion, WrapLeavesCompletelyAndComesBackAtTheOppositeEdge)
{
    // Wrapping happens only once the sprite is strictly past an edge. 639+1=640 goes to -72, and
    // -72-1=-73 goes to 639, while landing exactly on 639 or -72 stays put. A sprite already
    // beyond the edge wraps even at zero velocity (1000 goes to -72), and fractions count:
    // 639.5+0.5=640 wraps.
    const MoveCase horizontal[] = {
        {639, 1, -72, 1}, {-72, -1, 639, -1}, {300, 5, 305, 5}, {639, 0, 639, 0},
        {-71, -1, -72, -1}, {639.5f, 0.5f, -72, 0.5f}, {1000, 0, -72, 0},
    };
    for (const MoveCase& c : horizontal) {
        expect_move(bob, BOB_WRAP, Axis::x, c, 100);
    }
    const MoveCase vertical[] = {{479, 1, -84, 1}, {-84, -1, 479, -1}, {-83, -1, -84, -1}};
    for (const MoveCase& c : vertical) {
        expect_move(bob, BOB_WRAP | BOB_BOUNCE, Axis::y, c, 10);  // wrap-around wins
    }
}

TEST_F(SpriteMotion, BounceTurnsTheVelocityWithoutCorrectingThePosition)
{
    // A bounce happens when the far side passes the maximum: 567+72=639 keeps the velocity, while
    // 568+72=640 flips it. At the near edge, -1 flips and 0 does not. The position is left past
    // the edge in both cases.
    const MoveCase horizontal[] = {{566, 1, 567, 1}, {567, 1, 568, -1}, {0, -1, -1, 1}, {1, -1, 0, -1}};
    for (const MoveCase& c : horizontal) {
        expect_move(bob, BOB_BOUNCE, Axis::x, c, 50);
    }
    const MoveCase vertical[] = {{394, 1, 395, 1}, {395, 1, 396, -1}, {0, -2, -2, 2}};
    for (const MoveCase& c : vertical) {
        expect_move(bob, BOB_BOUNCE, Axis::y, c, 50);
    }
}

TEST_F(SpriteMotion, EdgesComeFromTheClipRectangle)
{
    const ScopedClip clip(100, 299, 50, 149);
    bob.width = 20;
    bob.height = 10;
    struct Case {
        int attr;
        float x, xv, y, yv;                  // before the move
        float new_x, new_xv, new_y, new_yv;  // after it
    };
    // The wrap case sends x from 300, past 299, to 100-20=80, and y from 38.5, below 50-10=40, to
    // 149. The bounce case flips x at 280+20=300 and y at 49, which is below 50.
    const Case cases[] = {
        {BOB_WRAP, 299, 1, 39, -0.5f, 80, 1, 149, -0.5f},
        {BOB_BOUNCE, 279, 1, 51, -2, 280, -1, 49, 2},
    };
    for (const Case& c : cases) {
        bob.attr = c.attr;
        bob.x = c.x;
        bob.xv = c.xv;
        bob.y = c.y;
        bob.yv = c.yv;
        Move_BOB(&bob);
        EXPECT_EQ(c.new_x, bob.x) << c.attr;
        EXPECT_EQ(c.new_xv, bob.xv) << c.attr;
        EXPECT_EQ(c.new_y, bob.y) << c.attr;
        EXPECT_EQ(c.new_yv, bob.yv) << c.attr;
    }
}

TEST_F(SpriteMotion, PlainMotionAddsTheVelocity)
{
    bob.attr = BOB_VISIBLE;
    bob.x = 630;
    bob.y = 470;
    bob.xv = 2.5f;
    bob.yv = 20;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(1, Move_BOB(&bob));
    }
    // No clip applies without a flag: 630+4×2.5=640 and 470+4×20=550.
    EXPECT_EQ(640, bob.x);
    EXPECT_EQ(550, bob.y);
    EXPECT_EQ(0, Move_BOB(nullptr));
}

// --- Collisions ---------------------------------------------------------------

TEST(SpriteCollision, ShrunkBoxesDecide)
{
    BOB_TYP diver{};
    diver.width = 56;
    diver.height = 72;
    diver.x = 100;
    diver.y = 100;
    BOB_TYP barrel{};
    barrel.width = 72;
    barrel.height = 84;
    struct Case {
        float x, y;
        int expected;
    };
    // The distances in the comments are between the points the library derives from each box, and
    // a collision needs strictly less than the limit: 47 collides and 48 does not.
    const Case cases[] = {
        {147, 100, 0}, {140, 100, 1},                 // dx 53 and 46 against 48
        {141, 100, 1}, {142, 100, 0},                 // dx 47 and 48
        {141.9f, 100, 1},                             // reference point 168.9 truncated to 168
        {100, 153, 1}, {100, 154, 0},                 // dy 58 and 59 against 59
        {47, 100, 1}, {46, 100, 0},                   // to the left: dx 47 and 48
    };
    for (const Case& c : cases) {
        barrel.x = c.x;
        barrel.y = c.y;
        EXPECT_EQ(c.expected, Collision_BOBS(&diver, &barrel)) << c.x << "," << c.y;
        // The test must give the same answer with the two sprites in either order.
        EXPECT_EQ(c.expected, Collision_BOBS(&barrel, &diver)) << c.x << "," << c.y;
    }
    // Visibility and flags play no part.
    barrel.x = 140;
    barrel.y = 100;
    barrel.attr = 0;
    EXPECT_EQ(1, Collision_BOBS(&diver, &barrel));
    EXPECT_EQ(0, Collision_BOBS(nullptr, &barrel));
    EXPECT_EQ(0, Collision_BOBS(&diver, nullptr));
}

TEST(SpriteCollision, FarOffOrUndefinedPositionsDoNotCollide)
{
    BOB_TYP a{};
    a.width = 72;
    a.height = 84;
    BOB_TYP b = a;
    // Huge, infinite or NaN offsets on either axis must give no collision.
    for (const float far : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        b.x = far;
        EXPECT_EQ(0, Collision_BOBS(&a, &b)) << far;
        b.x = 0;
        b.y = far;
        EXPECT_EQ(0, Collision_BOBS(&a, &b)) << far;
        b.y = 0;
    }
    a.x = 1e30f;
    b.x = 1e30f;
    // Equal positions collide even at 1e30, because the distance between them is zero.
    EXPECT_EQ(1, Collision_BOBS(&a, &b));
}

TEST(SpriteCollision, TestOnRectanglesGivenAsNumbers)
{
    struct Case {
        int x1, y1, w1, h1, x2, y2, w2, h2;
        int expected;
    };
    // Two 8×8 boxes collide at an offset of 5 and not at 6, on either axis. The 56×72 and 72×84
    // rows give the same results as the sprite cases at 140 and 147. Opposite integer extremes
    // must not come out as a collision, while a distance of 10 near INT_MAX must still collide.
    const Case cases[] = {
        {0, 0, 8, 8, 6, 0, 8, 8, 0},
        {0, 0, 8, 8, 5, 0, 8, 8, 1},
        {0, 0, 8, 8, 0, -6, 8, 8, 0},
        {0, 0, 8, 8, 0, -5, 8, 8, 1},
        {100, 100, 56, 72, 140, 100, 72, 84, 1},
        {100, 100, 56, 72, 147, 100, 72, 84, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},  // empty boxes never overlap
        {INT_MAX, INT_MAX, 64, 64, INT_MIN, INT_MIN, 64, 64, 0},
        {INT_MAX - 10, 0, 64, 64, INT_MAX - 20, 0, 64, 64, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Collision_Test(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2))
            << c.x1 << "," << c.y1 << " " << c.w1 << "x" << c.h1 << " / " << c.x2 << "," << c.y2 << " " << c.w2
            << "x" << c.h2;
    }
}

// --- Colour scans -------------------------------------------------------------

// Screen-sized memory whose rows are wider than the screen, as a locked surface's are;
// the padding holds the colour being looked for, so reading it would show.
class ColourScan : public ::testing::Test {
protected:
    // Rows are 656 bytes, which leaves 16 padding bytes after the 640 visible ones.
    static constexpr int pitch = 656;

    void SetUp() override
    {
        // The memory size and every case assume a 640×480 screen.
        ASSERT_EQ(640, screen_width);
        ASSERT_EQ(480, screen_height);
        for (int y = 0; y < 480; ++y) {
            std::memset(&memory[static_cast<size_t>(y) * pitch + 640], 29, pitch - 640);
        }
    }

    std::vector<uint8_t> memory = std::vector<uint8_t>(static_cast<size_t>(pitch) * 480, 0);
};

TEST_F(ColourScan, CornersAreClampedToTheScreenAndNotExchanged)
{
    struct Case {
        int x1, y1, x2, y2;
        int px, py;  // where the colour is
        int expected;
    };
    // Corners are clamped into the screen, and both ends are inclusive: -5..700 covers columns 0
    // to 639, and 700..800 covers column 639 alone. A start corner beyond the end corner on either
    // axis finds nothing, even at the corners themselves.
    const Case cases[] = {
        {-5, 0, 700, 0, 639, 0, 1},    {-5, 0, 700, 0, 0, 0, 1},       {-5, 0, 700, 0, 5, 1, 0},
        {700, 10, 800, 10, 639, 10, 1}, {700, 10, 800, 10, 638, 10, 0},
        {50, 10, 40, 10, 45, 10, 0},    {50, 10, 40, 10, 50, 10, 0},
        {10, -84, 50, -32, 30, 0, 1},   {10, -84, 50, -32, 30, 1, 0},
        {0, 500, 10, 600, 5, 479, 1},   {10, 20, 50, 73, 50, 73, 1},    {10, 20, 50, 73, 51, 73, 0},
        {10, 20, 50, 73, 50, 74, 0},    {10, 20, 50, 73, 10, 20, 1},    {10, 20, 50, 73, 9, 20, 0},
        {10, 30, 50, 20, 30, 25, 0},
    };
    for (const Case& c : cases) {
        // One pixel is set for each case and cleared afterwards, so every case sees only its own
        // colour besides the padding.
        memory[static_cast<size_t>(c.py) * pitch + c.px] = 29;
        EXPECT_EQ(c.expected, Color_Scan(c.x1, c.y1, c.x2, c.y2, 29, 29, memory.data(), pitch))
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") colour at " << c.px << ","
            << c.py;
        memory[static_cast<size_t>(c.py) * pitch + c.px] = 0;
    }
}

TEST_F(ColourScan, EightBitScanTakesARangeSixteenBitOnlyItsTwoEnds)
{
    std::vector<uint16_t> memory16(static_cast<size_t>(pitch) * 480, 0);
    struct Case {
        int value;
        int start, end;
        int found8, found16;
    };
    // The 8-bit scan matches anything from start to end inclusive, and a reversed range matches
    // nothing. The 16-bit scan matches only a value equal to one of the two ends, so 15 in 10..20
    // fails while 20 against 20,10 succeeds.
    const Case cases[] = {
        {15, 10, 20, 1, 0}, {10, 10, 20, 1, 1}, {20, 10, 20, 1, 1}, {9, 10, 20, 0, 0},
        {21, 10, 20, 0, 0}, {15, 20, 10, 0, 0}, {20, 20, 10, 0, 1}, {255, 200, 255, 1, 1},
    };
    for (const Case& c : cases) {
        memory[static_cast<size_t>(100) * pitch + 200] = static_cast<uint8_t>(c.value);
        memory16[static_cast<size_t>(100) * pitch + 200] = static_cast<uint16_t>(c.value);
        EXPECT_EQ(c.found8, Color_Scan(150, 50, 250, 150, static_cast<uint8_t>(c.start),
                                       static_cast<uint8_t>(c.end), memory.data(), pitch))
            << c.value << " in " << c.start << ".." << c.end;
        EXPECT_EQ(c.found16, Color_Scan16(150, 50, 250, 150, static_cast<uint16_t>(c.start),
                                          static_cast<uint16_t>(c.end),
                                          reinterpret_cast<uint8_t*>(memory16.data()), pitch * 2))
            << c.value << " against " << c.start << " and " << c.end;
    }
}

TEST_F(ColourScan, SixteenBitScanClampsAndSkipsThePadding)
{
    std::vector<uint16_t> memory16(static_cast<size_t>(pitch) * 480, 0);
    const uint16_t colour = 0xF800;
    for (int y = 0; y < 480; ++y) {
        memory16[static_cast<size_t>(y) * pitch + 640] = colour;
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(memory16.data());
    // Column 640 of every row holds the colour, so a clamped full-screen scan finding nothing
    // shows that padding is never read.
    EXPECT_EQ(0, Color_Scan16(-10, -10, 1000, 1000, colour, colour, bytes, pitch * 2));
    memory16[static_cast<size_t>(479) * pitch + 639] = colour;
    // Off-screen corners clamp to the bottom-right pixel, which matches through the first of the
    // two colours.
    EXPECT_EQ(1, Color_Scan16(700, 500, 800, 900, colour, 0x1234, bytes, pitch * 2));
    // Stopping at column 638 excludes the only matching visible pixel.
    EXPECT_EQ(0, Color_Scan16(0, 0, 638, 479, colour, colour, bytes, pitch * 2));
}

TEST_F(ColourScan, NoMemoryFindsNothing)
{
    // Null memory finds nothing in either scan.
    EXPECT_EQ(0, Color_Scan(0, 0, 10, 10, 0, 255, nullptr, pitch));
    EXPECT_EQ(0, Color_Scan16(0, 0, 10, 10, 0, 0, nullptr, pitch));
}

} // namespace
