/*
 * Registers the scenes, turns the command line into options and hands them to one front end, whose
 * result becomes the exit code.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/DesktopGame.h"
#include "app/HeadlessGame.h"
#include "app/RegisterScenes.h"
#if defined(__EMSCRIPTEN__)
#include "app/WebGame.h"
#include "platform/nav/NavWeb.h"
#endif
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  using namespace NALVEX::Gumbrawl;
  RegisterScenes();
  const CommandLine::Parsed parsed = CommandLine::Parse(argc, argv);
  // Without options the run ends here, with the exit code the parser chose.
  if (!parsed.options) {
    std::cout << parsed.output;
    if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
    return parsed.exitCode;
  }
  platform::Log::SetVerbose(parsed.options->verbose);
#if defined(__EMSCRIPTEN__)
  // The path finding is a module of its own that the page loads first; without it no fight can run.
  if (!platform::NavWeb::Ready()) {
    std::cerr << "gumbrawl: the navigation module is not loaded (load it before main: web/tests/node-run.mjs)\n";
    return 1;
  }
#endif
  // Tested ahead of the platform split, so a browser build can run headless too.
  if (parsed.options->headless) return HeadlessGame::Run(*parsed.options, std::cout, std::cerr);
#if defined(__EMSCRIPTEN__)
  // Returns while the game runs on, so the game must not keep a reference to `parsed`.
  return WebGame::Run(*parsed.options, std::cerr);
#else
  return DesktopGame::Run(*parsed.options, std::cout, std::cerr);
#endif
}
