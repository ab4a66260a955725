// The file-area picker: lists the areas of fbases.dat page by page, takes the chosen
// number (or the command line's in unattended mode), loads that area's record and opens
// its .dir file for the upload run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/dir_file.h"
#include "bbsdata/host_area.h"
#include "control/stage.h"

namespace loftwick {

class Console;
struct CycleRequest;
struct HostRefusal;
struct Platform;
struct StartupSettings;

// The area taken: its number and record, its name without colour codes, and its .dir
// file, open.
struct AreaChoice {
  int16_t area_number = 0;
  HostArea area;
  std::string plain_area_name;
  std::unique_ptr<DirFile> dir;
};

// Goes on with `*choice` set, fbases.dat closed and the screen cleared; or, when the
// operator answers Q, begins the next cycle (fbases.dat closed), or ends the program with
// exit code 0 when the listing comes from the command line or a scan stands for it. In
// the later host generations the area's files are looked at before its .dir file is
// opened or created: what the look finds goes to `*host_messages`, and a refusal (in
// `*refused`) ends the program with the host-refusal exit code, nothing written.
// `before_opening`, when given, is asked once the area is taken and looked at, before its
// .dir file is opened or created: what it returns, unless it goes on, is PickArea's.
using AreaTakenGate = std::function<Next(int16_t area_number, const HostArea& area)>;
Next PickArea(const StartupSettings& settings, const CycleRequest& request, Platform& platform,
              std::optional<AreaChoice>* choice, std::vector<std::string>* host_messages,
              std::optional<HostRefusal>* refused, const AreaTakenGate& before_opening = {});

// The exit code of a run refused because the host's files are not of a generation
// LOFTWICK knows, or do not fit it.
inline constexpr int kHostRefusedExitCode = 40;

// Shows the refusal and puts its line among `*host_messages`; returns the exit code.
int RefuseHost(Console& console, const HostRefusal& refusal,
               std::vector<std::string>* host_messages);

}  // namespace loftwick
