// A kept frame is refilled in place every time the picture changes: what it holds must stand on its own.
#include <gtest/gtest.h>

#include "platform/effects.h"

namespace st {
namespace {

TEST(KeptFrame, RefilledInPlaceItHoldsItsOwnCopiesOfTheLatestList) {
  Symbol sym;
  std::vector<std::string> source{"a text longer than a short string's room", "b", "c again, long enough to be on the heap"};
  auto listOf = [&](std::vector<size_t> texts, size_t pictures) {
    DisplayList list;
    for (size_t i = 0; i < pictures; ++i) list.items.push_back({nullptr, &sym, Affine{}, 1.0, nullptr, 1.0});
    for (size_t t : texts) list.items.push_back({nullptr, &sym, Affine{}, 0.5, &source[t], 1.0});
    return list;
  };
  KeptFrame kept;
  // Growing, shrinking and growing again: the texts' room is reused, and every item points at its own copy.
  for (auto [texts, pictures] : std::vector<std::pair<std::vector<size_t>, size_t>>{
           {{0, 1}, 2}, {{2}, 0}, {{2, 0, 1}, 3}, {{}, 1}, {{1, 2}, 0}}) {
    DisplayList list = listOf(texts, pictures);
    kept.assign(list, [](const DrawItem& it) { return it.text != nullptr; });
    ASSERT_EQ(kept.items().size(), list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
      const DrawItem& it = kept.items()[i];
      EXPECT_EQ(it.obj, nullptr);
      EXPECT_EQ(kept.tagged(i), list.items[i].text != nullptr);
      if (!list.items[i].text) {
        EXPECT_EQ(it.text, nullptr);
        continue;
      }
      ASSERT_NE(it.text, nullptr);
      EXPECT_NE(it.text, list.items[i].text) << "a copy, not the scene's string";
      EXPECT_EQ(*it.text, *list.items[i].text);
    }
  }
  // The scene's strings change; the kept frame does not.
  std::string before = *kept.items().back().text;
  source[2] = "changed";
  EXPECT_EQ(*kept.items().back().text, before);
}

}  // namespace
}  // namespace st
