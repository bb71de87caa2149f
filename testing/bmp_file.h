// BMP files for tests, fuzz seeds and benchmarks: the shared writer's builder
// (writers/bmp_file.h), every field of it at the test's command, under testing's names.
#pragma once

#include "testing/files.h"
#include "writers/bmp_file.h"

namespace reef_testing {

using writers::bmp_picture;
using writers::BmpFile;
using writers::colour_table;
using writers::Rgb;

} // namespace reef_testing
