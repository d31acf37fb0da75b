// gumbrawl_soak [--waves N] [--every N] [--seed N]: the game scene under the bot for N waves
// (default 10,000), a line every --every waves (default 100): waves ended and won, scene
// objects and resident memory as that wave ended, and waves per CPU second over the interval.
// Ends with the memory's change since wave 10, after the first-use growth has settled, and
// each level's object count the first and the last time one of its waves ended.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "app/RegisterScenes.h"
#include "app/Soak.h"

namespace {

bool ReadWhole(const char* text, std::uint64_t& out) {
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, out);
  return error == std::errc() && at == end;
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
  using NALVEX::Gumbrawl::Soak;
  Soak::Def def;
  std::uint64_t every = 100;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    std::uint64_t* value = flag == "--waves" ? &def.waves : flag == "--every" ? &every : flag == "--seed" ? &def.seed : nullptr;
    if (!value || i + 1 == argc || !ReadWhole(argv[i + 1], *value) || (value != &def.seed && *value == 0)) {
      std::fprintf(stderr, "usage: gumbrawl_soak [--waves N] [--every N] [--seed N] (N a whole number, waves and every above 0)\n");
      return 2;
    }
  }
  NALVEX::Gumbrawl::RegisterScenes();
  std::printf("%8s %8s %8s %8s %10s\n", "waves", "won", "objects", "RSS MB", "waves/cpu s");
  Soak::Sample baseline, last;
  // Each arena has its own objects, so growth shows level by level: first and latest count.
  std::map<int, std::pair<std::size_t, std::size_t>> objectsByLevel;
  double intervalCpu = 0.0;
  std::uint64_t intervalWaves = 0;
  const Soak::Result result = Soak::Run(def, [&](const Soak::Sample& s) {
    if (s.waves == 10) baseline = s;
    auto [entry, added] = objectsByLevel.try_emplace(s.levelIndex, s.objects, s.objects);
    if (!added) entry->second.second = s.objects;
    if (s.waves % every == 0 || s.waves == def.waves) {
      const double cpu = s.cpuSeconds - intervalCpu;
      std::printf("%8llu %8llu %8zu %8.1f %10.2f\n", static_cast<unsigned long long>(s.waves),
                  static_cast<unsigned long long>(s.wavesWon), s.objects, Megabytes(s.rssBytes),
                  cpu > 0.0 ? static_cast<double>(s.waves - intervalWaves) / cpu : 0.0);
      std::fflush(stdout);
      intervalCpu = s.cpuSeconds;
      intervalWaves = s.waves;
    }
    last = s;
  });
  if (baseline.waves == 10 && last.waves > 10)
    std::printf("since wave 10: RSS %.1f -> %.1f MB (%+.1f MB), %.2f waves/cpu s overall\n",
                Megabytes(baseline.rssBytes), Megabytes(last.rssBytes),
                Megabytes(last.rssBytes) - Megabytes(baseline.rssBytes),
                last.cpuSeconds > 0.0 ? static_cast<double>(last.waves) / last.cpuSeconds : 0.0);
  for (const auto& [level, counts] : objectsByLevel)
    std::printf("objects as level %d's waves end: %zu first, %zu last\n", level, counts.first, counts.second);
  if (!result.error.empty()) {
    std::fprintf(stderr, "gumbrawl_soak: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
