// The browser side of scripts/nav-web-check: runs the searches' random stream on the web
// implementation over a tile the native build wrote, and writes the transcript.
//   navcheck TILE OUT      (under node, with the navigation library loaded: run.mjs)
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NavQueryScript.h"
#include "platform/nav/NavWeb.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: navcheck TILE OUT\n");
    return 2;
  }
  if (!platform::NavWeb::Ready()) {
    std::fprintf(stderr, "navcheck: the navigation library is not loaded\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> tile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::NavQuery query;
  std::string error;
  // The native build's default search nodes.
  if (!query.Load(tile, 2048, error)) {
    std::fprintf(stderr, "navcheck: %s\n", error.c_str());
    return 1;
  }
  NavQueryTally tally;
  const std::string transcript = RunNavQueryScript(query, 7, 3000, {-11.f, -0.5f, -11.f}, {18.f, 2.f, 11.f}, tally);
  std::ofstream(argv[2], std::ios::binary) << transcript;
  return 0;
}
#endif
