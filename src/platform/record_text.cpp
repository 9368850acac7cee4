#include "platform/record_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/fnv1a.h"

namespace st {
namespace {

// UTF-8 as the JSON library decodes it (Bjoern Hoehrmann's automaton): where it gives up on a byte decides where a
// replacement character goes, so the decoding is the same one.
constexpr std::uint8_t kAccept = 0, kReject = 1;

std::uint8_t decode(std::uint8_t& state, std::uint32_t& codepoint, std::uint8_t byte) {
  static constexpr std::array<std::uint8_t, 400> table = {{
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 00..1F
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 20..3F
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 40..5F
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 60..7F
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,  // 80..9F
      7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  // A0..BF
      8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // C0..DF
      0xA, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x4, 0x3, 0x3,                  // E0..EF
      0xB, 0x6, 0x6, 0x6, 0x5, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,                  // F0..FF
      0x0, 0x1, 0x2, 0x3, 0x5, 0x8, 0x7, 0x1, 0x1, 0x1, 0x4, 0x6, 0x1, 0x1, 0x1, 0x1,                  // s0..s0
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1,  // s1..s2
      1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,  // s3..s4
      1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1,  // s5..s6
      1, 3, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // s7..s8
  }};
  const std::uint8_t type = table[byte];
  codepoint = state != kAccept ? (byte & 0x3fu) | (codepoint << 6u) : (0xffu >> type) & byte;
  state = table[256u + state * 16u + type];
  return state;
}

bool validUtf8(const std::string& s) {
  std::uint8_t state = kAccept;
  std::uint32_t codepoint = 0;
  for (char c : s)
    if (decode(state, codepoint, static_cast<std::uint8_t>(c)) == kReject) return false;
  return state == kAccept;
}

// Where the text goes: the compact form only feeds the checksum, so it is hashed as it is made, never kept.
struct Hashed {
  Fnv1a hash;
  void put(char c) { hash.mix(&c, 1); }
  void put(const char* s, std::size_t n) { hash.mix(s, n); }
};
struct Written {
  std::string& out;
  void put(char c) { out.push_back(c); }
  void put(const char* s, std::size_t n) { out.append(s, n); }
};

// A text in quotes, escaped as the JSON library escapes it with its non-ASCII kept: the short escapes, \u00xx for
// the other control characters, and U+FFFD for each stretch of bytes that is not UTF-8.
template <class Sink>
void putText(Sink& sink, const std::string& s) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  sink.put('"');
  std::uint8_t state = kAccept;
  std::uint32_t codepoint = 0;
  std::size_t accepted = 0;  // the bytes of s up to the last whole code point, or up to the last one replaced
  bool pending = false;      // bytes of a code point begun and not yet whole
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(s[i]);
    switch (decode(state, codepoint, byte)) {
      case kAccept: {
        if (pending) {  // a code point of several bytes: as they are
          sink.put(s.data() + accepted, i + 1 - accepted);
        } else if (codepoint == 0x08) {
          sink.put("\\b", 2);
        } else if (codepoint == 0x09) {
          sink.put("\\t", 2);
        } else if (codepoint == 0x0A) {
          sink.put("\\n", 2);
        } else if (codepoint == 0x0C) {
          sink.put("\\f", 2);
        } else if (codepoint == 0x0D) {
          sink.put("\\r", 2);
        } else if (codepoint == 0x22) {
          sink.put("\\\"", 2);
        } else if (codepoint == 0x5C) {
          sink.put("\\\\", 2);
        } else if (codepoint <= 0x1F) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codepoint));
          sink.put(escaped, 6);
        } else {
          sink.put(s[i]);
        }
        accepted = i + 1;
        pending = false;
        break;
      }
      case kReject:
        // The bytes begun are dropped for one replacement; a byte that broke a sequence begun is read again, as
        // it may begin one of its own.
        if (pending) --i;
        sink.put(kReplacement, 3);
        accepted = i + 1;
        pending = false;
        state = kAccept;
        break;
      default:
        pending = true;
        break;
    }
  }
  if (state != kAccept) sink.put(kReplacement, 3);  // ends within a code point
  sink.put('"');
}

template <class Sink>
void putValue(Sink& sink, const Value& v) {
  if (const std::string* text = std::get_if<std::string>(&v)) {
    putText(sink, *text);
  } else if (const double* number = std::get_if<double>(&v)) {
    if (!std::isfinite(*number)) {
      sink.put("null", 4);
      return;
    }
    // The JSON library's own shortest form that reads back the same double, so the bytes are its bytes.
    std::array<char, 64> digits{};
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), *number);
    sink.put(digits.data(), static_cast<std::size_t>(end - digits.data()));
  } else if (std::get<bool>(v)) {
    sink.put("true", 4);
  } else {
    sink.put("false", 5);
  }
}

// The entries as an object: compact (`indent` < 0, the form the checksum is of) or one key a line, `indent` spaces
// in from the object's own brace.
template <class Sink>
void putEntries(Sink& sink, const std::map<std::string, Value>& entries, int indent) {
  if (entries.empty()) {
    sink.put("{}", 2);
    return;
  }
  sink.put('{');
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) sink.put(',');
    first = false;
    if (indent >= 0) {
      sink.put('\n');
      for (int k = 0; k < indent + 1; ++k) sink.put(' ');
    }
    putText(sink, key);
    if (indent >= 0) sink.put(": ", 2);
    else sink.put(':');
    putValue(sink, value);
  }
  if (indent >= 0) {
    sink.put('\n');
    for (int k = 0; k < indent; ++k) sink.put(' ');
  }
  sink.put('}');
}

}  // namespace

bool writeRecordText(const std::map<std::string, Value>& entries, std::string& out) {
  for (const auto& entry : entries)
    if (!validUtf8(entry.first)) return false;
  Hashed compact;
  putEntries(compact, entries, -1);
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(compact.hash.value));
  out.clear();
  Written doc{out};
  doc.put("{\n \"checksum\": \"", 16);
  doc.put(checksum, 16);
  doc.put("\",\n \"entries\": ", 15);
  putEntries(doc, entries, 1);
  static const char kTail[] = ",\n \"format\": \"sunken-temple-save\",\n \"version\": 1\n}\n";
  doc.put(kTail, sizeof kTail - 1);
  return true;
}

}  // namespace st
