/*
 * Checks that a renegade.dat is matched to its generation, refused or warned about as it should
 * be, and that settings come from the right offsets. The files are built in memory as zero bytes
 * with a few fields set, so a case differs from a good file just in what it names. Tables of cases
 * run through DetectGeneration, and SettingsFor chains it with SettingsOf for the settings tests.
 * The offsets are written as plain numbers here, so a layout constant changed by mistake shows up
 * as a failure.
 */
#include "bbsdata/host_generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bbs_bytes.h"

namespace loftwick {
namespace {

// renegade.dat files built from the layout tables: `size` zero bytes with the path fields
// (and whatever else a case sets) at their offsets.
using ConfigBytes = testing_tree::LayoutBytes;

// The first two generations keep DataPath at 0 and LogsPath at 123.
ConfigBytes GoodAB(size_t size) {
  // One builder serves A, B and the odd sizes near them, because the size alone separates A from B
  // when the paths are good.
  return ConfigBytes(size).Text(0, "C:\\RG\\DATA\\").Text(123, "C:\\RG\\LOGS\\");
}

// The third keeps them at 275 and 357.
ConfigBytes GoodC(size_t size) {
  // Offset 0 stays zero in these files, which is why reading one as B fails on an empty DataPath.
  return ConfigBytes(size).Text(275, "C:\\RG\\DATA\\").Text(357, "C:\\RG\\LOGS\\");
}

// One file and what detection should make of it. A case that expects a generation leaves
// refusal_part alone, as it is looked at only for a refusal.
struct DetectCase {
  const char* what;
  std::string file;
  std::optional<HostGeneration> forced;
  std::optional<HostGeneration> expected;  // nullopt: refused
  std::string refusal_part = "";           // a part of the refusal's found text
};

// Hands over the whole file as the head, so its length and the bytes agree. The nullptr turns the
// directory check off, and no case here depends on a real disk.
ConfigDetection Detect(const DetectCase& c) {
  return DetectGeneration("C:\\RG\\RENEGADE.DAT", static_cast<int64_t>(c.file.size()), c.file,
                          c.forced, nullptr);
}

TEST(DetectGeneration, TellsTheGenerationBySizeAndChecksThePaths) {
  using G = HostGeneration;
  // In each row the first braces or letter after the file are the forced generation and the next
  // the expected one, so {}, {} means unforced and refused. Limits are tried from both sides: an A
  // DataPath length of 122 passes and 123 fails, a C Version of 20 passes and 21 fails. A B file
  // with 2000 zeros added has C's size of 11473, but offset 275, where C keeps DataPath, holds a
  // zero length, so the path check catches what the size cannot. The short forced files still pass
  // because both paths end inside them: in 400 bytes, C's LogsPath runs from 357 to 368.
  const std::vector<DetectCase> cases = {
      {"A", GoodAB(9471).bytes, {}, G::kA},
      {"A needs no path of B's form", ConfigBytes(9471).bytes, {}, G::kA},
      {"A DataPath of 122", GoodAB(9471).Byte(0, 122).bytes, {}, G::kA},
      {"A DataPath into LogsPath",
       GoodAB(9471).Byte(0, 123).bytes,
       {},
       {},
       "DataPath at offset 0 has a length of 123 (at most 122)"},
      {"A all 0xFF", std::string(9471, '\xFF'), {}, {}, "length of 255 (at most 122)"},
      {"A LogsPath of 255 ends before the next field",
       GoodAB(9471).Byte(123, 255).bytes,
       {},
       G::kA},
      {"B", GoodAB(9473).bytes, {}, G::kB},
      {"C 1.20", GoodC(11392).bytes, {}, G::kC},
      {"C 1.25 snapshots", GoodC(11422).bytes, {}, G::kC},
      {"C 1.25", GoodC(11471).bytes, {}, G::kC},
      {"C 1.30 on", GoodC(11473).bytes, {}, G::kC},
      {"empty", "", {}, {}, "0 bytes long"},
      {"one byte past A", GoodAB(9472).bytes, {}, {}, "9472 bytes long"},
      {"a Free Pascal build of B", GoodAB(9499).bytes, {}, {}, "9499 bytes long"},
      {"between C's sizes", GoodC(11400).bytes, {}, {}, "11400"},
      {"past C's sizes", GoodC(11474).bytes, {}, {}, "11474"},
      {"B DataPath empty", GoodAB(9473).Text(0, "").bytes, {}, {}, "DataPath at offset 0"},
      {"B DataPath length 41", GoodAB(9473).Byte(0, 41).bytes, {}, {}, "length of 41"},
      {"B DataPath with a blank", GoodAB(9473).Text(0, "C:\\RG DATA\\").bytes, {}, {}, "blank"},
      {"B DataPath with a control byte",
       GoodAB(9473).Text(0, "C:\\RG\x01\\").bytes,
       {},
       {},
       "DataPath"},
      {"B DataPath without the backslash",
       GoodAB(9473).Text(0, "C:\\RG\\DATA").bytes,
       {},
       {},
       "does not end in \\"},
      {"B LogsPath empty", GoodAB(9473).Text(123, "").bytes, {}, {}, "LogsPath at offset 123"},
      {"B takes lower case", GoodAB(9473).Text(0, "c:\\rg\\data\\").bytes, {}, G::kB},
      {"C DataPath lower case",
       GoodC(11473).Text(275, "C:\\rg\\DATA\\").bytes,
       {},
       {},
       "lower-case"},
      {"C DataPath with a blank", GoodC(11473).Text(275, "C:\\RG DATA\\").bytes, {}, {}, "blank"},
      {"C DataPath without a drive", GoodC(11473).Text(275, "\\RG\\DATA\\").bytes, {}, {}, "X:\\"},
      {"C DataPath too short", GoodC(11473).Text(275, "C:").bytes, {}, {}, "length of 2"},
      {"C DataPath without the last backslash",
       GoodC(11473).Text(275, "C:\\RG\\DATA").bytes,
       {},
       {},
       "X:\\"},
      {"C LogsPath empty", GoodC(11473).Text(357, "").bytes, {}, {}, "LogsPath at offset 357"},
      {"C ForgotPWQuestion length 71",
       GoodC(11473).Byte(0, 71).bytes,
       {},
       {},
       "ForgotPasswordQuestion"},
      {"C Version length 21", GoodC(11473).Byte(880, 21).bytes, {}, {}, "Version"},
      {"C Version unprintable", GoodC(11473).Text(880, "1.40\x07").bytes, {}, {}, "Version"},
      {"C Version of 20 characters", GoodC(11473).Text(880, std::string(20, 'v')).bytes, {}, G::kC},
      {"a B tree padded by a C host",
       GoodAB(9473).bytes + std::string(11473 - 9473, '\0'),
       {},
       {},
       "DataPath at offset 275"},
      {"forced B on an unknown size", GoodAB(9499).bytes, G::kB, G::kB},
      {"forced B on a shorter file", GoodAB(200).bytes, G::kB, G::kB},
      {"forced C on a shorter file", GoodC(400).bytes, G::kC, G::kC},
      {"forced C still checked", GoodAB(11473).bytes, G::kC, {}, "DataPath at offset 275"},
      {"forced A on another size is checked", ConfigBytes(9000).bytes, G::kA, {}, "DataPath"},
      {"forced A on its own size as unforced", ConfigBytes(9471).bytes, G::kA, G::kA},
      {"forced A on its own size, DataPath of 255",
       ConfigBytes(9471).Byte(0, 255).bytes,
       G::kA,
       {},
       "at most 122"},
      {"forced B on C's size", GoodC(11473).bytes, G::kB, {}, "DataPath at offset 0"},
  };
  for (const DetectCase& c : cases) {
    // Adds the case's name to a failure message, since the checks below share their lines among
    // all the cases.
    SCOPED_TRACE(c.what);
    const ConfigDetection detection = Detect(c);
    if (c.expected) {
      // An ASSERT leaves the whole test, so the cases after a wrong outcome do not run. The
      // refusal is read for the message only when the check did not pass.
      ASSERT_TRUE(detection.check.ok()) << detection.check.refusal->Line();
      EXPECT_EQ(detection.config.generation, *c.expected);
      // The flag records that a generation was named, even when the size alone would have given
      // the same one.
      EXPECT_EQ(detection.config.forced, c.forced.has_value());
      EXPECT_EQ(detection.config.file_size, static_cast<int64_t>(c.file.size()));
      // Holds for short and long files alike: the record has the generation's size, not the
      // file's.
      EXPECT_EQ(static_cast<int64_t>(detection.config.record.size()),
                ConfigRecordSize(*c.expected));
    } else {
      // This has to be an ASSERT, because the next line dereferences the refusal.
      ASSERT_FALSE(detection.check.ok());
      const HostRefusal& refusal = *detection.check.refusal;
      EXPECT_EQ(refusal.file, "C:\\RG\\RENEGADE.DAT");
      EXPECT_NE(refusal.found.find(c.refusal_part), std::string::npos) << refusal.found;
      // Both kinds of refusal, for the size and for a field, must name the file's length, down to
      // the 0 of an empty file.
      EXPECT_NE(refusal.found.find(std::to_string(c.file.size())), std::string::npos)
          << refusal.found;
      EXPECT_EQ(refusal.known,
                "LOFTWICK knows renegade.dat files of 9471 (A), 9473 (B), "
                "11392, 11422, 11471 and 11473 (C) bytes");
    }
  }
}

// Covers the padding byte by byte, where the table above checks just the record's length.
TEST(DetectGeneration, AShorterFileIsReadAsIfPaddedWithZeros) {
  const std::string file = GoodC(500).bytes;
  const ConfigDetection detection =
      DetectGeneration("RENEGADE.DAT", 500, file, HostGeneration::kC, nullptr);
  ASSERT_TRUE(detection.check.ok());
  EXPECT_EQ(detection.config.record.substr(0, 500), file);
  // From byte 500 on there must be 10973 zeros, which brings the record to C's full 11473.
  EXPECT_EQ(detection.config.record.substr(500), std::string(11473 - 500, '\0'));
}

TEST(DetectGeneration, ALongerFileIsReadToTheGenerationsSize) {
  std::string file = GoodAB(9600).bytes;
  // The mark lies past B's 9473 bytes, so it must not reach the record.
  file[9500] = 'x';
  const ConfigDetection detection =
      DetectGeneration("RENEGADE.DAT", 9600, file, HostGeneration::kB, nullptr);
  ASSERT_TRUE(detection.check.ok());
  // Compares the content as well as the length, so a record cut at the wrong end would fail.
  EXPECT_EQ(detection.config.record, file.substr(0, 9473));
}

TEST(DetectGeneration, SoftChecksWarnWithoutRefusing) {
  const auto no_directory = [](const std::string&) { return false; };
  const auto any_directory = [](const std::string&) { return true; };
  // Each case lists a part of every warning it expects, in the order SoftWarnings adds them; an
  // empty list means that no warning may come. The case for A carries a junk date and a missing
  // directory, either of which would bring a warning in another generation, to show that its own
  // size skips the soft checks. Of the three C sizes tried with good fields, 11422 alone warns.
  const struct {
    const char* what;
    std::string file;
    std::function<bool(const std::string&)> exists;
    std::vector<std::string> warning_parts;
  } cases[] = {
      {"B good", GoodAB(9473).Text(5891, "12-31-1999").bytes, any_directory, {}},
      {"B empty LastDate", GoodAB(9473).bytes, any_directory, {}},
      {"B LastDate of A's form",
       GoodAB(9473).Text(5891, "12/31/99").bytes,
       any_directory,
       {"LastDate \"12/31/99\""}},
      {"C LastDate garbage",
       GoodC(11473).Text(914, "yesterday").bytes,
       any_directory,
       {"LastDate \"yesterday\""}},
      {"C DataPath no directory",
       GoodC(11473).bytes,
       no_directory,
       {"DataPath C:\\RG\\DATA\\ names no directory"}},
      {"A gives no warnings", ConfigBytes(9471).Text(5891, "junk").bytes, no_directory, {}},
      // The one size whose builds differ in whether they stamp the log.
      {"C 11422 bytes",
       GoodC(11422).bytes,
       any_directory,
       {"11422 bytes, a build that may or may not stamp its log lines"}},
      {"C 11392 bytes", GoodC(11392).bytes, any_directory, {}},
      {"C 11471 bytes", GoodC(11471).bytes, any_directory, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConfigDetection detection =
        DetectGeneration("RENEGADE.DAT", static_cast<int64_t>(c.file.size()), c.file, {}, c.exists);
    // A warning must never turn into a refusal, whatever the soft checks found.
    ASSERT_TRUE(detection.check.ok());
    // The counts must agree before the loop, which indexes the warnings by the number of expected
    // parts.
    ASSERT_EQ(detection.check.warnings.size(), c.warning_parts.size());
    for (size_t i = 0; i < c.warning_parts.size(); ++i) {
      EXPECT_NE(detection.check.warnings[i].find(c.warning_parts[i]), std::string::npos)
          << detection.check.warnings[i];
      // With a start position of 0, rfind can match only at the very beginning, so this tests that
      // the warning opens with the path.
      EXPECT_EQ(detection.check.warnings[i].rfind("RENEGADE.DAT: ", 0), 0u);
    }
  }
}

// Runs detection and settings in the order a caller must keep.
HostSettings SettingsFor(const std::string& file, std::optional<HostGeneration> forced = {}) {
  const ConfigDetection detection =
      DetectGeneration("RENEGADE.DAT", static_cast<int64_t>(file.size()), file, forced, nullptr);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_TRUE(detection.check.ok());
  return SettingsOf(detection.config);
}

TEST(HostSettings, TakenFromEachGenerationsOffsets) {
  // A and B share the offsets 1026, 2258 and 2260, while C has its own below. The file-point
  // values 7, 9 and 12 differ so that no two generations expect the same number.
  const HostSettings a = SettingsFor(GoodAB(9471).Byte(1026, 1).Byte(2258, 1).Byte(2260, 7).bytes);
  EXPECT_EQ(a.data_path, "C:\\RG\\DATA\\");
  EXPECT_EQ(a.logs_path, "C:\\RG\\LOGS\\");
  EXPECT_EQ(a.strip_log_colours, 1);
  EXPECT_EQ(a.use_file_points, 1);
  EXPECT_EQ(a.kb_per_file_point, 7);
  EXPECT_TRUE(a.writes_log);
  EXPECT_FALSE(a.stamps_log);

  // Byte 1025 is B's log type; 1 still writes the file.
  const HostSettings b =
      SettingsFor(GoodAB(9473).Byte(1026, 1).Byte(2258, 1).Byte(2260, 9).Byte(1025, 1).bytes);
  EXPECT_EQ(b.data_path, "C:\\RG\\DATA\\");
  EXPECT_EQ(b.strip_log_colours, 1);
  EXPECT_EQ(b.use_file_points, 1);
  EXPECT_EQ(b.kb_per_file_point, 9);
  EXPECT_TRUE(b.writes_log);  // printer and file

  // C's values come from 1772, 1784 and 1616, and its stamp switch from 11469, near the end of the
  // 11473 bytes.
  const HostSettings c =
      SettingsFor(GoodC(11473).Byte(1772, 1).Byte(1784, 1).Byte(1616, 12).Byte(11469, 1).bytes);
  EXPECT_EQ(c.data_path, "C:\\RG\\DATA\\");
  EXPECT_EQ(c.logs_path, "C:\\RG\\LOGS\\");
  EXPECT_EQ(c.strip_log_colours, 1);
  EXPECT_EQ(c.use_file_points, 1);
  EXPECT_EQ(c.kb_per_file_point, 12);
  EXPECT_TRUE(c.writes_log);
  EXPECT_TRUE(c.stamps_log);
}

TEST(HostSettings, LogSwitches) {
  EXPECT_FALSE(SettingsFor(GoodAB(9473).Byte(1025, 2).bytes).writes_log);  // printer only
  // A value above printer only counts as no log file too, which an equality test in SettingsOf
  // would get wrong.
  EXPECT_FALSE(SettingsFor(GoodAB(9473).Byte(1025, 3).bytes).writes_log);
  EXPECT_TRUE(SettingsFor(GoodAB(9473).Byte(1025, 0).bytes).writes_log);
  // A file of 11471 bytes is just long enough: offset 11469 lies inside it.
  EXPECT_TRUE(SettingsFor(GoodC(11471).Byte(11469, 1).bytes).stamps_log);
  EXPECT_FALSE(SettingsFor(GoodC(11473).Byte(11469, 2).bytes).stamps_log);  // only 1 is on
  // With the switch left at zero, C's full size alone does not turn the stamps on.
  EXPECT_FALSE(SettingsFor(GoodC(11473).bytes).stamps_log);
  // A file of 11,422 bytes has no such switch, whatever is forced to stand there.
  EXPECT_FALSE(SettingsFor(GoodC(11422).bytes).stamps_log);
  // This file ends before offset 11469, so the record holds a padding zero there.
  EXPECT_FALSE(SettingsFor(GoodC(11392).bytes).stamps_log);
  // Forced onto a file long enough to hold the switch, the switch counts.
  EXPECT_TRUE(SettingsFor(GoodC(11480).Byte(11469, 1).bytes, HostGeneration::kC).stamps_log);
}

// The two functions must stay inverses for the three generations, so a letter printed can be read
// back.
TEST(GenerationLetter, RoundTripsAndTakesOnlyTheExactLetters) {
  for (HostGeneration g : {HostGeneration::kA, HostGeneration::kB, HostGeneration::kC}) {
    EXPECT_EQ(GenerationFromLetter(GenerationLetter(g)), g);
  }
  // Case, extra letters and blanks on either side all count as a different text, since nothing is
  // trimmed or folded.
  for (const char* bad : {"", "a", "D", "AB", " B", "C "}) {
    EXPECT_FALSE(GenerationFromLetter(bad)) << bad;
  }
}

}  // namespace
}  // namespace loftwick
