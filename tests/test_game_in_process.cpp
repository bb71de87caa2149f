// The game run in process: its hooks run inside the test on fixture data, and the test
// arranges sprites between frames to check play rules a key script cannot reach
// exactly. test_game_program runs the game binary on key scripts instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "app/game.h"
#include "platform/core/audio.h"
#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "platform/headless/headless_input.h"
#include "testing/bmp_file.h"
#include "testing/files.h"
#include "testing/game_fixture.h"

namespace {

class GameInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, getcwd(home, sizeof home));
        const std::string data = reef.empty() ? "rules_data" : "rules_reef_data";
        ASSERT_TRUE(reef_testing::write_game_data(data, reef));
        ASSERT_EQ(0, chdir(data.c_str()));
        platform::fault_clear();
        platform::headless::reset_input();
        platform::window_reset();
        ASSERT_NE(nullptr, shell_open_main_window("rules"));
        start_game();
        screenstate = SCREEN_PLAY;
    }
    // The sound library makes its device only once per process, and every
    // Game_Shutdown releases it: each start after the first gets one back here.
    void start_game()
    {
        DSound_Init();
        if (lpds == nullptr) {
            lpds = platform::audio_create();
            ASSERT_NE(nullptr, lpds);
            ASSERT_TRUE(platform::audio_set_cooperative_level(lpds, main_window_handle));
        }
        if (seeded) {
            // The C library's generator is set elsewhere, so a draw from it would show.
            Seed_Random(seed);
            std::srand(seed + 1);
        }
        ASSERT_EQ(1, Game_Init(nullptr, 0));
    }
    void TearDown() override
    {
        Game_Shutdown(nullptr, 0);
        platform::window_reset();
        ASSERT_EQ(0, chdir(home));
    }
    char home[PATH_MAX] = {};
    std::vector<reef_testing::Box> reef;  // obstacles in the play background
    bool seeded = false;                  // the program seeds the library's generator
    uint32_t seed = 0;
};

TEST_F(GameInProcess, TokenLadderSpeedsUpOilThenNukeBarrelsAndStopsAtTheLastRung)
{
    struct Rung {
        BOB_TYP* barrel;
        int speedtype_after;
    };
    const Rung ladder[] = {
        {&oilbarrels[0], 1},  {&oilbarrels[1], 2},  {&oilbarrels[2], 3}, {&nukebarrels[0], 4},
        {&nukebarrels[1], 5}, {&nukebarrels[2], 5}, {&nukebarrels[2], 5},
    };
    for (const Rung& rung : ladder) {
        // The token falls four pixels before it is tested: still on the diver.
        Set_Pos_BOB(&getall, static_cast<int>(swimguy.x), static_cast<int>(swimguy.y));
        rung.barrel->yv = 1;
        Game_Main(nullptr, 0);
        EXPECT_EQ(rung.speedtype_after, speedtype);
        EXPECT_EQ(2.0f, rung.barrel->yv);
        EXPECT_EQ(-20.0f, getall.y);
    }
    // A round end puts every barrel back to the normal speed.
    LifeSheild = 0;
    Game_Main(nullptr, 0);
    EXPECT_EQ(SCREEN_GAME_OVER, screenstate);
    EXPECT_EQ(0, speedtype);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(1.0f, oilbarrels[i].yv);
        EXPECT_EQ(1.0f, nukebarrels[i].yv);
    }
}

TEST_F(GameInProcess, ClonedBarrelsShareFramesAndTheDiverHasAllItsFrames)
{
    EXPECT_EQ(32, swimguy.num_frames);
    EXPECT_EQ(BOB_VISIBLE | BOB_MULTI_ANIM | BOB_LOADED, swimguy.attr);
    EXPECT_EQ(0.0f, swimguy.x);
    EXPECT_EQ(128.0f, swimguy.y);
    EXPECT_EQ(4, swimguy.anim_speed);
    for (int k = 0; k < 8; ++k) {
        ASSERT_NE(nullptr, swimguy.anim_seqs[k]);
        EXPECT_EQ(4 * k + 1, swimguy.anim_seqs[k][1]);
        EXPECT_EQ(-1, swimguy.anim_seqs[k][4]);
    }
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(nukebarrels[0].frames[0], nukebarrels[i].frames[0]);
        EXPECT_NE(0, nukebarrels[i].attr & BOB_CLONE);
        EXPECT_EQ(oilbarrels[0].frames[2], oilbarrels[i].frames[2]);
    }
    EXPECT_EQ(4, nukebarrels[0].num_frames);
    EXPECT_EQ(1, nukebarrels[0].anim_speed);
    EXPECT_EQ(15, getall.anim_speed);
    EXPECT_EQ(4.0f, bubbleup.yv);
}

// The diver swims right up to each edge of the screen (x 0..584, y 0..408 for its
// 56 x 72 frames) and stays there while the key is held.
TEST_F(GameInProcess, TheDiverReachesEachEdgeAndStaysThere)
{
    struct Case {
        const char* key;
        int x, y;  // the start, four pixels from the edge
        int edge_x, edge_y;
    };
    const Case cases[] = {
        {"LEFT", 4, 200, 0, 200},
        {"RIGHT", 580, 200, 584, 200},
        {"UP", 300, 4, 300, 0},
        {"DOWN", 300, 404, 300, 408},
    };
    for (const Case& c : cases) {
        Set_Pos_BOB(&swimguy, c.x, c.y);
        const int key = platform::headless::key_code(c.key);
        platform::headless::press_key(key);
        for (int frame = 1; frame <= 6; ++frame) {
            Game_Main(nullptr, 0);
            if (frame >= 2) {
                EXPECT_EQ(static_cast<float>(c.edge_x), swimguy.x) << c.key << " frame " << frame;
                EXPECT_EQ(static_cast<float>(c.edge_y), swimguy.y) << c.key << " frame " << frame;
            }
        }
        platform::headless::release_key(key);
        Game_Main(nullptr, 0);
    }
}

// Sprites are clipped to the screen, not short of it: the diver at its furthest corner
// and a barrel half past the right edge fill the last column and row.
TEST_F(GameInProcess, SpritesReachTheLastColumnAndRowOfTheScreen)
{
    Set_Pos_BOB(&swimguy, 640 - 56, 480 - 72);
    Set_Pos_BOB(&nukebarrels[0], 600, 100);
    Game_Main(nullptr, 0);
    const uint8_t* shown = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, shown);
    const auto at = [&](int x, int y) { return shown[y * primary_lpitch + x]; };
    EXPECT_EQ(reef_testing::fixture_diver, at(639, 479));
    EXPECT_EQ(reef_testing::fixture_diver, at(584, 408));
    EXPECT_EQ(reef_testing::fixture_water, at(583, 479));
    EXPECT_EQ(reef_testing::fixture_nuke, at(639, 150));
    EXPECT_EQ(reef_testing::fixture_nuke, at(600, 150));
    DDraw_Unlock_Primary_Surface();
}

// A screen picture covers the whole screen, its black (index 0) included: nothing of
// the screen shown before it shows through.
TEST_F(GameInProcess, AScreenPictureCoversWhatWasShownBeforeItsBlackToo)
{
    Game_Shutdown(nullptr, 0);
    reef_testing::BmpFile title;
    title.width = game_data::picture_width;
    title.height = game_data::picture_height;
    title.clr_used = 256;
    title.table = reef_testing::colour_table(reef_testing::fixture_palette());
    title.rows.assign(static_cast<size_t>(title.width * title.height), reef_testing::fixture_title);
    std::fill_n(title.rows.begin(), title.width * 8, uint8_t{0});  // the bottom eight rows black
    ASSERT_TRUE(reef_testing::write_file(game_data::title_picture, title.bytes()));
    start_game();
    screenstate = SCREEN_TITLE;
    DDraw_Fill_Surface(lpddsprimary, 5);  // what the screen before left there
    Game_Main(nullptr, 0);
    ASSERT_EQ(SCREEN_TITLE, screenstate);
    const uint8_t* shown = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(0, shown[479 * primary_lpitch + 320]);
    EXPECT_EQ(0, shown[472 * primary_lpitch + 639]);
    EXPECT_EQ(reef_testing::fixture_title, shown[471 * primary_lpitch + 320]);
    DDraw_Unlock_Primary_Surface();
}

// Each sound and song id names its own file, and a missing file leaves its own id at -1
// (so the play frame asks for nothing), never taking over another's.
TEST_F(GameInProcess, EachSoundAndSongIdNamesItsOwnFile)
{
    struct Case {
        const char* missing;  // null: every file there
        int wav[2];
        int midi[2];
    };
    const Case cases[] = {
        {nullptr, {0, 1}, {0, 1}},
        {game_data::whale_sound, {-1, 0}, {0, 1}},
        {game_data::round_end_sound, {0, -1}, {0, 1}},
        {game_data::calm_song, {0, 1}, {-1, 0}},
        {game_data::low_shield_song, {0, 1}, {0, -1}},
    };
    for (const Case& c : cases) {
        const std::string what = c.missing != nullptr ? c.missing : "none missing";
        Game_Shutdown(nullptr, 0);
        reef_testing::Bytes kept;
        if (c.missing != nullptr) {
            kept = reef_testing::read_file(c.missing);
            ASSERT_EQ(0, std::remove(c.missing)) << what;
        }
        start_game();
        if (c.missing != nullptr) {
            ASSERT_TRUE(reef_testing::write_file(c.missing, kept)) << what;
        }
        EXPECT_EQ(c.wav[0], wav_ids[0]) << what;
        EXPECT_EQ(c.wav[1], wav_ids[1]) << what;
        EXPECT_EQ(c.midi[0], midi_ids[0]) << what;
        EXPECT_EQ(c.midi[1], midi_ids[1]) << what;
    }
}

// The song follows the shield: the calm one above the low-shield mark of 3, the tense one
// at it and below. Each is started once when the shield crosses the mark and then left
// to play; a song started again every frame would stutter, which the song now playing
// does not show, so the starts are counted (a start numbers the song's slot anew).
TEST_F(GameInProcess, TheSongSwitchesOnceAtTheLowShieldMarkAndThenPlaysOn)
{
    struct Step {
        int shield;
        int calm_starts;
        int tense_starts;
    };
    const Step steps[] = {
        {3, 0, 1}, {4, 1, 0}, {9, 0, 0}, {3, 0, 1}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {2, 0, 1},
    };
    constexpr int frames = 8;  // far shorter than either song, so neither ends and restarts
    for (const Step& step : steps) {
        int calm_starts = 0;
        int tense_starts = 0;
        for (int frame = 0; frame < frames; ++frame) {
            LifeSheild = step.shield;  // held at the mark, whatever falls meanwhile
            const uint32_t calm = dm_midi[midi_ids[0]].segment_state;
            const uint32_t tense = dm_midi[midi_ids[1]].segment_state;
            Game_Main(nullptr, 0);
            calm_starts += dm_midi[midi_ids[0]].segment_state != calm ? 1 : 0;
            tense_starts += dm_midi[midi_ids[1]].segment_state != tense ? 1 : 0;
        }
        EXPECT_EQ(step.calm_starts, calm_starts) << "shield " << step.shield;
        EXPECT_EQ(step.tense_starts, tense_starts) << "shield " << step.shield;
        const bool low = step.shield <= 3;
        EXPECT_EQ(low ? SONG_STOPPED : SONG_PLAYING, DMusic_Status_MIDI(midi_ids[0])) << "shield " << step.shield;
        EXPECT_EQ(low ? SONG_PLAYING : SONG_STOPPED, DMusic_Status_MIDI(midi_ids[1])) << "shield " << step.shield;
    }
}

// --- Across rounds and screens ---------------------------------------------------

// One call of Game_Main with Enter held, as the player leaves the game-over screen.
void press_enter()
{
    const int enter = platform::headless::key_code("ENTER");
    platform::headless::press_key(enter);
    Game_Main(nullptr, 0);
    platform::headless::release_key(enter);
}

// Ends the round in the next play frame, with `score` points.
void end_round_with(int score)
{
    thescore = score;
    LifeSheild = 0;
    Game_Main(nullptr, 0);
}

// The pixels of the status line's high-score text (x 450..639, rows 0..19) on `surface`.
std::vector<uint8_t> high_score_strip(platform::Surface* surface)
{
    int pitch = 0;
    const uint8_t* pixels = DDraw_Lock_Surface(surface, &pitch);
    std::vector<uint8_t> strip;
    for (int y = 0; pixels != nullptr && y < 20; ++y) {
        strip.insert(strip.end(), pixels + y * pitch + 450, pixels + y * pitch + 640);
    }
    DDraw_Unlock_Surface(surface);
    return strip;
}

TEST_F(GameInProcess, ALowerSecondRoundLeavesTheHighScoreOfTheFirst)
{
    highscore = 0;
    end_round_with(30);
    ASSERT_EQ(SCREEN_GAME_OVER, screenstate);
    EXPECT_EQ(30, highscore);
    EXPECT_EQ(0, thescore);
    press_enter();
    ASSERT_EQ(SCREEN_PLAY, screenstate);

    end_round_with(10);
    ASSERT_EQ(SCREEN_GAME_OVER, screenstate);
    EXPECT_EQ(30, highscore);

    // The next round's status line shows it. The falling sprites are moved out of the
    // way of the text; the background under it is plain water.
    press_enter();
    for (BOB_TYP* falling : {&nukebarrels[0], &nukebarrels[1], &nukebarrels[2], &oilbarrels[0], &oilbarrels[1],
                             &oilbarrels[2], &bubbleup, &getall}) {
        Set_Pos_BOB(falling, 300, 250);
    }
    Game_Main(nullptr, 0);
    ASSERT_EQ(SCREEN_PLAY, screenstate);
    platform::Surface* expected = DDraw_Create_Surface(640, 480, 0, 0);
    ASSERT_NE(nullptr, expected);
    DDraw_Fill_Surface(expected, reef_testing::fixture_water);
    Draw_Text_GDI("High Score : 30", 450, 0, static_cast<COLORREF>(0x00FF00), expected);
    EXPECT_TRUE(high_score_strip(expected) == high_score_strip(lpddsprimary)) << "the text differs";
    platform::surface_release(expected);
}

// A program that seeds the library's generator with the largest seed before the game
// starts.
class SeededGameInProcess : public GameInProcess {
protected:
    SeededGameInProcess()
    {
        seeded = true;
        seed = 4294967295u;
    }
};

TEST_F(SeededGameInProcess, StartPositionsRespawnsAndTheNextRoundDrawFromTheLibrarysGenerator)
{
    // The sequence the game should draw from; then back to where its set-up left it.
    Seed_Random(seed);
    std::vector<int> x;
    for (int i = 0; i < 16; ++i) {
        x.push_back(Random_Int() % 600);
    }
    Seed_Random(seed);
    for (int i = 0; i < 8; ++i) {
        Random_Int();
    }
    // Set up: nuke barrels, oil barrels, bubble, token, in that order.
    const BOB_TYP* setup_order[] = {&nukebarrels[0], &nukebarrels[1], &nukebarrels[2], &oilbarrels[0],
                                    &oilbarrels[1],  &oilbarrels[2],  &bubbleup,       &getall};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(x[static_cast<size_t>(i)], static_cast<int>(setup_order[i]->x)) << "start position " << i;
    }
    // A caught barrel takes the next number.
    Set_Pos_BOB(&oilbarrels[1], static_cast<int>(swimguy.x), static_cast<int>(swimguy.y));
    Game_Main(nullptr, 0);
    EXPECT_EQ(5, thescore);
    EXPECT_EQ(x[8], static_cast<int>(oilbarrels[1].x));
    EXPECT_EQ(-20, static_cast<int>(oilbarrels[1].y));
    // The round's end places the next round's bubble, nuke barrels and oil barrels.
    end_round_with(0);
    press_enter();
    ASSERT_EQ(SCREEN_PLAY, screenstate);
    const BOB_TYP* round_order[] = {&bubbleup,      &nukebarrels[0], &nukebarrels[1], &nukebarrels[2],
                                    &oilbarrels[0], &oilbarrels[1],  &oilbarrels[2]};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(x[static_cast<size_t>(9 + i)], static_cast<int>(round_order[i]->x)) << "next round " << i;
    }
}

// A reef across the screen at rows 400..409, which a nuke barrel at y 331 reaches in
// the next frame.
class GameInProcessWithReef : public GameInProcess {
protected:
    GameInProcessWithReef() { reef = {{0, 400, 640, 410}}; }

    // The three nuke barrels reach the reef in the next frame: nine points of shield.
    static void nukes_onto_the_reef()
    {
        for (int i = 0; i < 3; ++i) {
            Set_Pos_BOB(&nukebarrels[i], 100 + 150 * i, 331);
        }
    }
};

TEST_F(GameInProcessWithReef, TheRoundOverScreenStopsEitherSongAndTheWhaleCall)
{
    // The shield goes from 9 to 0 in one frame: the round ends while the first song plays.
    LifeSheild = 9;
    Game_Main(nullptr, 0);
    ASSERT_EQ(SONG_PLAYING, DMusic_Status_MIDI(midi_ids[0]));
    nukes_onto_the_reef();
    Game_Main(nullptr, 0);
    ASSERT_EQ(SCREEN_GAME_OVER, screenstate);
    ASSERT_EQ(SONG_PLAYING, DMusic_Status_MIDI(midi_ids[0]));
    Game_Main(nullptr, 0);
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(midi_ids[0]));
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(midi_ids[1]));

    // The next round ends at a low shield, with the second song playing, in a frame that
    // also catches the bubble: the whale call starts, and the round-end sound with it.
    press_enter();
    ASSERT_EQ(SCREEN_PLAY, screenstate);
    LifeSheild = 3;
    Game_Main(nullptr, 0);
    ASSERT_EQ(SONG_PLAYING, DMusic_Status_MIDI(midi_ids[1]));
    nukes_onto_the_reef();
    Set_Pos_BOB(&bubbleup, static_cast<int>(swimguy.x), static_cast<int>(swimguy.y));
    Game_Main(nullptr, 0);
    ASSERT_EQ(SCREEN_GAME_OVER, screenstate);
    ASSERT_EQ(SONG_PLAYING, DMusic_Status_MIDI(midi_ids[1]));
    ASSERT_NE(0, DSound_Status_Sound(wav_ids[0]) & DSBSTATUS_PLAYING);
    ASSERT_NE(0, DSound_Status_Sound(wav_ids[1]) & DSBSTATUS_PLAYING);

    Game_Main(nullptr, 0);
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(midi_ids[0]));
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(midi_ids[1]));
    EXPECT_EQ(0, DSound_Status_Sound(wav_ids[0]) & DSBSTATUS_PLAYING);
    // The round-end sound plays on over the game-over picture, until Enter.
    EXPECT_NE(0, DSound_Status_Sound(wav_ids[1]) & DSBSTATUS_PLAYING);
    press_enter();
    EXPECT_EQ(SCREEN_PLAY, screenstate);
    EXPECT_EQ(0, DSound_Status_Sound(wav_ids[1]) & DSBSTATUS_PLAYING);
}

} // namespace
