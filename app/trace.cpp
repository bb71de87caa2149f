// The fields tests and scripts read: the screen, the counters, every sprite's place, the
// glow and the song playing.
#include "app/trace.h"

#include <reef/sound/sound.h>

#include "app/game.h"

namespace {

// Writes x and y truncated to int. The fall speed yv is added only when asked for, which is only
// for barrels.
void write_bob(std::FILE* out, const BOB_TYP& bob, bool with_velocity)
{
    std::fprintf(out, "{\"x\":%d,\"y\":%d", static_cast<int>(bob.x), static_cast<int>(bob.y));
    if (with_velocity) {
        std::fprintf(out, ",\"yv\":%d", static_cast<int>(bob.yv));
    }
    std::fputc('}', out);
}

} // namespace

void write_trace(std::FILE* out, long pass)
{
    // One JSON object a line per pass. The fields left open here are closed by the last fprintf.
    std::fprintf(out,
                 "{\"pass\":%ld,\"screen\":%d,\"shield\":%d,\"score\":%d,\"high\":%d,\"speedtype\":%d,"
                 "\"diver\":{\"x\":%d,\"y\":%d,\"anim\":%d,\"frame\":%d},",
                 pass, screenstate, LifeSheild, thescore, highscore, speedtype, static_cast<int>(swimguy.x),
                 static_cast<int>(swimguy.y), swimguy.cur_anim, swimguy.cur_frame);
    const char* names[] = {"nuke", "oil"};
    // Nuke first, then oil, three each. The yv field shows which barrels speed_up has raised to 2.
    const BOB_TYP* groups[] = {nukebarrels, oilbarrels};
    for (int g = 0; g < 2; ++g) {
        std::fprintf(out, "\"%s\":[", names[g]);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                std::fputc(',', out);
            }
            write_bob(out, groups[g][i], true);
        }
        std::fputs("],", out);
    }
    std::fputs("\"bubble\":", out);
    write_bob(out, bubbleup, false);
    std::fputs(",\"token\":", out);
    write_bob(out, getall, false);
    // Gives the green of the obstacle entry, which play_frame moves up and down each frame, and
    // dm_active_id for the song.
    std::fprintf(out, ",\"glow\":%d,\"song\":%d}\n", palette[game_data::obstacle_index].peGreen, dm_active_id);
}
