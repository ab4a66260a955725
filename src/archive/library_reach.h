// Which of libarchive's formats can find an archive in a file that holds no ZIP, so that
// libarchive is asked only where it can find something, and reads no more of a file that
// is no archive (a picture, a text, a program) than telling so needs.
//
// A file is an archive of libarchive's where it starts as one. In a DOS or Windows
// program, libarchive's readers look for a self-extracting archive's start (7z from
// 156 KiB, RAR and RAR 5 from 64 KiB, CAB and LHA from the start on), reading the file from
// its start through as much as 512 KiB. Such an archive is appended to the program, right
// past the program's own bytes (program_image.h) or after a few of its own (the settings
// of a 7z installer); a Windows installer may also keep its cabinet among its resources.
// So the search is asked for only where the first appended bytes hold the start of one of
// these archives, or a Windows program's resources lie within CAB's search: a program with
// nothing appended costs its headers alone, one with data of its own appended those and
// the data's first bytes. An ELF program, or one whose header tells nothing, is searched
// as before. (The description reader first reads an archive that starts among the first
// appended bytes from that start on, with no search at all; the search serves where that
// start was none.)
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
// past the searches' reach.
size_t AppendedStartWanted(const ProgramImage& program, int64_t file_size);

// The formats that can find an archive in a file that starts with `head` (a tar header's
// worth, or all of a smaller file) and as `program`, with `appended_start` the first
// AppendedStartWanted bytes past the program's own; empty when none can.
LibraryFormats FormatsThatCanFind(std::string_view head, const ProgramImage& program,
                                  std::string_view appended_start);

}  // namespace loftwick
