/*
 * Ends the process at a chosen point in a chain of events read from an environment variable. The
 * first use parses the text into steps held in a function-local static; after that, Reached
 * compares each event with the current step only, counts the matches and moves on. Scope feeds
 * Reached at its start and at its end. The position in the chain is shared by all callers without
 * a lock.
 */
#include "platform/core/KillPoint.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr const char* kVariable = "GUMBRAWL_KILL_AT";

struct Step {
  std::string event;
  int times = 1;
};

struct Chain {
  std::vector<Step> steps;
  std::size_t next = 0;
  int seen = 0;
};

// Read once: the variable belongs to the test that started the process.
Chain& Armed() {
  static Chain chain = [] {
    Chain parsed;
    const char* text = std::getenv(kVariable);
    if (!text || !*text) return parsed;
    std::string_view rest(text);
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      std::string_view item = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      Step step;
      if (const std::size_t hash = item.find('#'); hash != std::string_view::npos) {
        const std::string_view count = item.substr(hash + 1);
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), step.times);
        // One bad count disarms the whole chain: 0, "2x" or a number too large for int all end
        // here.
        if (error != std::errc() || end != count.data() + count.size() || step.times < 1) {
          Log::Write(std::string(kVariable) + ": bad count in " + Log::Excerpt(item) + "; not armed");
          return Chain();
        }
        item = item.substr(0, hash);
      }
      step.event = std::string(item);
      parsed.steps.push_back(std::move(step));
    }
    return parsed;
  }();
  return chain;
}

}  // namespace

void KillPoint::Reached(std::string_view event) {
  Chain& chain = Armed();
  // "purchase,save#2" ignores saves until a purchase was reached, then ends the process at the
  // second save. An empty chain stops here too.
  if (chain.next >= chain.steps.size() || chain.steps[chain.next].event != event) return;
  if (++chain.seen < chain.steps[chain.next].times) return;
  chain.seen = 0;
  if (++chain.next < chain.steps.size()) return;
  ::kill(::getpid(), SIGKILL);
}

// The view is kept until the destructor runs, so its text must outlive the scope.
KillPoint::Scope::Scope(std::string_view event) : event(event) { Reached(event); }

KillPoint::Scope::~Scope() {
  if (Armed().steps.empty()) return;
  Reached(std::string(event) + "-done");
}

}  // namespace platform
