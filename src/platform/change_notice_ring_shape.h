// The buffers a ring that reads the kernel's notices (ChangeNoticeRing) gives its read.
//
// Each completion of the read takes one buffer, and the run looks after each of its own
// writes: a few dozen cover what other programs change between two looks. They run out
// only while the run makes many calls without a look (a whole read of a large .dir file),
// and the read is then set again to take what the kernel still holds. A buffer holds a
// notice with the longest name a directory's notice can carry; the notices of the files
// and the directories watched carry none (16 bytes each).
#pragma once

namespace loftwick {

struct NoticeRingShape {
  unsigned buffers = 64;  // a power of two, as the kernel's ring of buffers needs
  unsigned buffer_bytes = 512;
};

}  // namespace loftwick
