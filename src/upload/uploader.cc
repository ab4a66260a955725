#include "upload/uploader.h"

#include <memory>

#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "upload/failure_places.h"

namespace loftwick {

std::string ReadUploaderName(FileSystem& fs, const std::string& data_path,
                             int16_t uploader_number) {
  const std::string path = data_path + "users.dat";
  std::unique_ptr<File> file;
  Require(fs.Open(path, OpenMode::kRecordShared, &file), upload_place::kUsersOpen, path, "open");
  UserRecord user;
  Require(ReadRecord(*file, uploader_number, &user), upload_place::kUsersRead, path, "read");
  Require(file->Close(), upload_place::kUsersClose, path, "close");
  return user.UserName();
}

}  // namespace loftwick
