// The files tests, fuzz targets and benchmarks write and read back: little- and
// big-endian fields (written by the shared writers' writers/bytes.h), four-letter
// codes, whole files and texts, folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "writers/bytes.h"

namespace reef_testing {

using writers::append;
using writers::Bytes;
using writers::put_be;
using writers::put_code;
using writers::put_le;
using writers::set_le;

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
