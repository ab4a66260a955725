#include "platform/change_notice_ring_posix.h"

#if __has_include(<liburing/io_uring_version.h>)
#include <liburing/io_uring_version.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace loftwick {
namespace {

// The repeated read (kernel 6.7 on). Debian's liburing 2.3 predates it: its io_uring.h
// names no such operation, and the number is the kernel's.
#if defined(IO_URING_CHECK_VERSION)
#if !IO_URING_CHECK_VERSION(2, 5)
#define LOFTWICK_URING_NAMES_READ_MULTISHOT
#endif
#endif
#ifdef LOFTWICK_URING_NAMES_READ_MULTISHOT
constexpr unsigned kOpReadMultishot = IORING_OP_READ_MULTISHOT;
#else
constexpr unsigned kOpReadMultishot = 49;
#endif
constexpr unsigned kBufferGroup = 0;
constexpr unsigned kSubmissions = 4;
constexpr uint64_t kReadTag = 1;
constexpr uint64_t kCancelTag = 2;
// The kernel's limit of a ring of buffers.
constexpr unsigned kMostBuffers = 1u << 15;

bool PowerOfTwo(unsigned n) {
  return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

std::unique_ptr<ChangeNoticeRing> ChangeNoticeRing::Start(int instance, NoticeRingShape shape) {
  if (!PowerOfTwo(shape.buffers) || shape.buffers > kMostBuffers) return nullptr;
  std::unique_ptr<ChangeNoticeRing> ring(new ChangeNoticeRing(instance, shape));
  if (!ring->SetUp()) return nullptr;
  return ring;
}

ChangeNoticeRing::~ChangeNoticeRing() {
  std::vector<char> dropped;
  Cancel(&dropped);
  if (ring_made_) io_uring_queue_exit(&ring_);
  // A read that could not be seen to end may still write to its buffers: they are left
  // mapped.
  if (buffer_ring_ != nullptr && !reading_) munmap(buffer_ring_, MappedBytes());
  if (own_process_mark_ != nullptr) munmap(own_process_mark_, MarkBytes());
}

size_t ChangeNoticeRing::MarkBytes() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

bool ChangeNoticeRing::MarkOwnProcess() {
  void* page =
      mmap(nullptr, MarkBytes(), PROT_READ | PROT_WRITE, MAP_ANONYMOUS | MAP_PRIVATE, -1, 0);
  if (page == MAP_FAILED) return false;
  own_process_mark_ = static_cast<char*>(page);
  if (madvise(page, MarkBytes(), MADV_WIPEONFORK) != 0) return false;
  *own_process_mark_ = 1;
  return true;
}

size_t ChangeNoticeRing::RingBytes() const {
  return sizeof(io_uring_buf) * shape_.buffers;
}

size_t ChangeNoticeRing::MappedBytes() const {
  return RingBytes() + size_t{shape_.buffers} * shape_.buffer_bytes;
}

bool ChangeNoticeRing::SetUp() {
  if (!MarkOwnProcess()) return false;
  io_uring_params params{};
  // The work a completion needs waits for the ring's task to leave or enter the kernel,
  // and a flag in the ring tells that it waits; only this task submits.
  params.flags = IORING_SETUP_COOP_TASKRUN | IORING_SETUP_TASKRUN_FLAG |
                 IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_CQSIZE;
  // Room for a completion of every buffer and the read's last one: none is left waiting
  // in the kernel for room, which would end the read.
  params.cq_entries = std::max(2 * shape_.buffers, 2 * kSubmissions);
  if (io_uring_queue_init_params(kSubmissions, &ring_, &params) != 0) return false;
  ring_made_ = true;
  void* mapped =
      mmap(nullptr, MappedBytes(), PROT_READ | PROT_WRITE, MAP_ANONYMOUS | MAP_PRIVATE, -1, 0);
  if (mapped == MAP_FAILED) return false;
  buffer_ring_ = static_cast<io_uring_buf_ring*>(mapped);
  buffers_ = static_cast<char*>(mapped) + RingBytes();
  io_uring_buf_reg registration{};
  registration.ring_addr = reinterpret_cast<uintptr_t>(buffer_ring_);
  registration.ring_entries = shape_.buffers;
  registration.bgid = kBufferGroup;
  if (io_uring_register_buf_ring(&ring_, &registration, 0) != 0) return false;
  io_uring_buf_ring_init(buffer_ring_);
  for (unsigned buffer = 0; buffer < shape_.buffers; ++buffer) HandBack(buffer);
  return Arm() && !RefusedAtOnce();
}

bool ChangeNoticeRing::Arm() {
  io_uring_sqe* entry = io_uring_get_sqe(&ring_);
  if (entry == nullptr) return false;
  io_uring_prep_rw(kOpReadMultishot, entry, instance_, nullptr, 0, 0);
  entry->flags |= IOSQE_BUFFER_SELECT;
  entry->buf_group = kBufferGroup;
  io_uring_sqe_set_data64(entry, kReadTag);
  ++calls_;
  reading_ = io_uring_submit(&ring_) == 1;
  return reading_;
}

bool ChangeNoticeRing::RefusedAtOnce() {
  io_uring_cqe* completion = nullptr;
  if (io_uring_peek_cqe(&ring_, &completion) != 0 || completion == nullptr) return false;
  if ((completion->flags & IORING_CQE_F_MORE) != 0 || completion->res >= 0) return false;
  io_uring_cqe_seen(&ring_, completion);
  reading_ = false;
  return true;
}

ChangeNoticeRing::Reading ChangeNoticeRing::Collect(std::vector<char>* notices) {
  // In a forked child the read's completions come only as the parent runs, and what the
  // child took from the ring's queues the parent would miss: the ring is left alone.
  if (!InItsOwnProcess()) return Reading::kFailed;
  while (reading_) {
    if (!BringInWhatWaits()) {
      // What waits cannot be told: the read is ended, the notices it took meanwhile
      // appended, and read() takes the rest.
      Cancel(notices);
      return reading_ ? Reading::kFailed : Reading::kEnded;
    }
    bool ended = false;
    bool set_again = false;
    unsigned head = 0;
    unsigned taken = 0;
    io_uring_cqe* completion = nullptr;
    io_uring_for_each_cqe(&ring_, head, completion) {
      ++taken;
      TakeCompletion(*completion, notices, &ended, &set_again);
    }
    io_uring_cq_advance(&ring_, taken);
    if (!ended) return Reading::kGoesOn;
    reading_ = false;
    // Set again, its first read takes at once what the kernel holds: the next round
    // collects it.
    if (!set_again || !Arm()) return Reading::kEnded;
  }
  return Reading::kEnded;
}

bool ChangeNoticeRing::BringInWhatWaits() {
  // Work waiting for this task (another process's change), or completions the ring had
  // no room for: one entry into the kernel brings them into the ring.
  const unsigned flags = IO_URING_READ_ONCE(*ring_.sq.kflags);
  if ((flags & (IORING_SQ_TASKRUN | IORING_SQ_CQ_OVERFLOW)) == 0) return true;
  int result;
  do {
    ++calls_;
    result = io_uring_get_events(&ring_);
  } while (result == -EINTR);
  return result >= 0;
}

void ChangeNoticeRing::TakeCompletion(const io_uring_cqe& completion, std::vector<char>* notices,
                                      bool* ended, bool* set_again) {
  if (completion.user_data != kReadTag) return;
  if (completion.res > 0 && (completion.flags & IORING_CQE_F_BUFFER) != 0) {
    const unsigned buffer = completion.flags >> IORING_CQE_BUFFER_SHIFT;
    const char* start = buffers_ + size_t{buffer} * shape_.buffer_bytes;
    notices->insert(notices->end(), start, start + completion.res);
    HandBack(buffer);
  }
  if ((completion.flags & IORING_CQE_F_MORE) != 0) return;
  *ended = true;
  // Out of buffers (every one handed back by now), or a last read that brought notices:
  // the read may go on. Any other end is for read() to tell.
  *set_again = completion.res == -ENOBUFS || completion.res > 0;
}

void ChangeNoticeRing::HandBack(unsigned buffer) {
  io_uring_buf_ring_add(buffer_ring_, buffers_ + size_t{buffer} * shape_.buffer_bytes,
                        shape_.buffer_bytes, static_cast<unsigned short>(buffer),
                        io_uring_buf_ring_mask(shape_.buffers), 0);
  io_uring_buf_ring_advance(buffer_ring_, 1);
}

void ChangeNoticeRing::Cancel(std::vector<char>* notices) {
  if (!reading_ || !InItsOwnProcess()) return;
  io_uring_sqe* entry = io_uring_get_sqe(&ring_);
  if (entry == nullptr) return;
  io_uring_prep_cancel64(entry, kReadTag, 0);
  io_uring_sqe_set_data64(entry, kCancelTag);
  ++calls_;
  if (io_uring_submit(&ring_) != 1) return;
  while (reading_) {
    io_uring_cqe* completion = nullptr;
    int result;
    do {
      result = io_uring_wait_cqe(&ring_, &completion);
    } while (result == -EINTR);
    if (result != 0) return;
    bool ended = false;
    bool set_again = false;
    TakeCompletion(*completion, notices, &ended, &set_again);
    if (ended) reading_ = false;
    io_uring_cqe_seen(&ring_, completion);
  }
}

}  // namespace loftwick
