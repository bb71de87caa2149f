// The palette text file and the error log: exact bytes and text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <reef/gfx/gfx.h>

#include "testing/files.h"
#include "testing/palette_file.h"

namespace {

using reef_testing::read_text;

// The flags run 0..4 so that they must survive the round trip, and i * 7 wraps through the uint8_t
// cast (i = 40 gives 280, stored as 24).
TEST(PaletteFile, RoundTripKeepsEveryByteFlagsIncluded)
{
    PALETTEENTRY out[256];
    for (int i = 0; i < 256; ++i) {
        out[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                              static_cast<uint8_t>(i % 5)};
    }
    ASSERT_EQ(1, Save_Palette_To_File("round.pal", out));
    PALETTEENTRY in[256];
    // 0xAA fill shows any entry the loader failed to write.
    std::memset(in, 0xAA, sizeof in);
    ASSERT_EQ(1, Load_Palette_From_File("round.pal", in));
    EXPECT_EQ(0, std::memcmp(out, in, sizeof in));
}

TEST(PaletteFile, AllZeroPaletteIsTwoThousandFortyEightBytes)
{
    PALETTEENTRY zero[256] = {};
    ASSERT_EQ(1, Save_Palette_To_File("zero.pal", zero));
    const std::string expected = reef_testing::palette_file_text(zero, 256);
    // 2048 is 256 × 8: eight bytes of text for each all-zero entry.
    EXPECT_EQ(2048u, expected.size());
    EXPECT_EQ(expected, read_text("zero.pal"));
}

TEST(PaletteFile, ReaderTakesAnyWhitespaceAndLeavesWhatTheTextDoesNotSupply)
{
    // Entries may span lines, blank lines and tabs: "5 6\n7 8" is entry 1, giving red 5 and flags
    // 8. The loop adds entries 2..9, with red i * 10 and flags i.
    std::string text = "1 2 3 4\n\n\t5 6\n7 8";
    for (int i = 2; i < 10; ++i) {
        text += " " + std::to_string(i * 10) + " 0 0 " + std::to_string(i);
    }
    // Entry 10 reads 300, -1, 12, 0. At "junk" reading stops, so the 9s never reach entry 11.
    text += "\n300 -1 12 0 junk 9 9 9 9";
    ASSERT_TRUE(reef_testing::write_text("short.pal", text));
    PALETTEENTRY in[256];
    // The preset values mark every entry the text does not supply.
    for (PALETTEENTRY& e : in) {
        e = PALETTEENTRY{99, 98, 97, 96};
    }
    // A file that supplies only eleven entries is still read with 1.
    ASSERT_EQ(1, Load_Palette_From_File("short.pal", in));
    EXPECT_EQ(1, in[0].peRed);
    EXPECT_EQ(4, in[0].peFlags);
    EXPECT_EQ(5, in[1].peRed);
    EXPECT_EQ(8, in[1].peFlags);
    EXPECT_EQ(90, in[9].peRed);
    // Numbers keep their low eight bits.
    EXPECT_EQ(300 & 0xFF, in[10].peRed);
    // -1 keeps its low eight bits, 0xFF, just as 300 becomes 44.
    EXPECT_EQ(0xFF, in[10].peGreen);
    for (int i = 11; i < 256; ++i) {
        EXPECT_EQ(99, in[i].peRed) << i;
        EXPECT_EQ(96, in[i].peFlags) << i;
    }
}

TEST(PaletteFile, MissingFileLeavesTheArrayUntouched)
{
    PALETTEENTRY in[256];
    std::memset(in, 0x5A, sizeof in);
    // A missing file answers 0 before any entry is written.
    EXPECT_EQ(0, Load_Palette_From_File("no such file.pal", in));
    for (const PALETTEENTRY& e : in) {
        EXPECT_EQ(0x5A, e.peRed);
    }
    // Saving into a directory that does not exist answers 0.
    EXPECT_EQ(0, Save_Palette_To_File("no/such/dir/x.pal", in));
}

class ErrorLog : public ::testing::Test {
protected:
    // fp_error is process-wide, so each test ends with the log closed and the next one starts with
    // none open.
    void TearDown() override { Close_Error_File(); }
};

TEST_F(ErrorLog, WritesNothingUntilOpened)
{
    // With no log open, writing and closing both answer 0.
    EXPECT_EQ(0, Write_Error("\nnothing"));
    EXPECT_EQ(0, Close_Error_File());
}

TEST_F(ErrorLog, FileHoldsTheOpeningLineTheMessagesAndTheClosingLine)
{
    ASSERT_EQ(1, Open_Error_File("run.log"));
    EXPECT_EQ(1, Write_Error("\ntest"));
    // A null format answers 0, yet the log records a line of its own for it, as the last check
    // shows.
    EXPECT_EQ(0, Write_Error(nullptr));
    EXPECT_EQ(1, Close_Error_File());
    // A second close finds nothing open and answers 0.
    EXPECT_EQ(0, Close_Error_File());

    const std::string text = read_text("run.log");
    const std::string opening = "\nOpening Error Output File (run.log) on ";
    ASSERT_EQ(0u, text.find(opening));
    // The stamp: "Www Mmm dd hh:mm:ss.mmm, yyyy" and its line break, then one more.
    const size_t stamp_end = text.find("\n\n", opening.size());
    ASSERT_NE(std::string::npos, stamp_end);
    const std::string stamp = text.substr(opening.size(), stamp_end - opening.size());
    ASSERT_GE(stamp.size(), 27u);
    // In "Www Mmm dd hh:mm:ss.mmm" the colons fall at indexes 13 and 16 and the dot at 19.
    EXPECT_EQ(':', stamp[13]);
    EXPECT_EQ(':', stamp[16]);
    EXPECT_EQ('.', stamp[19]);
    EXPECT_NE(std::string::npos, stamp.find(", "));
    // The refused message is a failure of the library's own, and the log hears of it.
    EXPECT_EQ("\n\n\ntest\nWrite_Error: no format (null)\nClosing Error Output File.", text.substr(stamp_end));
}

TEST_F(ErrorLog, SuppliedStreamStaysOpen)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    ASSERT_EQ(1, Open_Error_File("named.log", stream));
    // A supplied stream becomes fp_error itself; it is not replaced by a file opened under the
    // given name.
    EXPECT_EQ(stream, fp_error);
    // "%d%%" with 50 writes "50%".
    EXPECT_EQ(1, Write_Error("\n%d%%", 50));
    // Close_Error_File closes a caller's stream unless it is stdout or stderr.
    ASSERT_EQ(1, Open_Error_File("named.log", stdout));
    EXPECT_EQ(1, Close_Error_File());
    EXPECT_EQ(nullptr, fp_error);
    // After closing, stdout still accepts output.
    EXPECT_NE(EOF, std::fputs("", stdout));
    // Reopening onto stdout did not close the first stream, so it can still be rewound and read
    // back here.
    std::rewind(stream);
    char text[128] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, stream);
    const std::string written(text, got);
    EXPECT_EQ(0u, written.find("\nOpening Error Output File (named.log) on "));
    EXPECT_NE(std::string::npos, written.find("\n50%"));
    std::fclose(stream);
}

TEST_F(ErrorLog, LongMessagesAreCutAtSeventyNineCharacters)
{
    ASSERT_EQ(1, Open_Error_File("long.log"));
    const std::string long_text(200, 'x');
    // The second message is passed as an argument to "%s", so its % sequences are written as text,
    // not formatted.
    EXPECT_EQ(1, Write_Error("%s", long_text.c_str()));
    EXPECT_EQ(1, Write_Error("%s", "%d and %s stay as they are"));
    Close_Error_File();
    const std::string text = read_text("long.log");
    // The 79 x's are followed directly by the next message, so cutting adds no line break of its
    // own.
    EXPECT_NE(std::string::npos, text.find(std::string(79, 'x') + "%d and %s stay as they are"));
    EXPECT_EQ(std::string::npos, text.find(std::string(80, 'x')));

    // A long file name cuts the opening line the same way.
    const std::string name = std::string(100, 'n') + ".log";
    ASSERT_EQ(1, Open_Error_File(name.c_str()));
    Close_Error_File();
    const std::string opening = read_text(name);
    // The opening line is cut to 79 characters, which leaves no room for the stamp or its line
    // breaks. Only the closing line follows it.
    EXPECT_EQ(79u + std::strlen("\nClosing Error Output File."), opening.size());
    std::remove(name.c_str());
}

TEST_F(ErrorLog, UnwritableFileIsRefused)
{
    EXPECT_EQ(0, Open_Error_File("no/such/dir/x.log"));
    // A refused open leaves fp_error null, so the write that follows answers 0.
    EXPECT_EQ(nullptr, fp_error);
    EXPECT_EQ(0, Write_Error("\nlost"));
}

} // namespace
