// Fields and codes appended to, or patched into, the bytes of a file.
#include "writers/bytes.h"

namespace writers {

// Bytes go out lowest first: value 0x1234 with count 2 appends 0x34 then 0x12, and a count smaller
// than the value's width drops the high bytes.
void put_le(Bytes& out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void put_be(Bytes& out, uint32_t value, int count)
{
    // The loop starts at the highest byte, so value 6 with count 4 appends 00 00 00 06.
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void put_code(Bytes& out, const char* code)
{
    // Exactly four characters are copied and no terminator is written, so `code` must hold at
    // least four.
    out.insert(out.end(), code, code + 4);
}

void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

void set_le(Bytes& bytes, size_t at, uint32_t value, int count)
{
    // The vector is not grown here, so at + count must already lie within it.
    for (int i = 0; i < count; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace writers
