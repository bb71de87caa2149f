// Bytes of a file being written: little- and big-endian fields, four-letter codes, and
// fields patched after the file was built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace writers {

using Bytes = std::vector<uint8_t>;

// Appends `count` bytes of `value`, lowest first (put_le) or highest first (put_be).
void put_le(Bytes& out, uint32_t value, int count);
void put_be(Bytes& out, uint32_t value, int count);
// Appends a four-character code ("RIFF", "MThd").
void put_code(Bytes& out, const char* code);
void append(Bytes& out, const Bytes& more);

// Overwrites `count` bytes at `at` with `value`, lowest first: a field made to lie
// after the file was built.
void set_le(Bytes& bytes, size_t at, uint32_t value, int count);

} // namespace writers
