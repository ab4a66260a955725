/*
 * Looks up the uploader's name by record number in the host's users file. Both overloads open the
 * file shared, read one record, close it and take the name from the record; a failure at a step
 * goes to Require with that step's place and path. The first generation has its own typed record
 * and an error text that explains a wrong number, while the later ones share a path that works on
 * raw bytes.
 */
#include "upload/uploader.h"

#include <memory>

#include "bbsdata/host_area.h"
#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

// Why record `uploader_number` cannot be read: a number below 0, or past the last user.
std::string UploaderCause(File& users, int16_t uploader_number) {
  const std::string setting =
      "UploaderNumber (line 3 of loftwick.cfg) is " + std::to_string(uploader_number);
  int64_t count = 0;
  // An empty text means that no cause was found, also when the records cannot be counted. With two
  // users and number 2 the text ends "users.dat holds 2 users, 0 to 1".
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
  // The cause is worked out from the same open file, so this has to come before Close.
  RequireNamingCause(ReadRecord(*file, uploader_number, &user), upload_place::kUsersRead, path,
                     "read",
                     [&](const IoStatus&) { return UploaderCause(*file, uploader_number); });
  Require(file->Close(), upload_place::kUsersClose, path, "close");
  return user.UserName();
}

std::string ReadUploaderName(FileSystem& fs, HostGeneration generation,
                             const std::string& data_path, int16_t uploader_number) {
  if (generation == HostGeneration::kA) return ReadUploaderName(fs, data_path, uploader_number);
  const std::string path = data_path + UsersFileName(generation);
  const size_t size =
      generation == HostGeneration::kC ? host_c::UserRecord::kSize : host_b::UserRecord::kSize;
  std::unique_ptr<File> file;
  Require(fs.Open(path, OpenMode::kRecordShared, &file), upload_place::kUsersOpen, path, "open");
  // The record size differs between the two later generations, so the buffer is made to fit at run
  // time and the read is given the same size.
  std::string record(size, '\0');
  Require(ReadRecord(*file, size, uploader_number, reinterpret_cast<uint8_t*>(record.data())),
          upload_place::kUsersRead, path, "read");
  Require(file->Close(), upload_place::kUsersClose, path, "close");
  // Both later generations keep the name, 36 wide, at offset 0.
  return field::GetString(reinterpret_cast<const uint8_t*>(record.data()), size,
                          host_b::UserRecord::kUserName, host_b::UserRecord::kUserNameWidth);
}

}  // namespace loftwick
