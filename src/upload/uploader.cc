#include "upload/uploader.h"

#include <memory>

#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

// Why record `uploader_number` cannot be read: a number below 0, or past the last user.
std::string UploaderCause(File& users, int16_t uploader_number) {
  const std::string setting =
      "UploaderNumber (line 3 of loftwick.cfg) is " + std::to_string(uploader_number);
  int64_t count = 0;
  if (!CountRecords(users, UserRecord::kSize, &count).ok()) return "";
  const std::string holds = "users.dat holds " + std::to_string(count) + " user" +
                            (count == 1 ? "" : "s") +
                            (count > 0 ? ", 0 to " + std::to_string(count - 1) : "");
  if (uploader_number < 0) return setting + ", below 0: it is a record number, and " + holds;
  if (uploader_number >= count) return setting + ", past the end of users.dat: " + holds;
  return "";
}

}  // namespace

std::string ReadUploaderName(FileSystem& fs, const std::string& data_path,
                             int16_t uploader_number) {
  const std::string path = data_path + "users.dat";
  std::unique_ptr<File> file;
  Require(fs.Open(path, OpenMode::kRecordShared, &file), upload_place::kUsersOpen, path, "open");
  UserRecord user;
  RequireNamingCause(ReadRecord(*file, uploader_number, &user), upload_place::kUsersRead, path,
                     "read",
                     [&](const IoStatus&) { return UploaderCause(*file, uploader_number); });
  Require(file->Close(), upload_place::kUsersClose, path, "close");
  return user.UserName();
}

}  // namespace loftwick
