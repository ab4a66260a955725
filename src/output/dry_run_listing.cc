#include "output/dry_run_listing.h"

#include <map>
#include <optional>
#include <sstream>

#include "view/text_escape.h"
#include "view/view_command.h"

namespace loftwick {
namespace {

// The appended records of one .dir file, over every run that appended to it.
struct DirRecords {
  std::string dir_file;
  int64_t first = 0;
  std::map<int64_t, std::vector<std::string>> extended_lines;  // by record number
};

std::vector<DirRecords> ByDirFile(const std::vector<ReportedUploadRun>& runs) {
  std::vector<DirRecords> files;
  for (const ReportedUploadRun& run : runs) {
    for (const ReportedRecord& record : run.appended) {
      DirRecords* file = nullptr;
      for (DirRecords& known : files) {
        if (known.dir_file == run.dir_file) file = &known;
      }
      if (!file) file = &files.emplace_back(DirRecords{run.dir_file, record.record, {}});
      file->extended_lines[record.record] = record.extended_lines;
    }
  }
  return files;
}

// In the viewer's table the column heads ("record ... Description") come before one line
// per record, up to an empty line: each record's extended lines go under its line, where
// its description begins.
std::string WithExtendedLines(const std::string& table, const DirRecords& file) {
  std::istringstream in(table);
  std::string out;
  std::optional<size_t> description_column;
  int64_t record = file.first;
  for (std::string line; std::getline(in, line);) {
    out += line + "\n";
    if (!description_column) {
      const size_t column = line.rfind("Description");
      if (line.rfind("record", 0) == 0 && column != std::string::npos) description_column = column;
      continue;
    }
    if (line.empty()) description_column = std::string::npos;
    if (*description_column == std::string::npos) continue;
    auto lines = file.extended_lines.find(record++);
    if (lines == file.extended_lines.end()) continue;
    for (const std::string& extended : lines->second) {
      out += std::string(*description_column, ' ') + TableText(extended) + "\n";
    }
  }
  return out;
}

}  // namespace

std::string DryRunListing(const std::vector<ReportedUploadRun>& runs, FileSystem& dry_run_fs,
                          const std::optional<std::string>& host_setting) {
  std::string listing;
  // The counts FIELDS auto found come first: what the records below were split by.
  for (const ReportedUploadRun& run : runs) {
    if (run.fields_found) listing += TableText(run.fields_found->said) + "\n";
  }
  for (const DirRecords& file : ByDirFile(runs)) {
    std::ostringstream table, errors;
    RunView({"--from", std::to_string(file.first), "--", file.dir_file}, host_setting, dry_run_fs,
            table, errors);
    if (!listing.empty()) listing += "\n";
    listing += WithExtendedLines(table.str(), file);
  }
  return listing;
}

}  // namespace loftwick
