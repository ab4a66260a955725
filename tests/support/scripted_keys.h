// Keys for unit tests: the bytes of a script, one per read, then the end of the input.
// A break can be made to come after a given number of keys have been read, as Ctrl-C
// (exit code 255) or as a signal that ends the program (128 + its number).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace loftwick {

class ScriptedKeys : public KeyInput {
 public:
  explicit ScriptedKeys(std::string_view script = {}) : script_(script) {}

  // A break is pending once `keys_read` keys have been read (0: at once).
  void BreakAfter(size_t keys_read, int exit_code = kBreakExitCode);

  int ReadKey() override;
  bool BreakPending() override;
  void DropPendingKeys() override;
  int BreakExitCode() override { return break_exit_code_; }

  size_t keys_read() const { return keys_read_; }
  // The script not yet read (a break drops it).
  std::string_view unread() const { return std::string_view(script_).substr(position_); }
  bool keys_dropped() const { return keys_dropped_; }

 private:
  std::string script_;
  size_t position_ = 0;
  size_t keys_read_ = 0;
  bool break_armed_ = false;
  size_t break_after_ = 0;
  int break_exit_code_ = kBreakExitCode;
  bool keys_dropped_ = false;
};

}  // namespace loftwick
