/*
 * Turns the argument list into a filled Options, or into an exit code with one line of text. CLI11
 * splits the flags and rejects forbidden pairs. Most values arrive as plain text and are converted
 * and range-checked afterwards, one option at a time, and the first problem ends the parse.
 * Recordings and scripts are loaded here as well, so a bad one is reported before a run starts.
 * The path checks only look at the disk and create nothing.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>
#include <tuple>

#include <CLI/CLI.hpp>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace NALVEX::Gumbrawl {

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// CLI11 wraps negative numbers into unsigned ones and takes "nan"; these do not.
bool ParseWhole(const std::string& s, std::uint64_t& out) {
  // from_chars stops at the first character it can't use, so the ptr == end test is what refuses
  // "12x". That input still leaves 12 in out, so callers must ignore out when this returns false.
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& s, double& out) {
  // Infinity and NaN are refused here, and out changes only on success. The sign and range are
  // left to the caller, which lets --render-scale use this too.
  const std::optional<double> value = platform::NumberText::ParseDouble(s);
  if (!value || !std::isfinite(*value)) return false;
  out = *value;
  return true;
}

std::string JoinedSceneNames() {
  std::string names;
  for (const std::string& name : platform::SceneRegistry::Names()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "none" : names;
}

// The folder checks read only; the folder itself is made when the settings open.
std::string CheckDataDir(const fs::path& dir) {
  // The error_code overloads keep file system errors from throwing. A folder that doesn't exist
  // passes.
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "--data-dir: " + Quote(dir.string()) + " is not a folder";
  return {};
}

std::string CheckOutputFile(const char* flag, const fs::path& file) {
  std::error_code ec;
  // This test has to come first: an empty path also has an empty filename and would otherwise be
  // reported as a folder.
  if (file.empty()) return std::string(flag) + ": the file name is empty";
  // A path such as "out/" has no filename part, so it is refused even if no such folder exists.
  if (file.filename().empty() || fs::is_directory(file, ec))
    return std::string(flag) + ": " + Quote(file.string()) + " is a folder, not a file";
  const fs::path parent = file.parent_path();
  // A bare name such as "state.json" has no parent and goes to the current directory, so the
  // folder check is skipped for it.
  if (!parent.empty() && !fs::is_directory(parent, ec))
    return std::string(flag) + ": the folder " + Quote(parent.string()) + " does not exist";
  return {};
}

std::string CheckScreenshotTarget(const fs::path& file) {
  std::error_code ec;
  std::string extension = file.extension().string();
  // Lower-casing lets "shot.PNG" pass. The cast to unsigned char is needed because tolower is
  // undefined for negative char values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (file.empty() || file.filename().empty() || fs::is_directory(file, ec))
    return "--screenshot: " + Quote(file.string()) + " is not a file name";
  if (extension != ".png") return "--screenshot: " + Quote(file.string()) + " does not end in .png";
  const fs::path parent = file.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec))
    return "--screenshot: the folder " + Quote(parent.string()) + " does not exist";
  return {};
}

}  // namespace

std::string_view CommandLine::BuildVersion() { return GUMBRAWL_VERSION; }

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to drop the program name, which the other overload puts back itself for CLI11.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

CommandLine::Parsed CommandLine::Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  // Returns a copy of parsed with options still unset, so whatever was already written to the
  // local options is dropped on failure.
  const auto fail = [&parsed](const std::string& message) {
    parsed.exitCode = kUsageError;
    // Arguments are echoed; escaped, the message stays one line whatever they hold.
    parsed.error = "gumbrawl: " + platform::Log::OneLine(message);
    return parsed;
  };

  Options options;
  // These stay text so that the conversions below decide what is valid and the messages can echo
  // exactly what was typed.
  std::string frames, seconds, step, seed, dataDir, script, dumpState, screenshot, width, height, renderScale, shadows, samples, record,
      replay;
  CLI::App app{"Gumbrawl, a 3D brawler: a desktop window, or --headless for tests and bots.", "gumbrawl"};
  app.add_flag("--headless", options.headless, "Run without window or sound on a fixed-step clock");
  app.add_option("--scene", options.scene, "Scene to start in (default MenuScene; SampleScene with --headless)")->type_name("NAME");
  auto* framesOption = app.add_option("--frames", frames, "Run N frames (at least, with --script)")->type_name("N");
  auto* secondsOption = app.add_option("--seconds", seconds, "Run S real seconds of the headless clock")->type_name("S");
  framesOption->excludes(secondsOption);
  app.add_option("--step", step, "Real seconds per headless frame (default 1/60)")->type_name("S");
  app.add_option("--seed", seed, "Seed of the random generator (default 0)")->type_name("N");
  app.add_option("--data-dir", dataDir, "Folder of settings.db (default $XDG_DATA_HOME/gumbrawl)")
      ->type_name("DIR");
  app.add_option("--script", script, "Input script: wait S, frames N, click NAME, press/release KEY, axis H V, dump")
      ->type_name("FILE");
  app.add_flag("--autoplay", options.autoplay, "A bot plays the game scene (with or without a script)");
  app.add_flag("--verbose", options.verbose, "Print the game's development notes and the sound library's messages too");
  app.add_option("--dump-state", dumpState, "Write the JSON state dump to FILE (dump commands and the end)")
      ->type_name("FILE");
  app.add_option("--screenshot", screenshot, "Desktop: save the last frame drawn as FILE.png, then exit")
      ->type_name("FILE");
  auto* recordOption = app.add_option("--record", record, "Record the run (every frame's input) to FILE")->type_name("FILE");
  auto* replayOption =
      app.add_option("--replay", replay, "Play a recorded run back from FILE (with --frames N: its first N frames)")
          ->type_name("FILE");
  replayOption->excludes(recordOption);
  // get_option throws for a name not yet added, so this loop must stay below the definitions of
  // the options it lists. --frames is left out because it may shorten a replay.
  for (const char* other : {"--script", "--autoplay", "--seed", "--scene", "--step", "--seconds", "--data-dir", "--screenshot"})
    replayOption->excludes(app.get_option(other));
  app.add_option("--width", width, "Screen width the layout is made for, in points (default 1280); the desktop window's")->type_name("W");
  app.add_option("--height", height, "Screen height the layout is made for, in points (default 720); the desktop window's")->type_name("H");
  app.add_option("--render-scale", renderScale,
                 "Desktop: draw the 3D view at S (0.25 to 1) of the window's resolution (default: full up to 1280x720)")
      ->type_name("S");
  app.add_option("--shadows", shadows,
                 "Desktop: sun (shadow maps) or blob shadows (default: sun unless the GL is a software rasteriser)")
      ->type_name("KIND");
  app.add_option("--samples", samples,
                 "Desktop: anti-aliasing samples per pixel, 1, 2, 4 or 8, at most what the GL offers (default: 4 "
                 "unless the GL is a software rasteriser, then 1)")
      ->type_name("N");

  // The pointers refer to the strings in args, which must stay unchanged until the parse is done.
  std::vector<const char*> argv{"gumbrawl"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first or --help would end as
    // a usage error.
    parsed.output = app.help();
    parsed.exitCode = 0;
    return parsed;
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    return fail(message + " (see --help)");
  }

  // The count, not the text, tells a given option from an absent one. --frames 0 is accepted and
  // stored as 0, which differs from unset.
  if (framesOption->count() > 0) {
    std::uint64_t n = 0;
    if (!ParseWhole(frames, n)) return fail("--frames: " + Quote(frames) + " is not a whole number of frames");
    options.frames = n;
  }
  if (secondsOption->count() > 0) {
    double s = 0;
    if (!ParseSeconds(seconds, s) || s < 0.0)
      return fail("--seconds: " + Quote(seconds) + " is not a number of seconds of at least 0");
    // The message spells the limit out, so it must be changed together with kMaxWaitSeconds.
    if (s > platform::Script::kMaxWaitSeconds) return fail("--seconds: " + seconds + " is more than 1000000 s");
    options.seconds = s;
  }
  if (app.count("--step") > 0) {
    if (!ParseSeconds(step, options.step) || options.step <= 0.0 || options.step > platform::Clock::kMaxFrameDelta)
      return fail("--step: " + Quote(step) + " is not a number of seconds above 0 and at most 1/3");
  }
  // The whole 64-bit range is accepted: 18446744073709551615 passes, while one more overflows and
  // is refused.
  if (app.count("--seed") > 0 && !ParseWhole(seed, options.seed))
    return fail("--seed: " + Quote(seed) + " is not a whole number from 0 to 18446744073709551615");

  // options.scene begins as the headless default, so only a desktop run without --scene needs
  // replacing. The check below runs for replays too, so the default scene must be registered even
  // though the recording's scene later takes its place.
  if (app.count("--scene") == 0 && !options.headless) options.scene = kDefaultDesktopScene;
  if (!platform::SceneRegistry::Find(options.scene))
    return fail("unknown scene " + Quote(options.scene) + " (scenes: " + JoinedSceneNames() + ")");

  options.dataDir = app.count("--data-dir") > 0 ? fs::path(dataDir) : platform::Settings::DefaultDataDir();
  // CheckDataDir would let an empty path through, since it doesn't exist, so it is caught here.
  if (options.dataDir.empty()) return fail("--data-dir: the folder name is empty");
  if (std::string problem = CheckDataDir(options.dataDir); !problem.empty()) return fail(problem);

  // An empty path in Options means no dump. Testing the count makes an empty name that was given
  // an error instead of quietly turning the dump off.
  if (app.count("--dump-state") > 0) {
    options.dumpState = dumpState;
    if (std::string problem = CheckOutputFile("--dump-state", options.dumpState); !problem.empty()) return fail(problem);
  }

  if (app.count("--screenshot") > 0) {
    if (options.headless) return fail("--screenshot needs the desktop window; it does not go with --headless");
    options.screenshot = screenshot;
    if (std::string problem = CheckScreenshotTarget(options.screenshot); !problem.empty()) return fail(problem);
  }
  // Each tuple holds pointers, so one loop body can read either text and write to either side of
  // options.
  for (auto [flag, text, side] : {std::tuple{"--width", &width, &options.width},
                                  std::tuple{"--height", &height, &options.height}}) {
    if (app.count(flag) == 0) continue;
    std::uint64_t n = 0;
    // The range is tested on the 64-bit value before the cast to int, so a huge number can't wrap
    // into a valid size.
    if (!ParseWhole(*text, n) || n < 1 || n > static_cast<std::uint64_t>(kMaxWindowSide))
      return fail(std::string(flag) + ": " + Quote(*text) + " is not a whole number of points from 1 to 8192");
    *side = static_cast<int>(n);
    // One side is enough to set this. A replay with only --width 800 then opens at 800 by 720
    // instead of the recorded screen size.
    options.sizeGiven = true;
  }

  if (app.count("--record") > 0) {
    options.record = record;
    if (std::string problem = CheckOutputFile("--record", options.record); !problem.empty()) return fail(problem);
  }
  if (app.count("--replay") > 0) {
    std::string error;
    std::optional<platform::Recording> recording = platform::Recording::Load(replay, error);
    if (!recording) return fail(error);
    // The earlier scene check saw only the default scene, so the recorded one needs its own.
    if (!platform::SceneRegistry::Find(recording->header.scene))
      return fail(replay + ": the replay starts in the unknown scene " + Quote(recording->header.scene) +
                  " (scenes: " + JoinedSceneNames() + ")");
    // For a recording of 600 frames, --frames 600 passes and 601 is refused. This can only be
    // checked once the recording is loaded.
    if (options.frames && *options.frames > recording->frames.size())
      return fail("--frames: " + frames + " is more than the " + std::to_string(recording->frames.size()) +
                  " frames the replay holds");
    // Scene and seed are copied out before the recording is moved into the shared pointer below;
    // it must not be read after that.
    options.scene = recording->header.scene;
    options.seed = recording->header.seed;
    options.replay = std::make_shared<const platform::Recording>(std::move(*recording));
  }

  if (app.count("--render-scale") > 0) {
    double scale = 0;
    // The lower bound keeps a given scale apart from 0, which stands for the automatic choice.
    if (!ParseSeconds(renderScale, scale) || scale < 0.25 || scale > 1.0)
      return fail("--render-scale: " + Quote(renderScale) + " is not a number from 0.25 to 1");
    options.renderScale = static_cast<float>(scale);
  }
  if (app.count("--shadows") > 0) {
    // The match is exact, so "Sun" is refused. Without the flag the optional stays unset.
    if (shadows == "sun")
      options.shadows = platform::ShadowKind::Sun;
    else if (shadows == "blob")
      options.shadows = platform::ShadowKind::Blob;
    else
      return fail("--shadows: " + Quote(shadows) + " is not sun or blob");
  }
  if (app.count("--samples") > 0) {
    std::uint64_t n = 0;
    // 0 is refused because Options uses it to mean that no count was given.
    if (!ParseWhole(samples, n) || (n != 1 && n != 2 && n != 4 && n != 8))
      return fail("--samples: " + Quote(samples) + " is not 1, 2, 4 or 8");
    options.samples = static_cast<int>(n);
  }

  if (app.count("--script") > 0) {
    std::string error;
    // The script is read last, so a bad flag is reported before a problem in the script.
    options.script = platform::Script::Load(script, error);
    if (!options.script) return fail(error);
  }

  // Setting options is the signal to run. The exit code can't serve for that, as it is 0 both here
  // and after --help.
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace NALVEX::Gumbrawl
