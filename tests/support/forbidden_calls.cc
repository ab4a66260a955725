#include "support/forbidden_calls.h"

#include <seccomp.h>

namespace loftwick {
namespace {

// A forbidden call with a first argument matches on that argument's low 32 bits: a
// descriptor such as AT_FDCWD is passed as an int, whatever the upper half holds.
constexpr scmp_datum_t kLowHalf = 0xffffffffu;

bool AddRule(scmp_filter_ctx filter, const ForbiddenCall& call) {
  const int number = static_cast<int>(call.number);
  if (call.any_bit_of) {
    // One rule for each bit: a call is killed when any of them is set.
    const ForbiddenCall::ArgumentBits& argument = *call.any_bit_of;
    bool added = true;
    for (uint64_t bit = 1; bit != 0; bit <<= 1) {
      if ((argument.bits & bit) == 0) continue;
      const scmp_arg_cmp set = SCMP_CMP(argument.index, SCMP_CMP_MASKED_EQ, bit, bit);
      added = added && seccomp_rule_add_array(filter, SCMP_ACT_KILL_PROCESS, number, 1, &set) == 0;
    }
    return added;
  }
  if (!call.first_argument) {
    return seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, number, 0) == 0;
  }
  return seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, number, 1,
                          SCMP_A0(SCMP_CMP_MASKED_EQ, kLowHalf, *call.first_argument)) == 0;
}

}  // namespace

bool ForbidSystemCalls(std::initializer_list<ForbiddenCall> calls) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) return false;
  bool made = true;
  for (const ForbiddenCall& call : calls) made = made && AddRule(filter, call);
  // seccomp_load sets no-new-privileges first, as a filter of an unprivileged process needs.
  const bool loaded = made && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return loaded;
}

bool RefuseSystemCalls(std::initializer_list<long> numbers, int error) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) return false;
  bool made = true;
  for (long number : numbers) {
    made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(static_cast<uint32_t>(error)),
                                    static_cast<int>(number), 0) == 0;
  }
  const bool loaded = made && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return loaded;
}

}  // namespace loftwick
