#include "archive/unread_formats.h"

#include <cstdint>

namespace loftwick {
namespace {

uint8_t ByteAt(std::string_view head, size_t at) {
  return at < head.size() ? static_cast<uint8_t>(head[at]) : 0;
}

// ARJ: 0x60 0xEA, then the size of the main header, at most 2600 bytes.
bool IsArj(std::string_view head) {
  const unsigned header_size = ByteAt(head, 2) | (ByteAt(head, 3) << 8);
  return ByteAt(head, 0) == 0x60 && ByteAt(head, 1) == 0xEA && head.size() >= 4 &&
         header_size > 0 && header_size <= 2600;
}

// ARC (and PAK, which extends it): 0x1A, a method from 1 to 11, then a name of up to 12
// characters ended by NUL within its 13 bytes.
bool IsArc(std::string_view head) {
  const uint8_t method = ByteAt(head, 1);
  if (ByteAt(head, 0) != 0x1A || method < 1 || method > 11 || head.size() < 15) return false;
  const std::string_view name = head.substr(2, 13);
  const size_t end = name.find('\0');
  return end != std::string_view::npos && end > 0;
}

// ZOO: its tag 0xFDC4A7DC, little-endian, at offset 20.
bool IsZoo(std::string_view head) {
  return ByteAt(head, 20) == 0xDC && ByteAt(head, 21) == 0xA7 && ByteAt(head, 22) == 0xC4 &&
         ByteAt(head, 23) == 0xFD;
}

bool IsAce(std::string_view head) {
  return head.size() >= 14 && head.substr(7, 7) == "**ACE**";
}

bool StartsWith(std::string_view head, std::string_view signature) {
  return head.substr(0, signature.size()) == signature;
}

}  // namespace

std::string_view RecognizeUnreadFormat(std::string_view head) {
  if (IsArj(head)) return "ARJ";
  if (IsArc(head)) return "ARC";
  if (IsZoo(head)) return "ZOO";
  if (IsAce(head)) return "ACE";
  if (StartsWith(head, "HLSQZ")) return "SQZ";
  if (StartsWith(head, std::string_view("UC2\x1A", 4))) return "UC2";
  return {};
}

}  // namespace loftwick
