/*
 * Compares the report's target with each file of the run and then with the area's directory, and
 * throws at the first match.
 */
#include "output/report_target.h"

namespace loftwick {

void RefuseReportOverRunFiles(const std::string& target, FileSystem& fs,
                              const std::vector<std::string>& files,
                              const std::string& area_directory) {
  // The target is used as given, while the run's files are first mapped to paths of this machine.
  const FilePlace report = PlaceOf(target);
  const std::string refused = "--report " + target + ": ";
  for (const std::string& file : files) {
    const std::string native = fs.NativePath(file);
    if (PlaceOf(native).SameFileAs(report)) {
      throw ReportOverRunFileStop{refused + "it names " + file + " (" + native +
                                  "), which this run reads or writes; nothing was written"};
    }
  }
  // Without an area directory only the comparison with the files applies.
  if (area_directory.empty()) return;
  const std::string native_directory = fs.NativePath(area_directory);
  if (report.LiesIn(native_directory)) {
    throw ReportOverRunFileStop{refused + "it stands in the area's directory " + area_directory +
                                " (" + native_directory +
                                "), whose files this run reads; nothing was written"};
  }
}

}  // namespace loftwick
