// How a stage of the cycle tells the driver what comes next: the cycle's next stage, the
// next cycle, or the end of the program with its exit code.
#pragma once

namespace loftwick {

struct Next {
  enum class Kind { kGoOn, kNextCycle, kEndProgram };
  Kind kind = Kind::kGoOn;
  int exit_code = 0;

  static Next GoOn() { return {}; }
  static Next NextCycle() { return {Kind::kNextCycle, 0}; }
  static Next EndProgram(int exit_code) { return {Kind::kEndProgram, exit_code}; }
  bool go_on() const { return kind == Kind::kGoOn; }
};

}  // namespace loftwick
