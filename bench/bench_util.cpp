/*
 * Starts other programs for the benchmark and collects what they cost, inside scratch directories
 * that are deleted afterwards. runMeasured executes an argument vector directly and takes the
 * usage from wait4. runWindow goes through the shell and xvfb-run instead, sends the game's
 * standard error to a file and turns its "window: " lines into named figures. That file lives in a
 * TempDir, which has to stay in scope until it has been read.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bench.h"

extern char** environ;

namespace bench {

TempDir::TempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("sunken-temple-bench-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ChildUsage runMeasured(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  ChildUsage out;
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (auto& e : env) envs.push_back(e);
  // These arrays point into argv and envs, so neither may change from here on.
  std::vector<char*> a, en;
  for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (auto& s : envs) en.push_back(const_cast<char*>(s.c_str()));
  en.push_back(nullptr);
  auto t0 = clk::now();
  pid_t pid = fork();
  if (pid < 0) return out;
  if (pid == 0) {
    // execve does not search PATH, so argv[0] has to be a path. It returns only on failure,
    // reported as 127.
    execve(a[0], a.data(), en.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  out.seconds = ms(clk::now() - t0) / 1000;
  // A child ended by a signal reports 128 plus its number: SIGKILL gives 137.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out.peakMiB = ru.ru_maxrss / 1024.0;
  out.cpuSeconds = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  out.voluntarySwitches = ru.ru_nvcsw;
  return out;
}

WindowRun runWindow(const std::string& binary, int width, int height, const std::vector<std::string>& args,
                    const std::vector<std::string>& env) {
  WindowRun out;
  TempDir tmp("window");
  std::string errFile = (tmp.path() / "stderr").string();
  std::string cmd;
  for (auto& e : env) cmd += e + " ";
  cmd += "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
         "x24' '" + binary + "' --data-dir '" + (tmp.path() / "data").string() + "' --window-size " +
         std::to_string(width) + "x" + std::to_string(height) + " --stats";
  for (auto& a : args) cmd += " '" + a + "'";
  cmd += " >/dev/null 2>'" + errFile + "'";
  int rc = std::system(cmd.c_str());
  out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(errFile);
  std::string line, all;
  while (std::getline(in, line)) {
    all += line + "\n";
    if (line.rfind("window: ", 0) != 0) continue;
    std::istringstream words(line.substr(8));
    std::string size, name;
    words >> size;
    double v;
    while (words >> name >> v) out.figures[name] = v;
  }
  if (out.figures.empty() || out.status != 0) out.error = all;
  return out;
}

}  // namespace bench
