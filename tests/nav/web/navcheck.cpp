// The browser side of scripts/nav-web-check, run under node with the navigation library loaded
// (run.mjs):
//   navcheck pack INPUT OUT_TILE     packs the pipeline input the native build wrote
//   navcheck search TILE OUT         runs the searches' random stream over a tile
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "NavQueryScript.h"
#include "platform/nav/NavWeb.h"

namespace {

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: navcheck pack INPUT OUT_TILE | navcheck search TILE OUT\n");
    return 2;
  }
  if (!platform::NavWeb::Ready()) {
    std::fprintf(stderr, "navcheck: the navigation library is not loaded\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "pack") {
    NavTileInputCopy input;
    if (!LoadNavTileInput(Read(argv[2]), input)) {
      std::fprintf(stderr, "navcheck: %s is not a pipeline input\n", argv[2]);
      return 2;
    }
    platform::NavTileOutput packed;
    if (!platform::PackNavTile(input.config, {input.vertices, input.indices, input.areas}, packed)) {
      std::fprintf(stderr, "navcheck: %s (%s)\n", packed.failedStep.c_str(), packed.reason.c_str());
      return 1;
    }
    std::ofstream(argv[3], std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.tile.data()), static_cast<std::streamsize>(packed.tile.size()));
    return 0;
  }
  const std::string bytes = Read(argv[2]);
  const std::vector<unsigned char> tile(bytes.begin(), bytes.end());
  platform::NavQuery query;
  std::string error;
  // The native build's default search nodes.
  if (!query.Load(tile, 2048, error)) {
    std::fprintf(stderr, "navcheck: %s\n", error.c_str());
    return 1;
  }
  NavQueryTally tally;
  const std::string transcript = RunNavQueryScript(query, 7, 3000, {-11.f, -0.5f, -11.f}, {18.f, 2.f, 11.f}, tally);
  std::ofstream(argv[3], std::ios::binary) << transcript;
  return 0;
}
#endif
