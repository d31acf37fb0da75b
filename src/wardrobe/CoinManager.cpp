#include "wardrobe/CoinManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <string>

#include "match/PlayerPrefsKey.h"
#include "menus/Helper.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace {
constexpr int kAdd = 1;
constexpr int kSubtract = -1;
constexpr int kAbsentCoins = 0;
constexpr float kNormalPitch = 1.f;

platform::Settings& Store() { return platform::Engine::Current().GetSettings(); }

// Every scene has a wallet and every earning passes through it, so it is where the player
// first hears that nothing is being kept: once a run, whichever scene finds out.
void TellIfProgressCannotBeSaved() {
  if (Store().TakeCannotSaveNotice()) Helper::Notification(CoinManager::kCannotSaveToast);
}
}  // namespace

void CoinManager::OnCreate() { instance = this; }

void CoinManager::OnStart() {
  // Adding nothing stores the balance (the key exists from the first run on) and tells
  // every bound display once.
  UpdateCoins(kAdd, 0);
  RefreshWalletCoins();
  TellIfProgressCannotBeSaved();
}

int CoinManager::Coins() const { return Store().GetInt(PlayerPrefsKey::Coins, kAbsentCoins); }

void CoinManager::Coins(int value) {
  platform::Settings& store = Store();
  store.SetInt(PlayerPrefsKey::Coins, value);
  // Coins are the player's earnings: a game killed right after a reward must not lose them,
  // so the balance does not wait for the next flushing writer. A failed save is logged by
  // the store and retried with the next one.
  store.Save();
  TellIfProgressCannotBeSaved();
}

void CoinManager::UpdateCoins(int operation, int coins) {
  std::int64_t balance = Coins();
  if (operation == kAdd)
    balance += coins;
  else if (operation == kSubtract)
    balance -= coins;
  // Repeated doubled claims must not wrap a rich wallet into debt: sums saturate at 32 bits.
  Coins(static_cast<int>(std::clamp<std::int64_t>(balance, INT32_MIN, INT32_MAX)));
  OnCoinsUpdated.Invoke();
}

void CoinManager::RefreshWalletCoins() {
  if (!walletCoinsText) {
    platform::Log::Write("CoinManager: walletCoinsText is not set in the scene");
    return;
  }
  walletCoinsText->SetText(std::to_string(Coins()));
}

void CoinManager::PlayCoinSound() {
  if (!coinAudio) {
    platform::Log::Write("CoinManager: coinAudio is not set in the scene");
    return;
  }
  coinAudio->Play();
}

void CoinManager::StopCoinSound() {
  if (!coinAudio) {
    platform::Log::Write("CoinManager: coinAudio is not set in the scene");
    return;
  }
  coinAudio->Stop();
  coinAudio->pitch = kNormalPitch;
}

}  // namespace NALVEX::Gumbrawl
