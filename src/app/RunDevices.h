#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/os/OsBackend.h"

namespace NALVEX::Gumbrawl {

/// The process-wide devices of one run, installed for its life and taken down after it: the
/// sound output, the OS backend (none: the default headless one stays) and the simulated ad
/// network; a script's `ads` command may swap in the scripted network.
class RunDevices {
 public:
  /// Who ends a simulated advertisement: the player, on the close button the desktop's
  /// overlay draws; or the advertisement itself when its countdown ends (headless runs, where
  /// nobody could close it; the default).
  enum class AdClose { ByPlayer, Itself };

  RunDevices(std::unique_ptr<platform::AudioOutput> audio, std::unique_ptr<platform::OsBackend> os,
             const std::string& adAppId, AdClose adClose = AdClose::Itself);
  ~RunDevices();
  RunDevices(const RunDevices&) = delete;
  RunDevices& operator=(const RunDevices&) = delete;

 private:
  bool ownsOs;
};

}  // namespace NALVEX::Gumbrawl
