// The command line: any arguments (one per NUL-separated piece) either give options inside
// their limits, or nothing to run with an exit status and one message or the help text.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzHarnesses.h"
#include "app/CommandLine.h"
#include "app/RegisterScenes.h"

namespace gumbrawl_fuzz {

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  static const bool registered = [] {
    NALVEX::Gumbrawl::RegisterScenes();
    return true;
  }();
  (void)registered;
  const char* h = "command_line";
  using NALVEX::Gumbrawl::CommandLine;
  std::vector<std::string> args;
  if (size > 0) args = FuzzHarnesses::Split(data, size, std::string_view("\0", 1));
  // A script named here is read from this machine; a device could block the run for good.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if ((args[i] == "--script" || args[i].starts_with("--script=")) && args[i + 1].starts_with("/dev/")) return 0;
  for (const std::string& a : args)
    if (a.starts_with("--script=/dev/")) return 0;

  const CommandLine::Parsed p = CommandLine::Parse(args);
  if (p.options) {
    if (p.exitCode != 0 || !p.error.empty()) FuzzHarnesses::Broken(h, "options and a failure: " + p.error);
    const CommandLine::Options& o = *p.options;
    if (o.frames && o.seconds) FuzzHarnesses::Broken(h, "both --frames and --seconds");
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0.0)) FuzzHarnesses::Broken(h, "bad --seconds");
    if (!(std::isfinite(o.step) && o.step > 0.0)) FuzzHarnesses::Broken(h, "bad --step " + std::to_string(o.step));
    if (o.width < 1 || o.height < 1 || o.width > CommandLine::kMaxWindowSide || o.height > CommandLine::kMaxWindowSide)
      FuzzHarnesses::Broken(h, "a window of " + std::to_string(o.width) + " x " + std::to_string(o.height));
    if (o.scene.empty()) FuzzHarnesses::Broken(h, "no scene");
    return 0;
  }
  FuzzHarnesses::OneLine(h, p.error);
  if (p.exitCode == 0) {
    if (p.output.empty()) FuzzHarnesses::Broken(h, "nothing to run, no failure and no help");
  } else if (p.exitCode != CommandLine::kUsageError || !p.error.starts_with("gumbrawl: ")) {
    FuzzHarnesses::Broken(h, "exit " + std::to_string(p.exitCode) + " with: " + p.error);
  }
  return 0;
}

}  // namespace gumbrawl_fuzz
