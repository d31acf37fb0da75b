#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

/// The player's coin wallet. The balance lives only in the stored settings under "Coins"
/// (0 when absent); the wallet keeps no copy, so every read goes to the store, and every
/// write is flushed at once, so coins earned are never lost to a killed game. Also owns the
/// coin sound the score board plays while it counts, and the label that shows the balance.
class CoinManager : public platform::Component {
 public:
  /// Shown once a run when the store cannot save (it could not be written when opened, or a
  /// save failed); the development log says why.
  static constexpr const char* kCannotSaveToast = "Progress cannot be saved.";

  /// The wallet of the running scene, set when it is created; empty once it is destroyed.
  static inline platform::Ref<CoinManager> instance;

  /// Run after every change of the balance, with no arguments (the scene binds the labels).
  platform::Event<> OnCoinsUpdated;
  /// The coin sound. Scene value.
  platform::Ref<platform::AudioSource> coinAudio;
  /// Shows the balance. Scene value.
  platform::Ref<platform::Text> walletCoinsText;

  CoinManager() = default;

  /// The stored balance, read from the store on every call.
  int Coins() const;
  /// Stores `value` as the balance and flushes the store.
  void Coins(int value);

  /// `operation` 1 adds `coins`, -1 subtracts them, anything else keeps the balance; the
  /// balance is written back in every case and then OnCoinsUpdated runs. No bounds.
  void UpdateCoins(int operation, int coins);
  /// Writes the balance into `walletCoinsText` as a plain decimal integer.
  void RefreshWalletCoins();
  /// Starts the coin sound from its beginning.
  void PlayCoinSound();
  /// Stops the coin sound and puts its pitch back to 1.
  void StopCoinSound();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace NALVEX::Gumbrawl
