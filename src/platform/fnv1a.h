#pragma once
// FNV-1a, 64 bits: the one hash of bytes the game uses, for the save record's checksum and for telling drawn
// things apart (a display list's signature, a drawing's identity in the window's damage tracking). Fast and
// stable across runs and machines; not a defence against anyone choosing the bytes.
#include <cstddef>
#include <cstdint>

namespace st {

struct Fnv1a {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void mix(const void* bytes, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 0x100000001b3ull;
  }
};

}  // namespace st
