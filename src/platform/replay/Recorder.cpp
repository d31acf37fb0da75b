/*
 * Turns a running engine's input into a replay file, one line a frame. Start writes the header and
 * installs two frame hooks and an ad tap; in each frame BeginFrame notes what changed beforehand,
 * TakeInput gathers the input, and EndFrame, called from outside, writes the line and starts an
 * empty frame. Clicks and options arrive through static calls that find the recorder by a global
 * pointer, and inFrame decides which list they join. Finish closes the file with an end line.
 */
#include "platform/replay/Recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/os/Os.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Set as the last step of Start and cleared by the destructor, so a recorder whose file failed to
// open is never published here.
Recorder* gRecording = nullptr;
constexpr const char* kAxes[2] = {"Horizontal", "Vertical"};
ReplayEvent MakeEvent(ReplayEvent::Kind kind) {
  ReplayEvent e;
  e.kind = kind;
  return e;
}

// Lines are flushed this often, so a run that ends badly still leaves most of itself.
constexpr std::uint64_t kFlushFrames = 60;

}  // namespace

Recorder::Recorder(Engine& engine) : engine(engine), token(std::make_shared<int>(0)) {}

std::unique_ptr<Recorder> Recorder::Start(Engine& engine, const Def& def, std::string& error) {
  if (gRecording) {
    error = "a run is being recorded already";
    return nullptr;
  }
  std::unique_ptr<Recorder> r(new Recorder(engine));
  r->file = def.file;
  r->out.open(def.file, std::ios::binary | std::ios::trunc);
  // Tested before anything is attached, so a failure leaves no hook or tap behind.
  if (!r->out) {
    error = "--record: cannot write '" + def.file.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  // Input's own boundary hooks come first, so the hooks below see the frame's state whole.
  Input::Attach(engine);
  Recording::Header header;
  header.build = def.build;
  header.platform = std::string(Os::PlatformName());
  header.seed = def.seed;
  header.scene = def.scene;
  header.screen = Input::ScreenSize();
  header.network = Os::NetworkReachability();
  header.settings = engine.GetSettings().Entries();
  // Starting values for the change checks: later events are written when the screen or network
  // differs from these.
  r->screen = header.screen;
  r->network = header.network;
  // Ad ids are stored relative to this count: with 5 issued before the start, ad 7 is recorded as
  // 2.
  r->adBase = Ads::IdsIssued();
  r->adInstalls = Ads::Installs();
  r->Write(Recording::HeaderLine(header) + "\n");

  // The destructor does not take the hooks off the engine, so each one tests the token before it
  // touches self.
  Recorder* self = r.get();
  std::weak_ptr<int> alive = r->token;
  engine.AddFrameHook(FrameStep::PlatformEvents, [self, alive] {
    if (!alive.expired()) self->BeginFrame();
  });
  engine.AddFrameHook(FrameStep::UiDispatch, [self, alive] {
    if (!alive.expired()) self->TakeInput();
  });
  // The tap has no token test; it relies on the destructor replacing it with an empty one. Each
  // notification is copied, so the shifted id stays out of the delivered batch.
  Ads::SetDeliveryTap([self](const std::vector<AdNotification>& batch) {
    for (AdNotification n : batch) {
      n.ad -= self->adBase;
      self->frame.ads.push_back(std::move(n));
    }
  });
  gRecording = self;
  return r;
}

Recorder::~Recorder() {
  // A recorder that was never published must not remove the tap of the one that is running.
  if (gRecording == this) {
    gRecording = nullptr;
    Ads::SetDeliveryTap({});
  }
}

// Appends an event when the network differs from the last one noted, and remembers the new value
// so one change is recorded once.
void Recorder::NoteNetwork(std::vector<ReplayEvent>& into) {
  if (const Reachability now = Os::NetworkReachability(); now != network) {
    network = now;
    ReplayEvent e = MakeEvent(ReplayEvent::Kind::Network);
    e.network = now;
    into.push_back(std::move(e));
  }
}

void Recorder::NoteClick(std::string_view nameOrPath) {
  Recorder* r = gRecording;
  if (!r) return;
  // What the click's listeners may ask of the network is what it was then.
  if (!r->inFrame) r->NoteNetwork(r->frame.before);
  ReplayEvent e = MakeEvent(ReplayEvent::Kind::Click);
  e.text = std::string(nameOrPath);
  (r->inFrame ? r->clicks : r->frame.before).push_back(std::move(e));
}

// Shares the lists of NoteClick, which keeps options and clicks in the order they were made.
void Recorder::NoteOption(std::string_view name, std::string_view value) {
  Recorder* r = gRecording;
  if (!r) return;
  ReplayEvent e = MakeEvent(ReplayEvent::Kind::Option);
  e.text = std::string(name);
  e.option = std::string(value);
  (r->inFrame ? r->clicks : r->frame.before).push_back(std::move(e));
}

void Recorder::BeginFrame() {
  inFrame = true;
  // A service installed between frames forgot what the one before it had loaded.
  if (Ads::Installs() != adInstalls) {
    adInstalls = Ads::Installs();
    // Put at the front so that the reset comes ahead of clicks already noted since the last frame.
    frame.before.insert(frame.before.begin(), MakeEvent(ReplayEvent::Kind::AdReset));
  }
  // The network is read by the frame's updates: as it stands when the frame begins.
  NoteNetwork(frame.before);
}

void Recorder::TakeInput() {
  using Kind = ReplayEvent::Kind;
  std::vector<ReplayEvent>& in = frame.input;
  for (int i = 1; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    const bool down = Input::GetKeyDown(key), up = Input::GetKeyUp(key), held = Input::GetKey(key);
    if (!down && !up) continue;
    ReplayEvent e = MakeEvent(Kind::Key);
    e.key = key;
    // Both edges in one frame: the order that leaves the key as it is now.
    if (down && up) {
      // A key held now with both edges gives up, then down; one released now gives down, then up.
      // The second event is the push below, which also serves a single edge.
      e.down = !held;
      in.push_back(e);
    }
    e.down = held;
    in.push_back(e);
  }
  for (int a = 0; a < 2; ++a) {
    const std::optional<float> now = Input::AxisOverride(kAxes[a]);
    // An override that is removed counts as a change too: going from 0.5 to none writes an event
    // with an empty value.
    if (now == axes[a]) continue;
    axes[a] = now;
    ReplayEvent e = MakeEvent(Kind::Axis);
    e.text = kAxes[a];
    e.value = now;
    in.push_back(std::move(e));
  }
  for (const PointerSample& p : Input::FramePointerSamples()) {
    ReplayEvent e = MakeEvent(Kind::Pointer);
    e.down = p.down;
    e.pointerId = p.pointerId;
    e.at = p.position;
    in.push_back(std::move(e));
  }
  if (const glm::vec2 scroll = Input::FrameScroll(); scroll != glm::vec2(0.f)) {
    ReplayEvent e = MakeEvent(Kind::Scroll);
    e.at = scroll;
    in.push_back(std::move(e));
  }
  if (const glm::vec2 size = Input::ScreenSize(); size != screen) {
    screen = size;
    ReplayEvent e = MakeEvent(Kind::Screen);
    e.at = size;
    in.push_back(std::move(e));
  }
  // Clicks noted since the frame began follow the device input in the line.
  in.insert(in.end(), clicks.begin(), clicks.end());
  clicks.clear();
}

void Recorder::EndFrame() {
  frame.delta = engine.FrameRealDelta();
  frame.held = engine.FrameHeld();
  if (AdService* service = Ads::Service()) {
    SimulatedAdScreen shown = service->Screen();
    if (shown.showing) {
      // Shifted by the same base as the tapped notifications, so both name an ad by the same id.
      shown.ad -= adBase;
      frame.adScreen = shown;
    }
  }
  // A click after the frame's input was taken counts before the next frame.
  std::vector<ReplayEvent> late = std::move(clicks);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  clicks.clear();
  // Raised before the write, so the first line is frame 1 and the end line carries the number of
  // the last frame.
  ++frames;
  Write(Recording::FrameLine(frames, frame) + "\n");
  if (frames % kFlushFrames == 0) out.flush();
  frame = ReplayFrame{};
  frame.before = std::move(late);
  // From here clicks go straight to frame.before, behind the late ones just placed there.
  inFrame = false;
}

bool Recorder::Finish(std::string_view finalDump) {
  Write(Recording::EndLine(frames, Recording::Digest(finalDump)) + "\n");
  out.close();
  // Closing writes out what is still buffered, so the stream is tested once more afterwards.
  if (!out) failed = true;
  if (failed) Log::Write("--record: the replay '" + file.string() + "' could not be written whole");
  return !failed;
}

void Recorder::Write(const std::string& line) {
  out << line;
  // Stays set once a write fails, and recording goes on; Finish reports it.
  if (!out) failed = true;
}

}  // namespace platform
