// Which of libarchive's formats can find an archive in a file that holds no ZIP, so that
// libarchive is asked only where it can find something, and reads no more of a file that
// is no archive (a picture, a text, a program) than telling so needs.
//
// A file is an archive of libarchive's where it starts as one. In a DOS or Windows
// program, each format's reader looks for a self-extracting archive's start within a range
// of its own (RAR from 64 KiB to 128 KiB, RAR 5 from 64 KiB to 512 KiB, 7z from 156 KiB to
// 384 KiB, CAB and LHA from the start to 128 KiB and 20 KiB), reading the file up to that
// range's end. Such an archive is appended to the program (a Windows installer's cabinet
// may also be among its resources), so a format is asked for only where bytes past the
// program's own (program_image.h) lie in its range: a program with nothing appended costs
// its headers alone. An ELF program is looked through as before.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/archive_input.h"
#include "archive/program_image.h"

namespace loftwick {

// The formats that can find an archive in a file of `file_size` bytes that starts with
// `head` (a tar header's worth, or all of a smaller file) and as `program`; empty when
// none can.
LibraryFormats FormatsThatCanFind(std::string_view head, const ProgramImage& program,
                                  int64_t file_size);

}  // namespace loftwick
