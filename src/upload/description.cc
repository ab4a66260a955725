#include "upload/description.h"

#include <memory>

#include "bbsdata/record_file.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

// 1-based position of the first blank, 0 when there is none.
size_t FirstBlank(std::string_view text) {
  size_t at = text.find(' ');
  return at == std::string_view::npos ? 0 : at + 1;
}

void EraseLeadingBlanks(std::string& text) {
  text.erase(0, text.find_first_not_of(' '));
}

// Each repetition deletes up to and including the first blank, then the blanks after it;
// a text without a blank is left as it is.
void RemoveLeadingFields(std::string& text, int fields) {
  for (int i = 0; i < fields; ++i) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    text.erase(0, blank + 1);
    EraseLeadingBlanks(text);
  }
}

void CollapseBlanks(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  text = std::move(out);
}

std::string ExtendedDatPath(const RunContext& ctx) {
  return ctx.data_path + "extended.dat";
}

// The record goes at the end of the file as it stands now. Every failure here is passed
// over: the file record keeps the number counted at the open. The file is put on disk
// once, at the end of the run (SyncExtendedDat), not after every record.
void AppendExtendedRecord(RunContext& ctx, File& file) {
  int64_t written_at = 0;
  if (AppendRecord(file, ctx.extended_work, &written_at).ok()) {
    // Normally the number counted at the open; if another program appended in between,
    // the file record must still point at its own lines.
    ctx.entry_work.SetExtendedIndex(static_cast<int32_t>(written_at));
  }
  file.Close();
}

}  // namespace

std::string FillLine(std::string& text) {
  std::string line;
  for (;;) {
    size_t p = FirstBlank(text);
    if (p > 1 && line.size() + p <= kWrapWidth) {
      line.append(text, 0, p);
      text.erase(0, p);
      if (line.size() + FirstBlank(text) >= kWrapWidth) return line;
      continue;
    }
    if (p <= 1 && line.size() + text.size() <= kWrapWidth) {
      line += text;
      text.clear();
    }
    return line;
  }
}

DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description) {
  std::string text(entry_line);
  RemoveLeadingFields(text, fields_before_description);
  if (text.size() > kDescriptionTextLimit) text.resize(kDescriptionTextLimit);
  CollapseBlanks(text);
  DescriptionLines lines;
  lines.description = FillLine(text);
  lines.has_extended = text.size() > 1;
  for (std::string& line : lines.extended) {
    line = FillLine(text);
    EraseLeadingBlanks(line);
  }
  return lines;
}

bool BuildDescription(RunContext& ctx, Platform& platform, std::string_view entry_line) {
  DescriptionLines lines = SplitDescription(entry_line, ctx.fields_before_description);
  ctx.entry_work.SetDescription(lines.description);
  if (!lines.has_extended) return false;

  const std::string path = ExtendedDatPath(ctx);
  std::unique_ptr<File> file;
  Require(OpenOrCreateRecordFile(platform.fs, path, &file), upload_place::kExtendedOpen, path,
          "open");
  int64_t count = 0;
  Require(CountRecords(*file, ExtendedDescRecord::kSize, &count), upload_place::kExtendedCount,
          path, "size");
  ctx.entry_work.SetExtendedIndex(static_cast<int32_t>(count));
  for (size_t k = 0; k < kExtendedLineCount; ++k)
    ctx.extended_work.SetLine(k + 1, lines.extended[k]);
  AppendExtendedRecord(ctx, *file);
  return true;
}

void SyncExtendedDat(RunContext& ctx, Platform& platform) {
  std::unique_ptr<File> file;
  if (!platform.fs.Open(ExtendedDatPath(ctx), OpenMode::kRecordShared, &file).ok()) return;
  file->Sync();
  file->Close();
}

}  // namespace loftwick
