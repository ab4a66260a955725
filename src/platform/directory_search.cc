/*
 * Joins directory and name into a new string per search, so directory_ stays unchanged between
 * names.
 */
#include "platform/directory_search.h"

#include "platform/file_system.h"

namespace loftwick {

IoStatus JoinedPathSearch::Find(std::string_view name, FoundFile* found) {
  std::string path = directory_;
  path.append(name);
  return fs_.FindFile(path, found);
}

}  // namespace loftwick
