// Opening settings.db: any bytes as the file and its side files (the input split at
// kSeparator: the database, then its -wal, -journal and -shm files; an empty piece is no file)
// give a store; a store that saves keeps every value it read plus the one set, on reopening;
// a file moved aside keeps its bytes.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzHarnesses.h"
#include "platform/storage/Settings.h"

namespace gumbrawl_fuzz {

namespace {

namespace fs = std::filesystem;
constexpr const char* kHarness = "settings_db";
constexpr std::string_view kSeparator = "--side-file--";
constexpr const char* kFiles[] = {"settings.db", "settings.db-wal", "settings.db-journal", "settings.db-shm"};

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string name = (fs::temp_directory_path() / "gumbrawl-fuzz-settings-XXXXXX").string();
    if (!::mkdtemp(name.data())) FuzzHarnesses::Broken(kHarness, "no temporary folder");
    return fs::path(name);
  }();
  return folder;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int FuzzSettingsDb(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const fs::path& dir = Folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const std::vector<std::string> pieces = FuzzHarnesses::Split(data, size, kSeparator);
  for (std::size_t i = 0; i < pieces.size() && i < std::size(kFiles); ++i) {
    if (pieces[i].empty()) continue;
    std::ofstream(dir / kFiles[i], std::ios::binary) << pieces[i];
  }
  const bool sideFiles = pieces.size() > 1;

  std::vector<std::pair<std::string, platform::Settings::Value>> read;
  bool saved = false;
  {
    const auto store = platform::Settings::Open(dir);
    read = store->Entries();
    store->SetInt("FuzzKey", 7);
    saved = store->IsPersistent() && store->Save();
  }
  // Without side files nothing else could have changed the database before it was judged.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
        !name.ends_with("-journal") && !sideFiles && Read(entry.path()) != pieces[0])
      FuzzHarnesses::Broken(kHarness, name + " does not hold the bytes moved aside");
  }
  if (!saved) return 0;
  std::erase_if(read, [](const auto& kv) { return kv.first == "FuzzKey"; });
  read.emplace_back("FuzzKey", 7);
  std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto reopened = platform::Settings::Open(dir);
  if (reopened->Entries() != read)
    FuzzHarnesses::Broken(kHarness, "reopening found " + std::to_string(reopened->Entries().size()) +
                                        " values, not the " + std::to_string(read.size()) + " read and set");
  return 0;
}

}  // namespace gumbrawl_fuzz
