#pragma once

#include <cstdio>

#include <reef/platform/error.h>

/// @file
/// @brief The error log: lines of diagnostics written to a file or a stream.

/// @defgroup error_log Error log
/// @brief A log of diagnostic lines, kept in a file or sent to a stream such as stderr.
/// @{

/// The open error log, or null when none is open (then Write_Error() writes nothing).
extern FILE* fp_error;
/// Opens the error log (closing one this library opened before) and writes its opening
/// line with the date and time.
/// @param filename The log file to create or overwrite; with `fp_override` only named in
///        the opening line.
/// @param fp_override A stream to log to instead of a file, such as stderr; null opens
///        `filename`.
/// @return 1, or 0 when the file cannot be created.
int Open_Error_File(const char* filename, FILE* fp_override = nullptr);
/// Writes one message to the error log, printf-style, flushed at once. Messages carry
/// their own line breaks. The display writes its pixel format here at DDraw_Init().
/// @param format The printf format; the message is cut at 79 characters.
/// @return 1, or 0 when no log is open or `format` is null.
int Write_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes the closing line and closes the log. The stream is closed unless it is stdout
/// or stderr, also when it was given to Open_Error_File().
/// @return 1, or 0 when no log was open.
int Close_Error_File();

/// @}
