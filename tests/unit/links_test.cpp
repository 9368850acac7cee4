// Where the game's links lead: the bundled pages that stand in for the placeholder addresses, the desktop's rule
// for what reaches the system browser (outside http and https addresses, and of local files only the game's own
// pages), and that the browser gets the address as one argument, never through a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sdl/installed_pages.h"
#include "platform/services.h"

namespace st {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "st-links-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path touch(const fs::path& rel, const std::string& text = "<!DOCTYPE html>") const {
    fs::create_directories((path / rel).parent_path());
    std::ofstream(path / rel) << text;
    return path / rel;
  }
};

const char* kTable =
    "https://site.example/=about.html https://site.example/walkthrough.html=walkthrough.html "
    "https://site.example/gone.html=gone.html";

TEST(BundledPages, TheTableTakesAddressesToPlainPageNamesOnly) {
  BundledPages t = BundledPages::parse(
      std::string(kTable) +
      " noequals https://x.example/a=../up.html https://x.example/b=sub/page.html https://x.example/c=page.txt"
      " file:///tmp/x=local.html javascript:x=js.html https://x.example/d=.html https://x.example/e=");
  EXPECT_EQ(t.pages(), (std::vector<std::string>{"about.html", "walkthrough.html", "gone.html"}));
  struct {
    const char* url;
    const char* page;
  } cases[] = {{"https://site.example/", "about.html"},
               {"https://site.example/walkthrough.html", "walkthrough.html"},
               // Exactly the address: no other spelling, query or fragment of it.
               {"https://site.example", ""},
               {"HTTPS://SITE.EXAMPLE/", ""},
               {"https://site.example/walkthrough.html?x", ""},
               {"https://site.example/walkthrough.html#step-3", ""},
               {"https://x.example/a", ""},
               {"https://x.example/b", ""},
               {"https://x.example/e", ""},
               {"", ""}};
  for (auto& c : cases) EXPECT_EQ(t.pageFor(c.url), c.page) << c.url;
  EXPECT_TRUE(BundledPages::parse("").pages().empty());
}

TEST(Links, FileUrlsHoldNoBlankAndNothingAProgramCouldSplitOn) {
  EXPECT_EQ(fileUrl("/usr/share/sunken-temple/pages/walkthrough.html"),
            "file:///usr/share/sunken-temple/pages/walkthrough.html");
  EXPECT_EQ(fileUrl("/home/a b/\xC3\xA4%;$(x)`'\"\n#?"),
            "file:///home/a%20b/%C3%A4%25%3B%24%28x%29%60%27%22%0A%23%3F");
}

// The desktop's rule, on a pages folder with the two pages, a stray page and one the table names but lacks.
TEST(Links, TheDesktopOpensOutsideAddressesAndOfLocalFilesOnlyItsOwnPages) {
  TempDir d;
  auto dir = d.path / "with blank" / "pages";
  d.touch("with blank/pages/walkthrough.html");
  d.touch("with blank/pages/about.html");
  d.touch("with blank/pages/secret.html");
  d.touch("with blank/other.html");
  BundledPages table = BundledPages::parse(kTable);
  std::string walk = fileUrl((dir / "walkthrough.html").string()), about = fileUrl((dir / "about.html").string());
  struct {
    std::string url, target;
  } cases[] = {
      // The addresses the table serves open the bundled page; one whose page is missing opens as it is.
      {"https://site.example/walkthrough.html", walk},
      {"https://site.example/", about},
      {"https://site.example/gone.html", "https://site.example/gone.html"},
      // Outside addresses, http and https, as they are.
      {"https://studio.example.com/games", "https://studio.example.com/games"},
      {"http://a.example/x?y=1#z", "http://a.example/x?y=1#z"},
      // The game's own page by its exact URL, and no other local file.
      {walk, walk},
      {about, about},
      {fileUrl((dir / "secret.html").string()), ""},
      {fileUrl((d.path / "with blank" / "other.html").string()), ""},
      {fileUrl(dir.string()) + "/../pages/walkthrough.html", ""},
      {fileUrl(dir.string()) + "//walkthrough.html", ""},
      {"file://localhost" + walk.substr(7), ""},
      {"FILE://" + walk.substr(7), ""},
      {walk + "?x", ""},
      {(dir / "walkthrough.html").string(), ""},
      {"file:///etc/passwd", ""},
      // Nothing else.
      {"javascript:alert(1)", ""},
      {"data:text/html,<p>x", ""},
      {"ftp://a.example/", ""},
      {"https://a b.example/", ""},
      {"-https://a.example/", ""},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(desktopLinkTarget(c.url, table, dir.string()), c.target) << c.url;

  // Without a pages folder (or with one that is not absolute) there are no local files to open at all.
  for (std::string none : {std::string(), std::string("pages")}) {
    EXPECT_EQ(desktopLinkTarget("https://site.example/", table, none), "https://site.example/");
    EXPECT_EQ(desktopLinkTarget(walk, table, none), "");
  }
}

TEST(Links, ThePagesAreFoundWhereTheyAreInstalledOrInTheBuildTree) {
  TempDir d;
  fs::create_directories(d.path / "usr/share/sunken-temple/pages");
  fs::create_directories(d.path / "usr/bin/pages");  // not the installed layout's, which wins
  fs::create_directories(d.path / "build/pages");
  fs::create_directories(d.path / "bare/bin");
  auto canon = [](const fs::path& p) { return fs::weakly_canonical(p).string(); };
  EXPECT_EQ(pagesDirBeside((d.path / "usr/bin/sunken-temple").string()), canon(d.path / "usr/share/sunken-temple/pages"));
  EXPECT_EQ(pagesDirBeside((d.path / "build/sunken-temple").string()), canon(d.path / "build/pages"));
  EXPECT_EQ(pagesDirBeside((d.path / "bare/bin/sunken-temple").string()), "");
  // This test runs from the build tree, beside the pages CMake wrote.
  EXPECT_EQ(installedPagesDir(), canon(ST_PAGES_DIR));
}

// The build's own table against the pages CMake wrote: the game's link settings lead to pages that are there.
TEST(Links, TheBuildsLinksLeadToItsOwnPages) {
  const BundledPages& table = BundledPages::ofBuild();
  EXPECT_EQ(table.pages(), (std::vector<std::string>{"about.html", "walkthrough.html"}));
  for (auto& page : table.pages()) EXPECT_TRUE(fs::is_regular_file(fs::path(ST_PAGES_DIR) / page)) << page;
  std::string dir = fs::weakly_canonical(ST_PAGES_DIR).string();
  if (table.pageFor(ST_LINK_HOME).empty()) GTEST_SKIP() << "a real home page is configured: " << ST_LINK_HOME;
  EXPECT_EQ(desktopLinkTarget(ST_LINK_HOME, table, dir), fileUrl(dir + "/about.html"));
  EXPECT_EQ(desktopLinkTarget(ST_LINK_WALKTHROUGH, table, dir), fileUrl(dir + "/walkthrough.html"));
}

// What a stand-in for xdg-open was given, one call a file: the number of arguments, then each on a line. Sorted, as
// the calls run on their own and may end in any order.
std::vector<std::string> calls(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    out.push_back(s.str());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Links, TheBrowserGetsTheAddressAsOneArgumentNeverThroughAShell) {
  TempDir d;
  auto log = d.path / "calls";
  fs::create_directories(log);
  auto opener = d.touch("opener", "#!/bin/sh\nf=$(mktemp '" + log.string() + "/call.XXXXXX')\n"
                                  "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$f.tmp\" && mv \"$f.tmp\" \"$f\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  d.touch("pages/walkthrough.html");
  std::string dir = fs::weakly_canonical(d.path / "pages").string();
  SystemBrowser browser(true, dir, opener.string());

  // A shell would run these; the address reaches the browser as it is.
  std::string hostile = "https://a.example/$(touch${IFS}" + (d.path / "pwned1").string() + ");touch${IFS}" +
                        (d.path / "pwned2").string() + "|`touch${IFS}" + (d.path / "pwned3").string() + "`&'\"";
  EXPECT_FALSE(browser.open("file:///etc/passwd", "_blank"));
  EXPECT_FALSE(browser.open("javascript:alert(1)", ""));
  EXPECT_TRUE(browser.open(hostile, "_blank"));
  std::vector<std::string> expected = {"1\n" + hostile + "\n"};
  bool mapped = BundledPages::ofBuild().pageFor(ST_LINK_WALKTHROUGH) == "walkthrough.html";
  if (mapped) {
    EXPECT_TRUE(browser.open(ST_LINK_WALKTHROUGH, "_blank"));
    expected.push_back("1\n" + fileUrl(dir + "/walkthrough.html") + "\n");
  }
  std::sort(expected.begin(), expected.end());

  // Each file appears whole (written aside, then renamed); wait for as many as the game opened.
  for (int i = 0; i < 250 && calls(log).size() < expected.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // and a moment for a call too many
  EXPECT_EQ(calls(log), expected);
  for (auto name : {"pwned1", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(d.path / name)) << name;
  // What the game asked for is what it records (as automation prints it), the bundled address included.
  ASSERT_EQ(browser.opened().size(), expected.size());
  EXPECT_EQ(browser.opened()[0].url, hostile);
  if (mapped) {
    EXPECT_EQ(browser.opened()[1].url, ST_LINK_WALKTHROUGH);
  }
}

}  // namespace
}  // namespace st
