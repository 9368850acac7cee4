// Two copies of the game on one data directory: only the first saves, the second says so and plays on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "platform/store.h"

namespace st {
namespace {

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(StoreLock, ASecondCopyOnTheSameDirectoryDoesNotWrite) {
  auto dir = test::tempDir("lock");
  std::vector<std::string> firstSaid, secondSaid;
  Store first(dir, [&](const std::string& l) { firstSaid.push_back(l); });
  first.open("saveData").write("po", "k");
  first.commit();
  // The copy is taken while `first` is still alive, so the block below runs with two stores on the
  // directory at once. The ASSERT makes sure the text to compare really holds the saved "k",
  // because fileText gives an empty string for a file it cannot open.
  std::string onDisk = fileText(first.fileFor("saveData"));
  ASSERT_NE(onDisk.find("\"k\""), std::string::npos);

  {
    Store second(dir, [&](const std::string& l) { secondSaid.push_back(l); });
    SaveRecord& r = second.open("saveData");
    EXPECT_TRUE(r.is("po", "k")) << "it still reads the saved game";
    r.write("po", "f");
    second.commit();
    EXPECT_EQ(fileText(first.fileFor("saveData")), onDisk) << "the first copy's record is untouched";
    ASSERT_EQ(secondSaid.size(), 1u);
    EXPECT_NE(secondSaid[0].find("another copy"), std::string::npos);
  }
  // `second` has been destroyed by now, so this also shows that its closing leaves the first copy
  // able to save.
  first.open("saveData").write("po", "j");
  first.commit();
  EXPECT_NE(fileText(first.fileFor("saveData")).find("\"j\""), std::string::npos) << "the first copy goes on saving";
  EXPECT_TRUE(firstSaid.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st
