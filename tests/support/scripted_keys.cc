/*
 * Hands out a script byte by byte and derives a pending break from the count of keys read, which
 * dropping the rest of the script leaves unchanged.
 */
#include "support/scripted_keys.h"

namespace loftwick {

void ScriptedKeys::BreakAfter(size_t keys_read, int exit_code) {
  break_armed_ = true;
  break_after_ = keys_read;
  break_exit_code_ = exit_code;
}

int ScriptedKeys::ReadKey() {
  if (position_ >= script_.size()) return kEndOfInput;
  ++keys_read_;
  // Unsigned, so byte 0xE9 is returned as 233 and not as a negative number.
  return static_cast<unsigned char>(script_[position_++]);
}

bool ScriptedKeys::BreakPending() {
  return break_armed_ && keys_read_ >= break_after_;
}

void ScriptedKeys::DropPendingKeys() {
  keys_dropped_ = true;
  position_ = script_.size();
}

}  // namespace loftwick
