/*
 * Answers whether a point lies on the drawn part of a picture, and packs such masks into bytes and
 * back. A lookup finds the mask by symbol address, has the maker produce it when there is none,
 * and scales the point to a mask cell. The mutex guards the map only, not the making of a mask.
 * Writer and reader must agree on the run order, which starts each row with an outside run.
 */
#include "platform/hit_masks.h"

#include <cstdint>

namespace st {

bool HitMasks::covers(const Symbol& image, Point local) {
  const HitMask* mask = nullptr;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = masks_.find(&image);
    if (it != masks_.end()) mask = &it->second;
  }
  if (!mask) {
    if (!maker_) return image.rect.contains(local);
    // The maker runs without the lock, and put takes mu_ itself, so holding it here would
    // deadlock. Another thread may have stored its own mask meanwhile; the lookup below then finds
    // that one.
    put(image, maker_(image));
    std::lock_guard<std::mutex> lock(mu_);
    mask = &masks_.at(&image);
  }
  // Masks are never replaced once made, so the pointer stays valid without the lock.
  if (mask->w <= 0 || mask->h <= 0 || image.rect.w <= 0 || image.rect.h <= 0) return false;
  // With a rectangle at x = 10, 100 wide, and a mask 50 wide, local x = 35 gives 12.5, so column
  // 12.
  double fx = (local.x - image.rect.x) / image.rect.w * mask->w;
  double fy = (local.y - image.rect.y) / image.rect.h * mask->h;
  // Written as a negation so that NaN is refused too, before the casts to int.
  if (!(fx >= 0 && fy >= 0 && fx < mask->w && fy < mask->h)) return false;
  int px = static_cast<int>(fx), py = static_cast<int>(fy);
  return mask->inside[static_cast<size_t>(py) * static_cast<size_t>(mask->w) + static_cast<size_t>(px)] != 0;
}

void HitMasks::put(const Symbol& image, HitMask mask) {
  std::lock_guard<std::mutex> lock(mu_);
  masks_.emplace(&image, std::move(mask));  // the first one made stays
}

bool HitMasks::has(const Symbol& image) const {
  std::lock_guard<std::mutex> lock(mu_);
  return masks_.count(&image) != 0;
}

size_t HitMasks::bytes() const {
  std::lock_guard<std::mutex> lock(mu_);
  size_t n = 0;
  for (auto& [s, m] : masks_) n += m.inside.size();
  return n;
}

// Negative sizes become 0, which gives an empty mask without calling alpha.
HitMask maskFromAlpha(int w, int h, const std::function<unsigned(int x, int y)>& alpha) {
  HitMask m;
  m.w = std::max(0, w);
  m.h = std::max(0, h);
  m.inside.resize(static_cast<size_t>(m.w) * static_cast<size_t>(m.h));
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) m.inside[static_cast<size_t>(y) * m.w + x] = alpha(x, y) > 127 ? 1 : 0;
  return m;
}

// File: "STMASK1\n", the number of masks (LEB128), then per mask: u16 id length, id bytes, u16 w, u16 h, then for each row the lengths of
// alternating runs (outside first) as LEB128 numbers summing to w. Little-endian.
namespace {
constexpr std::string_view kMagic = "STMASK1\n";

void putU16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 255));
  out.push_back(static_cast<char>((v >> 8) & 255));
}
// Low seven bits first, with the top bit set while more follow: 300 becomes 172, 2. Zero still
// writes one byte.
void putVar(std::string& out, unsigned v) {
  do {
    unsigned char b = v & 127;
    v >>= 7;
    out.push_back(static_cast<char>(v ? b | 128 : b));
  } while (v);
}

struct Reader {
  std::string_view s;
  size_t i = 0;
  [[noreturn]] static void bad(const char* what) { throw std::runtime_error(std::string("hit masks: ") + what); }
  unsigned u16() {
    if (i + 2 > s.size()) bad("truncated");
    unsigned v = static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8;
    i += 2;
    return v;
  }
  // Accepts at most four bytes, so values up to 2^28 - 1; a fourth byte that asks for more is an
  // error.
  unsigned var() {
    unsigned v = 0;
    for (int shift = 0; shift < 28; shift += 7) {
      if (i >= s.size()) bad("truncated");
      unsigned char b = static_cast<unsigned char>(s[i++]);
      v |= unsigned(b & 127) << shift;
      if (!(b & 128)) return v;
    }
    bad("run too long");
  }
};
}  // namespace

std::string encodeHitMasks(const std::map<std::string, HitMask>& masks) {
  std::string out(kMagic);
  putVar(out, static_cast<unsigned>(masks.size()));
  for (auto& [id, m] : masks) {
    if (id.size() > 65535 || m.w > 65535 || m.h > 65535) throw std::runtime_error("hit masks: too large");
    putU16(out, static_cast<unsigned>(id.size()));
    out += id;
    putU16(out, static_cast<unsigned>(m.w));
    putU16(out, static_cast<unsigned>(m.h));
    // Cells 0 1 1 0 give runs 1, 2, 1. A row that starts inside opens with an empty outside run: 1
    // 1 0 gives 0, 2, 1. Cells must be 0 or 1, as the reader only toggles between these.
    for (int y = 0; y < m.h; ++y) {
      unsigned char cur = 0;
      unsigned run = 0;
      for (int x = 0; x < m.w; ++x) {
        unsigned char v = m.inside[static_cast<size_t>(y) * m.w + x];
        if (v != cur) {
          putVar(out, run);
          cur = v;
          run = 0;
        }
        ++run;
      }
      putVar(out, run);
    }
  }
  return out;
}

std::map<std::string, HitMask> decodeHitMasks(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) Reader::bad("not a mask file");
  Reader r{bytes, kMagic.size()};
  std::map<std::string, HitMask> out;
  unsigned count = r.var();
  for (unsigned k = 0; k < count; ++k) {
    unsigned n = r.u16();
    if (r.i + n > bytes.size()) Reader::bad("truncated");
    std::string id(bytes.substr(r.i, n));
    r.i += n;
    HitMask m;
    m.w = static_cast<int>(r.u16());
    m.h = static_cast<int>(r.u16());
    // Checked before allocating; 4096 x 4096 is exactly the limit and passes.
    if (static_cast<size_t>(m.w) * m.h > (size_t{1} << 24)) Reader::bad("mask too large");
    m.inside.assign(static_cast<size_t>(m.w) * m.h, 0);
    for (int y = 0; y < m.h; ++y) {
      unsigned x = 0;
      unsigned char cur = 0;
      for (;;) {
        unsigned run = r.var();
        // x never exceeds w, so the subtraction cannot wrap and the fill stays within its row.
        if (run > unsigned(m.w) - x) Reader::bad("row too long");
        for (unsigned k = 0; k < run; ++k) m.inside[static_cast<size_t>(y) * m.w + x + k] = cur;
        x += run;
        cur ^= 1;
        if (x == unsigned(m.w)) break;
        // cur has already flipped, so this refuses an empty inside run, while the empty outside
        // run that opens a row passes.
        if (run == 0 && cur == 0) Reader::bad("empty runs");  // two empty runs in a row make no progress
      }
    }
    out.emplace(std::move(id), std::move(m));
  }
  if (r.i != bytes.size()) Reader::bad("bytes after the last mask");
  return out;
}

}  // namespace st
