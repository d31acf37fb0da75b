// gumbrawl_navbake FILE: builds the game scene from the levels built in, voxelises its
// navigation mesh afresh and writes the packed mesh to FILE (content/data/arena.navmesh).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/RegisterScenes.h"
#include "scenes/SampleScene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gumbrawl_navbake FILE\n");
    return 2;
  }
  NALVEX::Gumbrawl::RegisterScenes();
  std::vector<unsigned char> file;
  if (const std::string error = NALVEX::Gumbrawl::SampleScene::BakeNavMesh(file); !error.empty()) {
    std::fprintf(stderr, "gumbrawl_navbake: %s\n", error.c_str());
    return 1;
  }
  // Written beside and renamed, so a failed write never leaves half a mesh to be built in.
  const std::string temporary = std::string(argv[1]) + ".part";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "gumbrawl_navbake: could not write %s\n", argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  std::printf("%s: %zu bytes\n", argv[1], file.size());
  return 0;
}
