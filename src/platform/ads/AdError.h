#pragma once
#include <string>

namespace platform {

/// Why an ad did not load or did not show, as an ad service reports it.
struct AdError {
  enum class Code {
    None,
    NoService,       // no ad service is installed
    NotInitialized,  // the service was not initialised with an app id
    InvalidRequest,  // an empty unit id, or a load of an ad that is on screen
    NoFill,          // the network had no advertisement to give
    NetworkError,    // the network could not be reached
    NotLoaded,       // shown before it loaded, or shown a second time
    AlreadyShowing,  // another advertisement is on screen
    ShowFailed,      // the network could not present a loaded advertisement
  };
  Code code = Code::None;
  /// A developer's explanation; never shown to the player.
  std::string message;
};

/// "NoFill", "NotLoaded", ... for logs and test messages.
constexpr const char* AdErrorCodeName(AdError::Code code) {
  switch (code) {
    case AdError::Code::None: return "None";
    case AdError::Code::NoService: return "NoService";
    case AdError::Code::NotInitialized: return "NotInitialized";
    case AdError::Code::InvalidRequest: return "InvalidRequest";
    case AdError::Code::NoFill: return "NoFill";
    case AdError::Code::NetworkError: return "NetworkError";
    case AdError::Code::NotLoaded: return "NotLoaded";
    case AdError::Code::AlreadyShowing: return "AlreadyShowing";
    case AdError::Code::ShowFailed: return "ShowFailed";
  }
  return "?";
}

}  // namespace platform
