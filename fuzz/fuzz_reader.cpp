// The fuzz target of one file reader, named when it is built (REEF_FUZZ_READER: bitmap,
// wav, palette, midi, settings, keys or glyphs). Each input is written to a file, read
// by the reader, used the way a program would use it and released again: the reader's
// run in testing/reader_runs.h, which the regression test replays.
#include <cstdio>
#include <cstdlib>

#include "platform/core/platform.h"
#include "testing/input_file.h"
#include "testing/reader_runs.h"

namespace {

const reef_testing::ReaderRun* reader_run = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    reader_run = reef_testing::find_reader_run(REEF_FUZZ_READER);
    if (reader_run == nullptr) {
        std::fprintf(stderr, "fuzz: no reader '%s'\n", REEF_FUZZ_READER);
        std::abort();
    }
    // What the reader needs starts once (the display, the mixer on virtual time, the
    // synth and its soundfont, the keyboard) and serves every input.
    if (reader_run->start != nullptr && (!platform::platform_init("headless") || !reader_run->start())) {
        std::fprintf(stderr, "fuzz_%s: the headless backend did not start what the reader needs\n", reader_run->reader);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const reef_testing::InputFile file(reader_run->extension);
    if (file.write(data, size)) {
        reader_run->run(file.path(), data, size);
    }
    return 0;
}
