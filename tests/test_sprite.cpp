// Sprite objects on the headless display (whose pitch is wider than a row): building,
// cloning and destroying, filling frames from pictures, sequences, the setters, and
// drawing through the colour-keyed, stretched, clipped surface copy.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "testing/display_fixture.h"
#include "testing/golden_image.h"
#include "testing/picture.h"

namespace {

using reef_testing::Picture;
using reef_testing::PixelFn;

// The pixels of a surface as `width` x `height` values without the pitch's padding.
std::vector<uint32_t> pixels_of(platform::Surface* surface)
{
    // Reads the surface row by row using the pitch as the row stride, so any padding past `width`
    // pixels is skipped. The result is indexed as y * width + x.
    int width = 0;
    int height = 0;
    EXPECT_TRUE(platform::surface_size(surface, width, height));
    // Format 8 is stored one byte per pixel, and every other format two bytes. The 8-bit and
    // 16-bit displays used below depend on this.
    const int bytes = platform::surface_pixel_format(surface) == 8 ? 1 : 2;
    int pitch = 0;
    const uint8_t* memory = DDraw_Lock_Surface(surface, &pitch);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0);
    // If the lock returned null, the loop body never runs and the result stays all zeros.
    for (int y = 0; memory != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t v = 0;
            // Copies `bytes` bytes into a zeroed 32-bit value, so the bytes not copied stay zero.
            // The ptrdiff_t cast keeps y * pitch from being computed in int.
            std::memcpy(&v, memory + static_cast<ptrdiff_t>(y) * pitch + x * bytes, static_cast<size_t>(bytes));
            out[static_cast<size_t>(y) * width + x] = v;
        }
    }
    // Unlock is called even when the lock gave no memory.
    DDraw_Unlock_Surface(surface);
    return out;
}

// Writes pixel(x, y) into every pixel of the surface, using the same pitch and byte-size rules as
// pixels_of, so a painted surface reads back as the same values.
void paint(platform::Surface* surface, const PixelFn& pixel)
{
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform::surface_size(surface, width, height));
    const int bytes = platform::surface_pixel_format(surface) == 8 ? 1 : 2;
    int pitch = 0;
    uint8_t* memory = DDraw_Lock_Surface(surface, &pitch);
    // ASSERT_* in a void helper only returns from paint. The calling test goes on with the surface
    // unpainted.
    ASSERT_NE(nullptr, memory);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, y);
            // Only the low `bytes` bytes of the 32-bit value are stored, so 8-bit surfaces keep
            // one byte of each value.
            std::memcpy(memory + static_cast<ptrdiff_t>(y) * pitch + x * bytes, &v, static_cast<size_t>(bytes));
        }
    }
    DDraw_Unlock_Surface(surface);
}

// A frame with a key-coloured (0) diagonal pattern among varied colours.
uint32_t frame_value(int x, int y)
{
    // (x + y) % 7 == 0 gives key 0 on diagonals, for example (3, 4). Other pixels get 1 to 240,
    // for example (1, 0) gives 1 + 3 = 4. Adding a frame index of up to 6 still stays below
    // background.
    return (x + y) % 7 == 0 ? 0 : static_cast<uint32_t>(1 + (x * 3 + y * 5) % 240);
}

// Lies above every value frame_value can give, even with a frame index added, so any pixel a
// sprite writes differs from an untouched one.
constexpr uint32_t background = 250;

// What a keyed copy of `frame` drawn into `rect` and cut by `clip` leaves on a
// `width`-wide surface: each destination pixel takes the source pixel under its centre.
void expect_drawn(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int width,
                  const RECT& rect, int frame_width, int frame_height, const PixelFn& frame, const RECT& clip)
{
    // Starts from the surface before drawing, so pixels outside the rect, the clip or the key must
    // stay unchanged.
    std::vector<uint32_t> expected = before;
    const int dw = rect.right - rect.left;
    const int dh = rect.bottom - rect.top;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) {
                continue;
            }
            // Samples at the centre of each destination pixel: floor((2 * dx + 1) * frame_width /
            // (2 * dw)). With dw 144, frame_width 72 and dx 21, this is 43 * 72 / 288 = 10.75, so
            // source column 10. The 64-bit arithmetic keeps large sizes from overflowing.
            const int sx = static_cast<int>((2LL * (x - rect.left) + 1) * frame_width / (2LL * dw));
            const int sy = static_cast<int>((2LL * (y - rect.top) + 1) * frame_height / (2LL * dh));
            const uint32_t v = frame(sx, sy);
            // Key-coloured source pixels leave the destination as it was.
            if (v != 0) {
                expected[static_cast<size_t>(y) * width + x] = v;
            }
        }
    }
    size_t wrong = 0;
    size_t first = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Counts every mismatch, but `wrong++ == 0` is true only on the first, so `first` keeps
        // the earliest wrong index.
        if (expected[i] != after[i] && wrong++ == 0) {
            first = i;
        }
    }
    // The flat index is split back into x and y with the surface width. When nothing is wrong the
    // message is never shown.
    EXPECT_EQ(0u, wrong) << "first wrong pixel at " << first % width << "," << first / width << ": "
                         << after[first] << " instead of " << expected[first];
}

// Fixture for tests that start the 640 x 480 display, then use the back buffer lpddsback filled
// with background, plus three sprite records that TearDown always destroys.
class SpriteTest : public reef_testing::DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The depth comes from display_bits, so the 16-bit subclass reuses every helper with a
        // 16-bit display.
        ASSERT_EQ(1, DDraw_Init(640, 480, display_bits(), 0));
        // A known, uniform back buffer lets expect_drawn predict every pixel outside the drawn
        // sprite.
        DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(background));
    }

    void TearDown() override
    {
        // Runs even for records a test never built or already destroyed. The tests below expect
        // Destroy_BOB to return 1 on an already destroyed record. The clone goes before bob, its
        // parent.
        for (BOB_TYP* b : {&clone, &bob, &other}) {
            Destroy_BOB(b);
        }
        DisplayFixture::TearDown();
    }

    // Also the bit depth make_sprite passes to Create_BOB, so frames match the display.
    virtual int display_bits() const { return 8; }

    // A visible sprite of `frames` frames painted with frame_value (plus the frame index).
    void make_sprite(BOB_TYP* b, int x, int y, int width, int height, int frames = 1)
    {
        // The argument after DDSCAPS_SYSTEMMEMORY is the colour key, as
        // TheColourKeyIsTheOneGivenAtCreation shows, and it is 0 here, matching frame_value's key
        // pixels.
        ASSERT_EQ(1, Create_BOB(b, x, y, width, height, frames, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY,
                                0, display_bits()));
        for (int i = 0; i < frames; ++i) {
            // Frame i holds frame_value + i except at key pixels, which stay 0. This makes frames
            // tell apart when drawn while keeping the same transparent pattern.
            paint(b->frames[i], [i](int fx, int fy) { return frame_value(fx, fy) == 0 ? 0 : frame_value(fx, fy) + i; });
        }
    }

    // The clip rectangle for drawing into the whole back buffer.
    const RECT screen{0, 0, 640, 480};
    // Value-initialised, so a test that leaves a record unused still hands TearDown a zeroed
    // record.
    BOB_TYP bob{};
    BOB_TYP other{};
    BOB_TYP clone{};
};

// --- Building, cloning, destroying -------------------------------------------

TEST_F(SpriteTest, CreateFillsTheRecordAndMakesKeyedFrameSurfaces)
{
    // Filling every byte with 0x5A shows which fields Create_BOB writes and which it leaves, such
    // as user_ints.
    std::memset(&bob, 0x5A, sizeof bob);
    bob.extra_width = 3;
    // The attribute is passed as the raw number 18, and the record keeps it unchanged.
    ASSERT_EQ(1, Create_BOB(&bob, 10, -20, 72, 84, 4, 18, DDSCAPS_SYSTEMMEMORY, 0, 8));
    EXPECT_EQ(1, bob.state);
    EXPECT_EQ(18, bob.attr);
    EXPECT_EQ(0, bob.anim_done);
    EXPECT_EQ(10.0f, bob.x);
    EXPECT_EQ(-20.0f, bob.y);
    EXPECT_EQ(0.0f, bob.xv);
    EXPECT_EQ(0.0f, bob.yv);
    EXPECT_EQ(72, bob.width);
    EXPECT_EQ(84, bob.height);
    // A preset extra_width is kept, and it widens each frame surface (72 + 3 = 75) without
    // changing width.
    EXPECT_EQ(3, bob.extra_width);
    EXPECT_EQ(8, bob.bpp);
    // OR-ing the fields checks that all four are zero in one comparison.
    EXPECT_EQ(0, bob.timer_a | bob.timer_b | bob.timer_a_max | bob.timer_b_max);
    EXPECT_EQ(0, bob.cur_frame | bob.cur_anim | bob.anim_ticks | bob.anim_pos | bob.anim_speed);
    EXPECT_EQ(4, bob.num_frames);
    EXPECT_EQ(0x5A5A5A5A, bob.user_ints[0]);
    EXPECT_EQ(0x5A5A5A5A, bob.user_ints[15]);
    // Exactly the first num_frames slots get surfaces, and the rest are null.
    for (int i = 0; i < MAX_BOB_FRAMES; ++i) {
        EXPECT_EQ(i < 4, bob.frames[i] != nullptr) << i;
    }
    for (int32_t* sequence : bob.anim_seqs) {
        EXPECT_EQ(nullptr, sequence);
    }
    // The extra columns are part of the surface but never drawn.
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform::surface_size(bob.frames[3], width, height));
    EXPECT_EQ(75, width);
    EXPECT_EQ(84, height);
}

TEST_F(SpriteTest, CreateWithNoFramesSucceedsAndImpossibleCountsAreRefused)
{
    // The short form relies on Create_BOB's default memory flags, key and depth. A count of zero
    // is accepted and makes no surfaces.
    ASSERT_EQ(1, Create_BOB(&bob, 0, 0, 16, 16, 0, BOB_VISIBLE));
    for (platform::Surface* frame : bob.frames) {
        EXPECT_EQ(nullptr, frame);
    }
    EXPECT_EQ(0, Draw_BOB(&bob, lpddsback));  // no frame to draw
    // Negative, one past MAX_BOB_FRAMES, and far too large counts are refused before the record is
    // touched. The memcmp proves it stays byte-identical.
    for (const int count : {-1, MAX_BOB_FRAMES + 1, 1000}) {
        BOB_TYP untouched{};
        untouched.user_ints[0] = 7;
        const BOB_TYP before = untouched;
        EXPECT_EQ(0, Create_BOB(&untouched, 0, 0, 16, 16, count, BOB_VISIBLE)) << count;
        EXPECT_EQ(0, std::memcmp(&before, &untouched, sizeof untouched)) << count;
    }
    // MAX_BOB_FRAMES itself is accepted and fills the last slot.
    ASSERT_EQ(1, Create_BOB(&other, 0, 0, 4, 4, MAX_BOB_FRAMES, BOB_VISIBLE));
    EXPECT_NE(nullptr, other.frames[MAX_BOB_FRAMES - 1]);
}

TEST_F(SpriteTest, FailedCreateKeepsTheFramesMadeSoFarForDestroyToRelease)
{
    // With this injected surface-creation fault, the checks below show the first two frames made
    // and the later ones left null.
    platform::fault_inject("surface.create", 1, 2);
    EXPECT_EQ(0, Create_BOB(&bob, 0, 0, 32, 32, 5, BOB_VISIBLE));
    EXPECT_NE(nullptr, bob.frames[0]);
    EXPECT_NE(nullptr, bob.frames[1]);
    for (int i = 2; i < MAX_BOB_FRAMES; ++i) {
        EXPECT_EQ(nullptr, bob.frames[i]) << i;
    }
    // num_frames still reports the requested count, so it cannot tell how many frames exist.
    EXPECT_EQ(5, bob.num_frames);
    bob.cur_frame = 3;  // a frame that was never made draws nothing
    EXPECT_EQ(0, Draw_BOB(&bob, lpddsback));
    // Destroy releases the partial set and reports success.
    EXPECT_EQ(1, Destroy_BOB(&bob));
}

TEST_F(SpriteTest, CloneIsTheParentMarkedAsCloneAndSharesItsFrames)
{
    make_sprite(&bob, 5, 6, 24, 20, 2);
    // Slot 0 holds a sequence, so the clone's copy of anim_seqs can be compared too.
    const int sequence[] = {1, 0};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, sequence));
    bob.user_ints[1] = 42;
    const BOB_TYP parent = bob;

    // Cloning into itself is refused, and the memcmp shows the record unchanged.
    EXPECT_EQ(0, Clone_BOB(&bob, &bob));
    EXPECT_EQ(0, std::memcmp(&parent, &bob, sizeof bob));
    EXPECT_EQ(0, Clone_BOB(nullptr, &clone));
    EXPECT_EQ(0, Clone_BOB(&bob, nullptr));

    // The parent stays byte-identical, and the clone is the parent with only BOB_CLONE added to
    // attr. Its frame and sequence pointers are therefore the parent's own.
    ASSERT_EQ(1, Clone_BOB(&bob, &clone));
    EXPECT_EQ(0, std::memcmp(&parent, &bob, sizeof bob));
    EXPECT_EQ(parent.attr | BOB_CLONE, clone.attr);
    BOB_TYP unmarked = clone;
    unmarked.attr = parent.attr;
    EXPECT_EQ(0, std::memcmp(&parent, &unmarked, sizeof parent));

    // A clone of a clone is a clone too.
    ASSERT_EQ(1, Clone_BOB(&clone, &other));
    EXPECT_NE(0, other.attr & BOB_CLONE);

    // Frames painted into the parent after cloning show in the clone; positions are its own.
    paint(bob.frames[0], [](int, int) { return 77u; });
    Set_Pos_BOB(&clone, 300, 200);
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_BOB(&clone, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{300, 200, 324, 220}, 24, 20,
                 [](int, int) { return 77u; }, screen);
    // Set_Pos_BOB on the clone did not move the parent.
    EXPECT_EQ(5.0f, bob.x);
}

TEST_F(SpriteTest, DestroyingAClonePutsNothingAwayAndDestroyIsSafeTwice)
{
    make_sprite(&bob, 100, 100, 16, 16);
    const int sequence[] = {0};
    // The parent has a sequence in slot 4, so destroying the clone can be checked for leaving it.
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 4, 1, sequence));
    ASSERT_EQ(1, Clone_BOB(&bob, &clone));
    // Destroying a clone clears its own frame and sequence pointers and returns 1. It then has
    // nothing to draw.
    EXPECT_EQ(1, Destroy_BOB(&clone));
    for (platform::Surface* frame : clone.frames) {
        EXPECT_EQ(nullptr, frame);
    }
    EXPECT_EQ(nullptr, clone.anim_seqs[4]);
    EXPECT_EQ(0, Draw_BOB(&clone, lpddsback));

    // The parent still draws and still has its sequence.
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{100, 100, 116, 116}, 16, 16, frame_value, screen);
    ASSERT_NE(nullptr, bob.anim_seqs[4]);
    EXPECT_EQ(0, bob.anim_seqs[4][0]);

    // Destroy clears the surfaces and sequences but leaves position and num_frames as they were.
    const float x = bob.x;
    EXPECT_EQ(1, Destroy_BOB(&bob));
    EXPECT_EQ(nullptr, bob.frames[0]);
    EXPECT_EQ(nullptr, bob.anim_seqs[4]);
    EXPECT_EQ(x, bob.x);
    EXPECT_EQ(1, bob.num_frames);
    // A second destroy still returns 1. A null record returns 0.
    EXPECT_EQ(1, Destroy_BOB(&bob));
    EXPECT_EQ(0, Draw_BOB(&bob, lpddsback));
    EXPECT_EQ(0, Destroy_BOB(nullptr));
}

// A parent, its clone and a clone of the clone, destroyed one by one in each order: a
// sequence the parent reloads after cloning stays with the clones, whoever is left
// still animates and draws its own frames, and the frames go once the last one does.
TEST_F(SpriteTest, ClonesKeepWhatTheyWereMadeWithWhateverHappensToTheOthers)
{
    struct Case {
        const char* name;
        // Indexes into `records` below, so 0 is bob, 1 clone, 2 other.
        int order[3];  // 0 the parent, 1 its clone, 2 the clone's clone
    };
    const Case cases[] = {
        {"parent first", {0, 1, 2}},
        {"clones first", {2, 1, 0}},
        {"the middle one first", {1, 0, 2}},
    };
    BOB_TYP* const records[3] = {&bob, &clone, &other};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds bob from scratch, since the previous case destroyed all three
        // records. Frame k draws as frame_value + k.
        make_sprite(&bob, 10, 10, 16, 12, 7);
        // BOB_MULTI_ANIM makes Animate_BOB step cur_frame through the current sequence.
        bob.attr = BOB_VISIBLE | BOB_MULTI_ANIM;
        const int made_with[] = {1, 2, 3};
        ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 3, made_with));
        ASSERT_EQ(1, Clone_BOB(&bob, &clone));
        ASSERT_EQ(1, Clone_BOB(&clone, &other));
        // The parent reloads its slot twice; the clones keep the sequence they were made
        // with, and a sequence a clone loads itself is its own.
        const int reloaded[] = {5, 6};
        // The parent reloads slot 0 after cloning. The expectations below show the clones still
        // following {1, 2, 3} while the parent follows {5, 6}.
        ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, made_with));
        ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 2, reloaded));
        const int own[] = {4};
        // A sequence loaded into the clone's clone stays its own, and the check below shows the
        // parent's slot 1 still null.
        ASSERT_EQ(1, Load_Animation_BOB(&other, 1, 1, own));
        const std::vector<int> sequences[3] = {{5, 6}, {1, 2, 3}, {1, 2, 3}};
        for (int i = 0; i < 3; ++i) {
            Set_Pos_BOB(records[i], 10 + 100 * i, 10);
            // Selecting animation 0 restarts it, so one Animate_BOB call shows the second entry: 6
            // for the parent and 2 for each clone.
            Set_Animation_BOB(records[i], 0);
            ASSERT_EQ(1, Animate_BOB(records[i]));
            EXPECT_EQ(sequences[i][1], records[i]->cur_frame) << "record " << i;
        }
        EXPECT_EQ(nullptr, bob.anim_seqs[1]);
        // Kept to test afterwards whether the shared surface still exists.
        platform::Surface* const shared_frame = bob.frames[2];

        bool gone[3] = {false, false, false};
        for (const int leaving : c.order) {
            ASSERT_EQ(1, Destroy_BOB(records[leaving]));
            // The second destroy must return 1 and must not release anything the survivors still
            // draw.
            ASSERT_EQ(1, Destroy_BOB(records[leaving]));  // a second destroy lets go of nothing
            gone[leaving] = true;
            for (int i = 0; i < 3; ++i) {
                if (gone[i]) {
                    continue;
                }
                // Each survivor steps on through its own sequence, twice, and draws the frame.
                const std::vector<int>& sequence = sequences[i];
                for (int step = 0; step < 2; ++step) {
                    size_t at = 0;
                    // Finds the frame now shown in the survivor's sequence. Each sequence has
                    // distinct entries, so the match is unique.
                    while (at < sequence.size() && sequence[at] != records[i]->cur_frame) {
                        ++at;
                    }
                    ASSERT_LT(at, sequence.size()) << "record " << i << " shows frame " << records[i]->cur_frame;
                    ASSERT_EQ(1, Animate_BOB(records[i]));
                    // Steps wrap at the end: in {5, 6}, frame 6 is followed by 5.
                    EXPECT_EQ(sequence[(at + 1) % sequence.size()], records[i]->cur_frame) << "record " << i;
                }
                const int shown = records[i]->cur_frame;
                // Refilling per survivor lets each draw be checked alone, since the three sprites'
                // rects do not overlap.
                DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(background));
                const std::vector<uint32_t> before = pixels_of(lpddsback);
                ASSERT_EQ(1, Draw_BOB(records[i], lpddsback)) << "record " << i;
                // Survivor i sits at x = 10 + 100 * i, and each frame is 16 x 12.
                expect_drawn(before, pixels_of(lpddsback), 640, RECT{10 + 100 * i, 10, 26 + 100 * i, 22}, 16, 12,
                             [shown](int x, int y) { return frame_value(x, y) == 0 ? 0 : frame_value(x, y) + shown; },
                             screen);
            }
            int width = 0;
            int height = 0;
            const bool last = gone[0] && gone[1] && gone[2];
            // surface_size succeeds while any of the three remains and fails once the last is
            // destroyed, so shared frames go only with the last record.
            EXPECT_EQ(!last, platform::surface_size(shared_frame, width, height)) << "after record " << leaving;
        }
    }
}

// --- Frames and sequences -----------------------------------------------------

TEST_F(SpriteTest, FramesAreCutFromCellsOrPixelPositions)
{
    // Values run from 1 to 251 and are never 0, so no picture pixel is the key.
    const PixelFn picture_value = [](int x, int y) { return static_cast<uint32_t>((x * 7 + y * 13) % 251 + 1); };
    Picture picture(240, 160, 8, picture_value);
    ASSERT_EQ(1, Create_BOB(&bob, 0, 0, 56, 72, 4, BOB_VISIBLE));
    struct Case {
        int frame, cx, cy, mode;
        int left, top;  // picture pixel of the frame's top-left pixel
    };
    // Mode 0 addresses cells: cell (cx, cy) starts at 1 + cx * 57 and 1 + cy * 73, for example cx
    // 1 gives 58 and cy 1 gives 74. Modes 1 and 7 take cx and cy as a pixel position.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 58, 1}, {2, 0, 1, 0, 1, 74}, {3, 5, 9, 1, 5, 9}, {3, 5, 9, 7, 5, 9},
    };
    for (const Case& c : cases) {
        // Resetting attr each time checks that every successful load adds BOB_LOADED.
        bob.attr = BOB_VISIBLE;
        ASSERT_EQ(1, Load_Frame_BOB(&bob, &picture.record, c.frame, c.cx, c.cy, c.mode));
        EXPECT_EQ(BOB_VISIBLE | BOB_LOADED, bob.attr);
        const std::vector<uint32_t> frame = pixels_of(bob.frames[c.frame]);
        size_t wrong = 0;
        for (int y = 0; y < 72; ++y) {
            for (int x = 0; x < 56; ++x) {
                // Adding the comparison counts the mismatches.
                wrong += frame[static_cast<size_t>(y) * 56 + x] != picture_value(c.left + x, c.top + y);
            }
        }
        EXPECT_EQ(0u, wrong) << "cell " << c.cx << "," << c.cy << " mode " << c.mode;
    }
}

TEST_F(SpriteTest, CellReachingOutsideThePictureCopiesWhatLiesInside)
{
    // Values start at 100, so they differ from both 0 and the 9 painted beforehand.
    const PixelFn picture_value = [](int x, int y) { return static_cast<uint32_t>(100 + x + 10 * y); };
    Picture picture(20, 10, 8, picture_value);
    ASSERT_EQ(1, Create_BOB(&bob, 0, 0, 8, 8, 1, BOB_VISIBLE));
    struct Case {
        int x, y;
    };
    // Cases overlap the right and bottom edges, then the left and top edges, then lie wholly
    // outside to the right and above.
    for (const Case c : {Case{16, 6}, Case{-3, -5}, Case{30, 2}, Case{2, -40}}) {
        // Pre-painting 9 proves that pixels falling outside the picture are written as 0, not left
        // as they were.
        paint(bob.frames[0], [](int, int) { return 9u; });
        ASSERT_EQ(1, Load_Frame_BOB(&bob, &picture.record, 0, c.x, c.y, 1));
        const std::vector<uint32_t> frame = pixels_of(bob.frames[0]);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int px = c.x + x;
                const int py = c.y + y;
                const bool inside = px >= 0 && px < 20 && py >= 0 && py < 10;
                EXPECT_EQ(inside ? picture_value(px, py) : 0u, frame[static_cast<size_t>(y) * 8 + x])
                    << "cell at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteTest, LoadingAFrameThatCannotBeFilledGivesZero)
{
    Picture picture(64, 64, 8, [](int, int) { return 5u; });
    Picture picture16(64, 64, 16, [](int, int) { return 5u; });
    ASSERT_EQ(1, Create_BOB(&bob, 0, 0, 8, 8, 2, BOB_VISIBLE));
    EXPECT_EQ(0, Load_Frame_BOB(nullptr, &picture.record, 0, 0, 0, 0));
    EXPECT_EQ(0, Load_Frame_BOB(&bob, nullptr, 0, 0, 0, 0));
    // Negative, one past num_frames (2), MAX_BOB_FRAMES and a huge index are all refused.
    for (const int frame : {-1, 2, MAX_BOB_FRAMES, 100000}) {
        EXPECT_EQ(0, Load_Frame_BOB(&bob, &picture.record, frame, 0, 0, 0)) << frame;
    }
    // 16-bit pixels neither come from an 8-bit picture nor fit 8-bit frames.
    EXPECT_EQ(0, Load_Frame_BOB16(&bob, &picture.record, 0, 0, 0, 0));
    EXPECT_EQ(0, Load_Frame_BOB16(&bob, &picture16.record, 0, 0, 0, 0));
    // The injected lock fault makes this load fail without setting BOB_LOADED. The following load
    // succeeds.
    platform::fault_inject("surface.lock", 1);
    EXPECT_EQ(0, Load_Frame_BOB(&bob, &picture.record, 0, 0, 0, 0));
    EXPECT_EQ(BOB_VISIBLE, bob.attr);
    EXPECT_EQ(1, Load_Frame_BOB(&bob, &picture.record, 1, 0, 0, 0));
    EXPECT_EQ(BOB_VISIBLE | BOB_LOADED, bob.attr);
}

TEST_F(SpriteTest, SequencesAreCopiedWithAnEndMark)
{
    int sequence[] = {0, 1, 0, 2};
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 15, 4, sequence));
    // Changing the caller's array after the load leaves the stored copy untouched.
    sequence[1] = 99;  // the caller's array need not outlive the call
    // The stored copy ends with -1 after the caller's entries.
    const int32_t expected[] = {0, 1, 0, 2, -1};
    ASSERT_NE(nullptr, bob.anim_seqs[15]);
    EXPECT_EQ(0, std::memcmp(expected, bob.anim_seqs[15], sizeof expected));

    // Loading the slot again replaces the earlier copy (the sanitizer run sees a leak).
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 15, 1, sequence + 3));
    EXPECT_EQ(2, bob.anim_seqs[15][0]);
    EXPECT_EQ(-1, bob.anim_seqs[15][1]);
    // An empty sequence with a null array still stores the end mark alone.
    ASSERT_EQ(1, Load_Animation_BOB(&bob, 0, 0, nullptr));
    EXPECT_EQ(-1, bob.anim_seqs[0][0]);

    // Null record, slot out of range on either side, negative length, and a null array with a
    // non-zero length are all refused.
    EXPECT_EQ(0, Load_Animation_BOB(nullptr, 0, 4, sequence));
    EXPECT_EQ(0, Load_Animation_BOB(&bob, -1, 4, sequence));
    EXPECT_EQ(0, Load_Animation_BOB(&bob, MAX_BOB_ANIMATIONS, 4, sequence));
    EXPECT_EQ(0, Load_Animation_BOB(&bob, 1, -1, sequence));
    EXPECT_EQ(0, Load_Animation_BOB(&bob, 1, 3, nullptr));
    // None of the refused loads created slot 1.
    EXPECT_EQ(nullptr, bob.anim_seqs[1]);
}

TEST_F(SpriteTest, SettersChangeOnlyTheirFields)
{
    make_sprite(&bob, 0, 0, 8, 8);
    // Non-zero values in the fields the setters might touch let the memcmp below catch any stray
    // write.
    bob.attr = BOB_VISIBLE | BOB_MULTI_ANIM | BOB_WRAP;
    bob.cur_frame = 3;
    bob.anim_ticks = 2;
    bob.anim_pos = 5;
    const BOB_TYP before = bob;
    EXPECT_EQ(1, Set_Pos_BOB(&bob, -7, 300));
    EXPECT_EQ(1, Set_Vel_BOB(&bob, 2, -3));
    EXPECT_EQ(1, Set_Anim_Speed_BOB(&bob, 4));
    // Besides cur_anim, this resets anim_pos to 0 but leaves cur_frame and anim_ticks, as
    // `expected` records.
    EXPECT_EQ(1, Set_Animation_BOB(&bob, 6));
    EXPECT_EQ(1, Hide_BOB(&bob));
    EXPECT_EQ(BOB_MULTI_ANIM | BOB_WRAP, bob.attr);
    // Hiding twice leaves attr the same as hiding once: only BOB_VISIBLE is cleared.
    EXPECT_EQ(1, Hide_BOB(&bob));
    EXPECT_EQ(BOB_MULTI_ANIM | BOB_WRAP, bob.attr);
    BOB_TYP expected = before;
    expected.x = -7.0f;
    expected.y = 300.0f;
    expected.xv = 2.0f;
    expected.yv = -3.0f;
    expected.anim_speed = 4;
    expected.cur_anim = 6;
    expected.anim_pos = 0;
    expected.attr = BOB_MULTI_ANIM | BOB_WRAP;
    // Compares the whole record, so any field changed beyond those set in `expected` fails.
    EXPECT_EQ(0, std::memcmp(&expected, &bob, sizeof bob));
    EXPECT_EQ(1, Show_BOB(&bob));
    EXPECT_EQ(before.attr, bob.attr);

    EXPECT_EQ(0, Set_Pos_BOB(nullptr, 1, 1));
    EXPECT_EQ(0, Set_Vel_BOB(nullptr, 1, 1));
    EXPECT_EQ(0, Set_Anim_Speed_BOB(nullptr, 1));
    EXPECT_EQ(0, Set_Animation_BOB(nullptr, 1));
    EXPECT_EQ(0, Hide_BOB(nullptr));
    EXPECT_EQ(0, Show_BOB(nullptr));
    // Takes no record and reports success.
    EXPECT_EQ(1, Scroll_BOB());
}

// --- Drawing ------------------------------------------------------------------

TEST_F(SpriteTest, HiddenSpriteIsNotDrawnButDrawingSucceeds)
{
    make_sprite(&bob, 40, 30, 16, 16);
    Hide_BOB(&bob);
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    EXPECT_EQ(1, Draw_Scaled_BOB(&bob, 32, 32, lpddsback));
    // An out-of-range frame index is not checked while hidden, so the draw still returns 1, unlike
    // the visible case in FramesThatDoNotExistAndFailedCopiesDrawNothing.
    bob.cur_frame = 9;  // not looked at while hidden
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    EXPECT_EQ(before, pixels_of(lpddsback));
    bob.cur_frame = 0;
    Show_BOB(&bob);
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{40, 30, 56, 46}, 16, 16, frame_value, screen);
}

TEST_F(SpriteTest, DrawingIsClippedAtEachScreenEdge)
{
    make_sprite(&bob, 0, 0, 72, 84);
    struct Case {
        int x, y;
    };
    // Cases overlap the top, left, right and bottom edges, then two corners, then lie wholly off
    // the right and exactly touch the left edge (-72 + 72 = 0).
    const Case cases[] = {{10, -20}, {-30, 100}, {600, 100}, {300, 430}, {-50, -60}, {620, 460}, {700, 100}, {-72, 0}};
    for (const Case c : cases) {
        DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(background));
        Set_Pos_BOB(&bob, c.x, c.y);
        const std::vector<uint32_t> before = pixels_of(lpddsback);
        EXPECT_EQ(1, Draw_BOB(&bob, lpddsback)) << c.x << "," << c.y;
        // Declared after the draw, so the trace labels only expect_drawn's failures.
        SCOPED_TRACE(testing::Message() << "sprite at " << c.x << "," << c.y);
        expect_drawn(before, pixels_of(lpddsback), 640, RECT{c.x, c.y, c.x + 72, c.y + 84}, 72, 84, frame_value,
                     screen);
    }
}

TEST_F(SpriteTest, TheDestinationsClipperCutsTheCopy)
{
    // A 200 x 150 surface filled with 3 gives a destination with its own clipper, apart from the
    // back buffer.
    platform::Surface* dest = DDraw_Create_Surface(200, 150, 0, 0);
    ASSERT_NE(nullptr, dest);
    DDraw_Fill_Surface(dest, 3);
    const RECT window{20, 30, 180, 130};
    // One clip rectangle, the window, limits drawing instead of the surface bounds.
    platform::Clipper* clipper = DDraw_Attach_Clipper(dest, 1, &window);
    ASSERT_NE(nullptr, clipper);
    make_sprite(&bob, 0, 0, 40, 50);
    // Each placement straddles a corner of the window, so both a row and a column cut apply.
    for (const RECT where : {RECT{10, 100, 50, 150}, RECT{160, 10, 200, 60}}) {
        Set_Pos_BOB(&bob, where.left, where.top);
        const std::vector<uint32_t> before = pixels_of(dest);
        EXPECT_EQ(1, Draw_BOB(&bob, dest));
        expect_drawn(before, pixels_of(dest), 200, where, 40, 50, frame_value, window);
    }
    // Scaled, the source is cut in proportion: the copy resumes mid-frame.
    Set_Pos_BOB(&bob, 15, 25);
    const std::vector<uint32_t> before = pixels_of(dest);
    EXPECT_EQ(1, Draw_Scaled_BOB(&bob, 80, 100, dest));
    expect_drawn(before, pixels_of(dest), 200, RECT{15, 25, 95, 125}, 40, 50, frame_value, window);
    // The clipper is released before the surface it is attached to.
    platform::clipper_release(clipper);
    platform::surface_release(dest);
}

TEST_F(SpriteTest, HalfPixelPositionShrinksTheFrameByAColumn)
{
    // Column x holds x + 1, so each drawn value names its source column.
    const PixelFn columns = [](int x, int) { return static_cast<uint32_t>(x + 1); };
    ASSERT_EQ(1, Create_BOB(&bob, 0, 10, 8, 2, 1, BOB_VISIBLE));
    paint(bob.frames[0], columns);
    // With x at -0.5, seven destination columns (0 to 6) cover the eight-column frame, and column
    // 7 keeps the background.
    bob.x = -0.5f;
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    const std::vector<uint32_t> after = pixels_of(lpddsback);
    // Seven columns for eight: the one whose centre no destination pixel hits is dropped.
    const uint32_t expected[] = {1, 2, 3, 5, 6, 7, 8, background};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(expected[x], after[static_cast<size_t>(10) * 640 + x]) << x;
    }

    make_sprite(&other, 0, 100, 72, 84);
    other.x = -0.5f;
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_BOB(&other, lpddsback));
    // The same narrowing on a larger frame: 72 columns into 71.
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{0, 100, 71, 184}, 72, 84, frame_value, screen);
}

TEST_F(SpriteTest, ScaledDrawingStretchesTheFrameToTheGivenSize)
{
    make_sprite(&bob, 100, 50, 72, 84);
    std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_Scaled_BOB(&bob, 144, 168, lpddsback));
    std::vector<uint32_t> after = pixels_of(lpddsback);
    expect_drawn(before, after, 640, RECT{100, 50, 244, 218}, 72, 84, frame_value, screen);
    // Twice the size: every source pixel covers a 2 x 2 block.
    EXPECT_EQ(frame_value(10, 20), after[static_cast<size_t>(50 + 41) * 640 + 100 + 21]);

    DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(background));
    before = pixels_of(lpddsback);
    bob.x = 600.0f;
    // Half size on the 8-bit display: dw 36 against 72 gives source column 2 * dx + 1, so every
    // odd column.
    EXPECT_EQ(1, Draw_Scaled_BOB16(&bob, 36, 42, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{600, 50, 636, 92}, 72, 84, frame_value, screen);
}

TEST_F(SpriteTest, FramesThatDoNotExistAndFailedCopiesDrawNothing)
{
    make_sprite(&bob, 10, 10, 16, 16, 2);
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    // Negative, one past the two frames, and far out of range all return 0 for both forms while
    // visible.
    for (const int frame : {-1, 2, MAX_BOB_FRAMES, 100000}) {
        bob.cur_frame = frame;
        EXPECT_EQ(0, Draw_BOB(&bob, lpddsback)) << frame;
        EXPECT_EQ(0, Draw_Scaled_BOB(&bob, 32, 32, lpddsback)) << frame;
    }
    bob.cur_frame = 1;
    EXPECT_EQ(0, Draw_BOB(nullptr, lpddsback));
    EXPECT_EQ(0, Draw_Scaled_BOB(nullptr, 8, 8, lpddsback));
    // The 16-bit draw forms refuse a null record too.
    EXPECT_EQ(0, Draw_BOB16(nullptr, lpddsback));
    EXPECT_EQ(0, Draw_Scaled_BOB16(nullptr, 8, 8, lpddsback));
    EXPECT_EQ(0, Draw_BOB(&bob, nullptr));
    // The injected copy fault makes Draw_BOB return 0, and the buffer comparison shows nothing
    // drawn.
    platform::fault_inject("surface.blt", 1);
    EXPECT_EQ(0, Draw_BOB(&bob, lpddsback));
    EXPECT_EQ(before, pixels_of(lpddsback));
    // The next 16-bit draw of the same 8-bit sprite returns 1.
    EXPECT_EQ(1, Draw_BOB16(&bob, lpddsback));
}

TEST_F(SpriteTest, FarOffOrUndefinedPositionsDrawNothing)
{
    make_sprite(&bob, 0, 0, 72, 84);
    const std::vector<uint32_t> before = pixels_of(lpddsback);
    const float inf = std::numeric_limits<float>::infinity();
    // Includes infinities, NaN, and values beyond the int range (±3e9), on each axis in turn.
    const float positions[] = {1e30f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3e9f, -3e9f};
    for (const float p : positions) {
        for (const bool horizontal : {true, false}) {
            bob.x = horizontal ? p : 10.0f;
            bob.y = horizontal ? 10.0f : p;
            // Return values are not checked. The test only requires that none of these draws write
            // pixels.
            Draw_BOB(&bob, lpddsback);
            // Extreme sizes in both directions are combined with each far-off position.
            Draw_Scaled_BOB(&bob, INT_MAX, INT_MAX, lpddsback);
            Draw_Scaled_BOB(&bob, INT_MIN, INT_MIN, lpddsback);
        }
    }
    EXPECT_EQ(before, pixels_of(lpddsback));
}

TEST_F(SpriteTest, TheColourKeyIsTheOneGivenAtCreation)
{
    // The key here is 5, so only pixels equal to 5 are skipped.
    ASSERT_EQ(1, Create_BOB(&bob, 20, 20, 4, 1, 1, BOB_VISIBLE, DDSCAPS_SYSTEMMEMORY, 5, 8));
    const uint32_t row[] = {0, 5, 7, 5};
    paint(bob.frames[0], [&row](int x, int) { return row[x]; });
    EXPECT_EQ(1, Draw_BOB(&bob, lpddsback));
    const std::vector<uint32_t> after = pixels_of(lpddsback);
    // The 0 pixel is drawn, because 0 is not this sprite's key.
    const uint32_t expected[] = {0, background, 7, background};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(expected[x], after[static_cast<size_t>(20) * 640 + 20 + x]) << x;
    }
}

// --- The whole picture ----------------------------------------------------------

// Template sheets as the game's are laid out: cells framed by one-pixel lines (255).
uint32_t sheet_value(int x, int y, int cell_w, int cell_h, uint32_t (*cell)(int x, int y, int index))
{
    // Each cell has a one-pixel border before it, so the period is cell_w + 1. With cell_w 24, x
    // 25 gives cell 1, column -1 (border), and x 26 gives cell 1, column 0.
    const int cx = x / (cell_w + 1);
    const int cy = y / (cell_h + 1);
    const int ix = x % (cell_w + 1) - 1;
    const int iy = y % (cell_h + 1) - 1;
    if (ix < 0 || iy < 0) {
        return 255;
    }
    // Six cells per sheet row. The sheets below have a single row, so the index is cx.
    return cell(ix, iy, cy * 6 + cx);
}

// A fish of 24 x 16 whose tail beats between frames; 0 around it is transparent.
uint32_t fish_cell(int x, int y, int frame)
{
    // Doubled coordinates centre the body at (14.5, 7.5). The test below is an ellipse with
    // half-axes 9 and 4.5 pixels.
    const int dx = 2 * x - 29;
    const int dy = 2 * y - 15;
    if (dx * dx * 81 + dy * dy * 324 < 324 * 81) {
        // A single eye pixel, 15, inside the body.
        if (x == 20 && y == 6) {
            return 15;
        }
        // Body colour differs per frame (40, 60), and x / 3 adds stripes of three columns.
        return static_cast<uint32_t>(40 + frame * 20 + (x / 3) % 2);
    }
    const int tail_half = frame == 0 ? 6 : 3;
    // The tail narrows from x = 0 to x = 5 and is wider in frame 0 (tail_half 6) than in later
    // frames (3).
    if (x < 6 && std::abs(2 * y - 15) < tail_half + (6 - x)) {
        return static_cast<uint32_t>(70 + frame);
    }
    return 0;
}

// A ball of 16 x 16 that changes colour from frame to frame, with a highlight.
uint32_t ball_cell(int x, int y, int frame)
{
    const int dx = 2 * x - 15;
    const int dy = 2 * y - 15;
    // Outside the circle of radius 7.5 centred at (7.5, 7.5) is key 0.
    if (dx * dx + dy * dy >= 15 * 15) {
        return 0;
    }
    // A small highlight of 9 near (5, 5). Elsewhere, 30 colour steps per frame plus a diagonal
    // shade.
    return (x - 5) * (x - 5) + (y - 5) * (y - 5) < 5 ? 9u : static_cast<uint32_t>(120 + frame * 30 + (x + y) / 8);
}

TEST_F(SpriteTest, NineSpritesOverABackgroundMakeTheExpectedPicture)
{
    // Parents cut from their sheets in cell addressing; clones borrow their frames.
    Picture fish_sheet(2 * 25 + 1, 17 + 1, 8, [](int x, int y) { return sheet_value(x, y, 24, 16, fish_cell); });
    Picture ball_sheet(3 * 17 + 1, 17 + 1, 8, [](int x, int y) { return sheet_value(x, y, 16, 16, ball_cell); });
    BOB_TYP fish[5] = {};
    BOB_TYP balls[4] = {};
    ASSERT_EQ(1, Create_BOB(&fish[0], 20, 30, 24, 16, 2, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY, 0, 8));
    ASSERT_EQ(1, Create_BOB(&balls[0], 630, 200, 16, 16, 3, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY, 0, 8));
    for (int i = 0; i < 2; ++i) {
        // Mode 0 cell addressing, where i % 6 and i / 6 follow sheet_value's six cells per row.
        ASSERT_EQ(1, Load_Frame_BOB(&fish[0], &fish_sheet.record, i, i % 6, i / 6, 0));
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(1, Load_Frame_BOB(&balls[0], &ball_sheet.record, i, i % 6, i / 6, 0));
    }
    for (int i = 1; i < 5; ++i) {
        // The clones share fish[0]'s two frames and never load their own.
        ASSERT_EQ(1, Clone_BOB(&fish[0], &fish[i]));
    }
    for (int i = 1; i < 4; ++i) {
        ASSERT_EQ(1, Clone_BOB(&balls[0], &balls[i]));
    }
    Set_Pos_BOB(&fish[1], 60, 40);
    fish[1].cur_frame = 1;
    Set_Pos_BOB(&fish[2], -10, 100);  // cut at the left edge
    Set_Pos_BOB(&fish[3], 200, 200);  // drawn at twice its size
    fish[3].cur_frame = 1;
    // Set directly, because the half-pixel offset narrows the drawn frame by one column, as
    // HalfPixelPositionShrinksTheFrameByAColumn shows.
    fish[4].x = -0.5f;                // a column narrower
    fish[4].y = 300.0f;
    balls[0].cur_frame = 2;           // cut at the right edge
    Set_Pos_BOB(&balls[1], 300, -8);  // cut at the top
    Set_Pos_BOB(&balls[2], 400, 472); // cut at the bottom
    balls[2].cur_frame = 1;
    Set_Pos_BOB(&balls[3], 500, 300);
    Hide_BOB(&balls[3]);

    // A checkerboard of 32-pixel squares with values 100 to 149 by row band, so the transparent
    // pixels of each sprite show a patterned background.
    paint(lpddsback, [](int x, int y) { return static_cast<uint32_t>(100 + y / 24 + ((x / 32 + y / 32) % 2) * 30); });
    for (BOB_TYP& f : fish) {
        // Only fish[3] is drawn scaled, at 48 x 32, twice its 24 x 16 frame.
        EXPECT_EQ(1, &f == &fish[3] ? Draw_Scaled_BOB(&f, 48, 32, lpddsback) : Draw_BOB(&f, lpddsback));
    }
    for (BOB_TYP& b : balls) {
        EXPECT_EQ(1, Draw_BOB(&b, lpddsback));
    }
    // The picture was checked by eye once: fish whole, cut, doubled and a column
    // narrower; balls cut at the right, top and bottom edges; the hidden one absent.
    EXPECT_TRUE(reef_testing::picture_has_hash(pixels_of(lpddsback), 640, 480, 0xfdd9bb2e426dfff5ull, "nine_sprites"));

    // The parent is destroyed before its clones, the order
    // ClonesKeepWhatTheyWereMadeWithWhateverHappensToTheOthers covers as parent first.
    for (BOB_TYP& f : fish) {
        Destroy_BOB(&f);
    }
    for (BOB_TYP& b : balls) {
        Destroy_BOB(&b);
    }
}

// 16-bit displays: frames of 16-bit pixels cut from 16-bit pictures.
class Sprite16Test : public SpriteTest {
protected:
    // Through SetUp and make_sprite, this also makes the display and the frames 16-bit.
    int display_bits() const override { return 16; }
};

TEST_F(Sprite16Test, FramesComeFromSixteenBitPicturesAndDrawKeyed)
{
    // Diagonals where (x + y) % 5 == 0 are key 0. Every other value has 0x8000 set, so it is
    // non-zero and needs the second byte.
    const PixelFn picture_value = [](int x, int y) { return (x + y) % 5 == 0 ? 0u : 0x8000u + x * 64 + y; };
    Picture picture(80, 40, 16, picture_value);
    ASSERT_EQ(1, Create_BOB(&bob, 300, 200, 24, 16, 2, BOB_VISIBLE, DDSCAPS_SYSTEMMEMORY, 0, 16));
    // Cell (2, 1) of 24 x 16 cells starts at 1 + 2 * 25 = 51 and 1 + 1 * 17 = 18, which is what
    // `cell` samples.
    ASSERT_EQ(1, Load_Frame_BOB16(&bob, &picture.record, 1, 2, 1, 0));
    EXPECT_NE(0, bob.attr & BOB_LOADED);
    // The 8-bit form wants an 8-bit picture.
    EXPECT_EQ(0, Load_Frame_BOB(&bob, &picture.record, 0, 0, 0, 0));
    bob.cur_frame = 1;
    const PixelFn cell = [&picture_value](int x, int y) { return picture_value(51 + x, 18 + y); };
    std::vector<uint32_t> before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_BOB16(&bob, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{300, 200, 324, 216}, 24, 16, cell, screen);
    // At x 630, the doubled 48-wide copy runs past 640, so the screen clip cuts all but ten
    // columns.
    bob.x = 630.0f;
    before = pixels_of(lpddsback);
    EXPECT_EQ(1, Draw_Scaled_BOB16(&bob, 48, 32, lpddsback));
    expect_drawn(before, pixels_of(lpddsback), 640, RECT{630, 200, 678, 232}, 24, 16, cell, screen);
}

} // namespace
