// Which of libarchive's formats can find an archive in a file that holds no ZIP, so that
// libarchive is asked only where it can find something, and reads no more of a file that
// is no archive (a picture, a text, a program) than telling so needs.
//
// A file is an archive of libarchive's where it starts as one. In a DOS or Windows
// program, each format's reader looks for a self-extracting archive's start within a range
// of its own (RAR from 64 KiB to 128 KiB, RAR 5 from 64 KiB to 512 KiB, 7z from 156 KiB to
// 384 KiB, CAB and LHA from the start to 128 KiB and 20 KiB), reading the file up to that
// range's end. Such an archive is appended to the program (a Windows installer's cabinet
// may also be among its resources), right past the program's own bytes
// (program_image.h), or after a few of its own (the settings of a 7z installer): a format
// is asked for only where the first appended bytes hold the start of one of these
// archives and lie in its range. A program with nothing appended costs its headers
// alone, one with data of its own appended those and the data's first bytes. An ELF
// program, or one whose header tells nothing, is looked through whole. (The description
// reader first reads an archive that starts among the first appended bytes from that
// start on, with no search at all; the ranges serve where that start was none.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/archive_input.h"
#include "archive/program_image.h"

namespace loftwick {

// Bytes past a program's own in which an appended archive's start is looked for.
inline constexpr size_t kAppendedStartSize = size_t{16} << 10;

// How many bytes past the program's own are worth reading for FormatsThatCanFind: none
// where nothing is appended, the header does not tell where, or the appended bytes lie
// past every format's range.
size_t AppendedStartWanted(const ProgramImage& program, int64_t file_size);

// The formats that can find an archive in a file of `file_size` bytes that starts with
// `head` (a tar header's worth, or all of a smaller file) and as `program`, with
// `appended_start` the first kAppendedStartSize bytes past the program's own (fewer at
// the end of the file); empty when none can.
LibraryFormats FormatsThatCanFind(std::string_view head, const ProgramImage& program,
                                  int64_t file_size, std::string_view appended_start);

}  // namespace loftwick
