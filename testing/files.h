// The files tests, fuzz targets and benchmarks write and read back: little- and
// big-endian fields, four-letter codes, whole files and texts, folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reef_testing {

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

// Fields read back.
uint32_t le16(const Bytes& bytes, size_t at);
uint32_t le32(const Bytes& bytes, size_t at);
uint32_t be16(const Bytes& bytes, size_t at);
uint32_t be32(const Bytes& bytes, size_t at);

// False when the file cannot be written whole.
bool write_file(const std::string& path, const uint8_t* data, size_t size);
bool write_file(const std::string& path, const Bytes& bytes);
bool write_text(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
Bytes read_file(const std::string& path);
std::string read_text(const std::string& path);
// Makes the folder; true when it is there afterwards.
bool make_folder(const std::string& path);

} // namespace reef_testing
