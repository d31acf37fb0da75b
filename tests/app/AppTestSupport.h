#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// Under a sanitizer the real binary runs many times slower and its memory is the sanitizer's:
// tests that time or weigh many runs of it say so and skip.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The pid separates test processes that run side by side, the counter separates folders within
    // one process. A leftover from an earlier process with the same pid is cleared first.
    path = fs::temp_directory_path() /
           ("gumbrawl-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  fs::path operator/(const std::string& name) const { return path / name; }
  fs::path path;
};

inline void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ExeResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the real gumbrawl binary with `args`; HOME and XDG_DATA_HOME point into `scratch` so a
// run that ignored --data-dir could not touch the user's own settings.
inline ExeResult RunExe(const std::vector<std::string>& args, const TempDir& scratch) {
  std::string command = "cd " + ShellQuote(scratch.path.string()) + " && HOME=" +
                        ShellQuote((scratch / "home").string()) + " XDG_DATA_HOME=" +
                        ShellQuote((scratch / "xdg").string()) + " " + ShellQuote(GUMBRAWL_EXE);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " >" + ShellQuote((scratch / "stdout.txt").string()) + " 2>" +
             ShellQuote((scratch / "stderr.txt").string());
  const int status = std::system(command.c_str());
  ExeResult result;
  // system() returns a wait status, so the exit code has to be unpacked; -1 means there was no
  // normal exit.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(scratch / "stdout.txt");
  result.err = ReadFile(scratch / "stderr.txt");
  return result;
}

}  // namespace apptest
