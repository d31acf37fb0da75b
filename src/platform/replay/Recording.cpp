/*
 * Turns a recorded run into JSON lines and turns such text back into a Recording. HeaderLine,
 * FrameLine and EndLine build one line apiece, with EventJson and NotificationJson filling in the
 * short arrays inside a frame. In the other direction Load reads a file into memory and Parse
 * walks its lines in order through one Reader: a header, frames numbered from 1, then an end line.
 * The Reader keeps the first complaint, and one complaint makes the whole parse fail. Writers and
 * Reader must change together, because the Reader refuses array lengths, names and frame fields it
 * does not know.
 */
#include "platform/replay/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Doubles as the mark of the file type: HeaderFrom looks for this key first and calls a file
// without it not a replay.
constexpr const char* kVersionKey = "gumbrawlReplay";

// Floats go out widened to doubles, whose digits read back to the very same float.
Json Exact(float value) { return Json(static_cast<double>(value)); }

// The kind's name comes first and its values follow by position, so the order here has to match
// the indexes Reader::Event reads. Key Down events come out as ["key", name, true], for instance.
Json EventJson(const ReplayEvent& e) {
  using Kind = ReplayEvent::Kind;
  switch (e.kind) {
    case Kind::Key: return Json::array({"key", std::string(Input::KeyName(e.key)), e.down});
    // A null stands for an override given back. It cannot be written as 0, which is a valid
    // override that holds the axis at rest.
    case Kind::Axis: return Json::array({"axis", e.text, e.value ? Exact(*e.value) : Json(nullptr)});
    case Kind::Pointer: return Json::array({"pointer", e.pointerId, Exact(e.at.x), Exact(e.at.y), e.down});
    case Kind::Scroll: return Json::array({"scroll", Exact(e.at.x), Exact(e.at.y)});
    case Kind::Screen: return Json::array({"screen", Exact(e.at.x), Exact(e.at.y)});
    case Kind::Network: return Json::array({"network", ReachabilityName(e.network)});
    case Kind::Click: return Json::array({"click", e.text});
    case Kind::AdReset: return Json::array({"adReset"});
    case Kind::Option: return Json::array({"option", e.text, e.option});
  }
  // Reached just for a kind outside the enum, since every case above returns. Reader::Event
  // refuses an empty array.
  return Json::array();
}

// Two entries for a plain notification, four for a failure (code, message) or a reward (type,
// amount). Reader::Notification checks these lengths exactly, so an entry added here must be added
// there too.
Json NotificationJson(const AdNotification& n) {
  Json out = Json::array({n.ad, AdNotificationKindName(n.kind)});
  if (n.kind == AdNotification::Kind::FailedToLoad || n.kind == AdNotification::Kind::FailedToShow) {
    out.push_back(AdErrorCodeName(n.error.code));
    out.push_back(n.error.message);
  }
  if (n.kind == AdNotification::Kind::RewardEarned) {
    out.push_back(n.reward.type);
    out.push_back(n.reward.amount);
  }
  return out;
}

// ---- reading ----------------------------------------------------------------------------

struct Reader {
  std::string where;  // "FILE:LINE: "
  // Empty as long as nothing has failed; Parse tests it to decide whether the recording is good.
  std::string error;

  // Keeps the first message and ignores later ones, so a precise complaint from an inner check
  // survives the general one its caller adds. It returns false so that checks can end in "return
  // Fail(...)" or chain it after ||.
  bool Fail(const std::string& what) {
    if (error.empty()) error = Log::OneLine(where + what);
    return false;
  }
  bool Number(const Json& j, double& out, const char* what) {
    if (!j.is_number()) return Fail(std::string(what) + " is not a number");
    out = j.get<double>();
    if (!std::isfinite(out)) return Fail(std::string(what) + " is not a finite number");
    return true;
  }
  // The range is tested on the double before narrowing, because converting a value beyond the
  // float range is undefined. 1e39 is refused here, while 0.1 is rounded to the nearest float.
  bool Float(const Json& j, float& out, const char* what) {
    double d = 0.0;
    if (!Number(j, d, what)) return false;
    if (std::abs(d) > std::numeric_limits<float>::max()) return Fail(std::string(what) + " is out of range");
    out = static_cast<float>(d);
    return true;
  }
  bool Text(const Json& j, std::string& out, const char* what) {
    if (!j.is_string()) return Fail(std::string(what) + " is not a text");
    out = j.get<std::string>();
    return true;
  }
  bool Flag(const Json& j, bool& out, const char* what) {
    if (!j.is_boolean()) return Fail(std::string(what) + " is not true or false");
    out = j.get<bool>();
    return true;
  }
  // The JSON parser stores a whole number without a minus sign as unsigned, so this one type test
  // refuses -1, 2.5 and also 2.0, which is parsed as a floating-point number.
  bool Whole(const Json& j, std::uint64_t& out, const char* what) {
    if (!j.is_number_unsigned()) return Fail(std::string(what) + " is not a whole number of at least 0");
    out = j.get<std::uint64_t>();
    return true;
  }
  // Tries the states against the same ReachabilityName the writer uses, so the spelling lives in
  // one place. A new state must join this list before it can be read back.
  bool Network(const Json& j, Reachability& out) {
    std::string name;
    if (!Text(j, name, "the network")) return false;
    for (Reachability r : {Reachability::NotReachable, Reachability::ViaCarrier, Reachability::ViaLocalArea})
      if (name == ReachabilityName(r)) {
        out = r;
        return true;
      }
    return Fail("unknown network state '" + name + "'");
  }

  // Fills in just the fields its kind uses, so e must arrive freshly made; leftovers from another
  // event would stay in it. Lengths are checked before any index past 0 is read.
  bool Event(const Json& j, ReplayEvent& e) {
    using Kind = ReplayEvent::Kind;
    if (!j.is_array() || j.empty() || !j[0].is_string()) return Fail("an event is not [\"kind\", ...]");
    const std::string kind = j[0].get<std::string>();
    // n counts the kind's name as well, while the message counts values alone. ["key", "A"] has
    // size 2 against sized(3) and is reported as having 1 value where 2 are due. The || lets the
    // size test and the failure share one expression.
    const auto sized = [&](std::size_t n) {
      return j.size() == n || Fail("the " + kind + " event has " + std::to_string(j.size() - 1) + " values, not " +
                                   std::to_string(n - 1));
    };
    if (kind == "key") {
      e.kind = Kind::Key;
      std::string name;
      if (!sized(3) || !Text(j[1], name, "the key") || !Flag(j[2], e.down, "the key's state")) return false;
      if (!Input::KeyFromName(name, e.key)) return Fail("unknown key '" + name + "'");
      return true;
    }
    if (kind == "axis") {
      e.kind = Kind::Axis;
      if (!sized(3) || !Text(j[1], e.text, "the axis")) return false;
      if (e.text != "Horizontal" && e.text != "Vertical") return Fail("unknown axis '" + e.text + "'");
      // Leaves e.value at its nullopt, which the player takes as giving the axis back.
      if (j[2].is_null()) return true;
      float v = 0.f;
      if (!Float(j[2], v, "the axis value")) return false;
      if (v < -1.f || v > 1.f) return Fail("the axis value is outside -1 to 1");
      e.value = v;
      return true;
    }
    if (kind == "pointer") {
      e.kind = Kind::Pointer;
      std::uint64_t id = 0;
      if (!sized(5) || !Whole(j[1], id, "the pointer id") || !Float(j[2], e.at.x, "the pointer's x") ||
          !Float(j[3], e.at.y, "the pointer's y") || !Flag(j[4], e.down, "the pointer's state"))
        return false;
      // Bounds the id before the cast below, so that it fits an int.
      if (id > 1000000) return Fail("the pointer id is too large");
      e.pointerId = static_cast<int>(id);
      return true;
    }
    if (kind == "scroll" || kind == "screen") {
      e.kind = kind == "scroll" ? Kind::Scroll : Kind::Screen;
      if (!sized(3) || !Float(j[1], e.at.x, "x") || !Float(j[2], e.at.y, "y")) return false;
      // Applies to screens alone: a scroll shares the two numbers but may be zero, negative or a
      // fraction of a notch.
      if (e.kind == Kind::Screen && (e.at.x < 1.f || e.at.y < 1.f)) return Fail("the screen is smaller than a pixel");
      return true;
    }
    if (kind == "network") {
      e.kind = Kind::Network;
      return sized(2) && Network(j[1], e.network);
    }
    if (kind == "click") {
      e.kind = Kind::Click;
      return sized(2) && Text(j[1], e.text, "the clicked object");
    }
    if (kind == "adReset") {
      e.kind = Kind::AdReset;
      return sized(1);
    }
    if (kind == "option") {
      e.kind = Kind::Option;
      return sized(3) && Text(j[1], e.text, "the option") && Text(j[2], e.option, "the option's value");
    }
    return Fail("unknown event '" + kind + "'");
  }

  // A missing key is an empty list, not a fault, because FrameLine leaves empty lists out. Events
  // are appended in file order, which is the order they are performed in.
  bool Events(const Json& line, const char* key, std::vector<ReplayEvent>& out) {
    if (!line.contains(key)) return true;
    const Json& list = line[key];
    if (!list.is_array()) return Fail(std::string("\"") + key + "\" is not a list");
    for (const Json& j : list) {
      ReplayEvent e;
      if (!Event(j, e)) return false;
      out.push_back(std::move(e));
    }
    return true;
  }

  // The ad id is stored as written, counted from the recording's start; ReplayPlayer::Step shifts
  // it to the ids of the running program. n must be freshly made, since the code check below leans
  // on its default.
  bool Notification(const Json& j, AdNotification& n) {
    using K = AdNotification::Kind;
    if (!j.is_array() || j.size() < 2) return Fail("an ad notification is not [ad, \"kind\", ...]");
    std::uint64_t id = 0;
    std::string kind;
    if (!Whole(j[0], id, "the ad id") || !Text(j[1], kind, "the ad notification")) return false;
    n.ad = id;
    bool known = false;
    for (K k : {K::Loaded, K::FailedToLoad, K::Opened, K::RewardEarned, K::Closed, K::FailedToShow})
      if (kind == AdNotificationKindName(k)) {
        n.kind = k;
        known = true;
      }
    if (!known) return Fail("unknown ad notification '" + kind + "'");
    if (n.kind == K::FailedToLoad || n.kind == K::FailedToShow) {
      std::string code;
      // When a Text check fails, its own message is already kept, so the general one below shows
      // up just for a wrong length.
      if (j.size() != 4 || !Text(j[2], code, "the ad error") || !Text(j[3], n.error.message, "the ad error's message"))
        return Fail("a " + kind + " notification is [ad, \"" + kind + "\", \"code\", \"message\"]");
      // Codes from 0 up to ShowFailed are tried, so one numbered after it needs this bound moved
      // before it can be read.
      for (int c = 0; c <= static_cast<int>(AdError::Code::ShowFailed); ++c)
        if (code == AdErrorCodeName(static_cast<AdError::Code>(c))) n.error.code = static_cast<AdError::Code>(c);
      // Without a match the code still has its default, whose name then differs from the text, and
      // the notification is refused. If the text names the default itself, the comparison holds
      // and it passes.
      if (code != AdErrorCodeName(n.error.code)) return Fail("unknown ad error '" + code + "'");
      return true;
    }
    if (n.kind == K::RewardEarned) {
      if (j.size() != 4 || !Text(j[2], n.reward.type, "the reward") || !Number(j[3], n.reward.amount, "the reward"))
        return Fail("a RewardEarned notification is [ad, \"RewardEarned\", \"type\", amount]");
      return true;
    }
    return j.size() == 2 || Fail("a " + kind + " notification is [ad, \"" + kind + "\"]");
  }

  // FrameLine does not write the showing flag: an "adScreen" field being there at all means an
  // advertisement was up, so it is set to true at the end.
  bool Screen(const Json& j, SimulatedAdScreen& s) {
    std::uint64_t id = 0;
    std::string format;
    if (!j.is_array() || j.size() != 6) return Fail("\"adScreen\" is not [ad, \"format\", \"unit\", secondsLeft, closeAvailable, rewardEarned]");
    if (!Whole(j[0], id, "the ad on screen") || !Text(j[1], format, "the ad format") ||
        !Text(j[2], s.unitId, "the ad unit") || !Number(j[3], s.secondsLeft, "the seconds left") ||
        !Flag(j[4], s.closeAvailable, "closeAvailable") || !Flag(j[5], s.rewardEarned, "rewardEarned"))
      return false;
    if (format == AdFormatName(AdFormat::Interstitial))
      s.format = AdFormat::Interstitial;
    else if (format == AdFormatName(AdFormat::Rewarded))
      s.format = AdFormat::Rewarded;
    else
      return Fail("unknown ad format '" + format + "'");
    s.showing = true;
    s.ad = id;
    return true;
  }

  // The version is compared before any other field is looked at, so a replay of another version is
  // reported as that and not as a header with something missing. Fields the header does not know
  // are passed over, unlike in a frame.
  bool HeaderFrom(const Json& j, Recording::Header& h) {
    if (!j.is_object() || !j.contains(kVersionKey))
      return Fail(std::string("not a replay: the first line has no \"") + kVersionKey + "\" version field");
    const Json& version = j[kVersionKey];
    if (!version.is_number_integer()) return Fail("the format version is not a whole number");
    if (version.get<std::int64_t>() != Recording::kVersion)
      return Fail("a replay of format version " + version.dump() + "; this build reads version " +
                  std::to_string(Recording::kVersion));
    // Checked up front because j is const, and indexing a const JSON object with a key it lacks is
    // undefined.
    for (const char* key : {"build", "platform", "seed", "scene", "screen", "network", "settings"})
      if (!j.contains(key)) return Fail(std::string("the header has no \"") + key + "\"");
    if (!Text(j["build"], h.build, "the build") || !Text(j["platform"], h.platform, "the platform") ||
        !Whole(j["seed"], h.seed, "the seed") || !Text(j["scene"], h.scene, "the scene") ||
        !Network(j["network"], h.network))
      return false;
    const Json& screen = j["screen"];
    if (!screen.is_array() || screen.size() != 2 || !Float(screen[0], h.screen.x, "the screen width") ||
        !Float(screen[1], h.screen.y, "the screen height") || h.screen.x < 1.f || h.screen.y < 1.f)
      return Fail("\"screen\" is not [width, height] in pixels");
    if (!j["settings"].is_object()) return Fail("\"settings\" is not an object");
    // A setting keeps its type through the file: text stays a string and a whole number an int.
    // 3000000000 does not fit an int and is refused rather than wrapped, as are 1.5, true and
    // null.
    for (const auto& [key, value] : j["settings"].items()) {
      if (value.is_string()) {
        h.settings.emplace_back(key, value.get<std::string>());
      } else if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                 value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
        h.settings.emplace_back(key, static_cast<int>(value.get<std::int64_t>()));
      } else {
        return Fail("the setting '" + key + "' is neither a 32-bit whole number nor a text");
      }
    }
    return true;
  }

  // Frames have to run on without a gap or a repeat: with two frames stored the next must be
  // number 3, so a lost or doubled line is noticed where it happens. The optional fields keep
  // ReplayFrame's defaults when absent.
  bool FrameFrom(const Json& j, std::uint64_t expected, ReplayFrame& f) {
    if (!j.is_object() || !j.contains("frame")) return Fail("not a frame line (no \"frame\")");
    std::uint64_t number = 0;
    if (!Whole(j["frame"], number, "the frame number")) return false;
    if (number != expected)
      return Fail("frame " + std::to_string(number) + " where frame " + std::to_string(expected) + " was due");
    if (!j.contains("dt")) return Fail("frame " + std::to_string(number) + " has no \"dt\"");
    if (!Number(j["dt"], f.delta, "the frame's delta")) return false;
    if (f.delta < 0.0) return Fail("the frame's delta is negative");
    if (j.contains("held") && !Flag(j["held"], f.held, "\"held\"")) return false;
    if (!Events(j, "before", f.before) || !Events(j, "input", f.input)) return false;
    if (j.contains("ads")) {
      if (!j["ads"].is_array()) return Fail("\"ads\" is not a list");
      for (const Json& a : j["ads"]) {
        AdNotification n;
        if (!Notification(a, n)) return false;
        f.ads.push_back(std::move(n));
      }
    }
    if (j.contains("adScreen")) {
      SimulatedAdScreen s;
      if (!Screen(j["adScreen"], s)) return false;
      f.adScreen = s;
    }
    // An unknown field is refused because skipping it could drop something the run depended on,
    // and the replay would drift without a word. A field added to FrameLine must be added to this
    // list.
    for (const auto& [key, value] : j.items())
      if (key != "frame" && key != "dt" && key != "held" && key != "before" && key != "input" && key != "ads" &&
          key != "adScreen")
        return Fail("unknown field \"" + key + "\" in frame " + std::to_string(number));
    return true;
  }
};

}  // namespace

// Indent -1 keeps the object on one line, and newlines inside strings are escaped, so a line break
// can end a record. The replace handler writes U+FFFD for invalid UTF-8 where dump would otherwise
// throw. Screen sizes go through Exact so they read back unchanged.
std::string Recording::HeaderLine(const Header& h) {
  Json settings = Json::object();
  for (const auto& [key, value] : h.settings) {
    if (const int* number = std::get_if<int>(&value))
      settings[key] = *number;
    else
      settings[key] = std::get<std::string>(value);
  }
  Json line = {{kVersionKey, kVersion},
               {"build", h.build},
               {"platform", h.platform},
               {"seed", h.seed},
               {"scene", h.scene},
               {"screen", Json::array({Exact(h.screen.x), Exact(h.screen.y)})},
               {"network", ReachabilityName(h.network)},
               {"settings", std::move(settings)}};
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Held, the event lists, the notifications and the ad screen are written when there is something
// to say, so a quiet frame is just {"frame":7,"dt":0.016}. The number has to start at 1 and rise
// by one, or FrameFrom refuses the line.
std::string Recording::FrameLine(std::uint64_t number, const ReplayFrame& f) {
  Json line = {{"frame", number}, {"dt", f.delta}};
  if (f.held) line["held"] = true;
  const auto events = [&line](const char* key, const std::vector<ReplayEvent>& list) {
    if (list.empty()) return;
    Json out = Json::array();
    for (const ReplayEvent& e : list) out.push_back(EventJson(e));
    line[key] = std::move(out);
  };
  events("before", f.before);
  events("input", f.input);
  if (!f.ads.empty()) {
    Json out = Json::array();
    for (const AdNotification& n : f.ads) out.push_back(NotificationJson(n));
    line["ads"] = std::move(out);
  }
  if (f.adScreen)
    line["adScreen"] = Json::array({f.adScreen->ad, AdFormatName(f.adScreen->format), f.adScreen->unitId,
                                    f.adScreen->secondsLeft, f.adScreen->closeAvailable, f.adScreen->rewardEarned});
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// frameCount must be the number of frame lines written before it; Parse compares the two and
// refuses the file when they differ.
std::string Recording::EndLine(std::uint64_t frameCount, std::string_view dumpDigest) {
  return Json{{"end", {{"frames", frameCount}, {"dumpDigest", std::string(dumpDigest)}}}}.dump();
}

// The FNV-1a order is xor first, then multiply, with the product wrapping at 64 bits. Digests
// already stored in recordings match just as long as the constants, the order and the prefix stay
// as they are.
std::string Recording::Digest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Through unsigned char, because a plain char may be signed: byte 0x80 would then widen to a
    // negative number and flip the upper bits on some machines and not on others.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // The prefix takes 8 characters, the digits 16 and the terminator 1, so 25 of the 32 bytes are
  // used.
  char out[32];
  std::snprintf(out, sizeof out, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
  return out;
}

std::optional<Recording> Recording::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // The error_code overload turns a file system error into a plain false instead of an exception,
  // so a missing path and a directory both end in this message.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": not a file";
    return std::nullopt;
  }
  // Binary mode keeps the bytes as they are, without line-end translation on Windows.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read it: " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

// Stops at the first bad line; error is written on failure alone and left untouched on success.
// The order of the checks below matters, as each relies on the ones before it.
std::optional<Recording> Recording::Parse(std::string_view text, const std::string& name, std::string& error) {
  Recording out;
  Reader r;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  bool ended = false;
  while (pos < text.size()) {
    ++lineNumber;
    r.where = name + ":" + std::to_string(lineNumber) + ": ";
    const std::size_t newline = text.find('\n', pos);
    // Each line must end in a newline, the last one too, so a file cut off in the middle of a line
    // is caught even if the piece left happens to be valid JSON.
    if (newline == std::string_view::npos) {
      r.Fail("truncated: the last line has no end");
      break;
    }
    const std::string_view line = text.substr(pos, newline - pos);
    pos = newline + 1;
    // Tested before parsing, so an overlong line costs no parse. A line of exactly kMaxLineBytes
    // is still accepted.
    if (line.size() > kMaxLineBytes) {
      r.Fail("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
      break;
    }
    // Comes before the JSON parse, so even a blank line after the end line is refused.
    if (ended) {
      r.Fail("a line after the end line");
      break;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      r.Fail(lineNumber == 1 ? "not a replay: the first line is not JSON" : "damaged: the line is not JSON");
      break;
    }
    if (lineNumber == 1) {
      if (!r.HeaderFrom(j, out.header)) break;
      continue;
    }
    if (j.is_object() && j.contains("end")) {
      const Json& end = j["end"];
      std::uint64_t count = 0;
      // If Whole or Text has already complained, that message stays and this general one is
      // ignored.
      if (!end.is_object() || !end.contains("frames") || !end.contains("dumpDigest") ||
          !r.Whole(end["frames"], count, "the frame count") || !r.Text(end["dumpDigest"], out.dumpDigest, "the digest"))
        r.Fail("the end line is not {\"end\": {\"frames\": N, \"dumpDigest\": \"...\"}}");
      else if (count != out.frames.size())
        r.Fail("the end line counts " + std::to_string(count) + " frames; " + std::to_string(out.frames.size()) +
               " were recorded");
      // The failures above do not leave the loop themselves, so this does it for them.
      if (!r.error.empty()) break;
      ended = true;
      continue;
    }
    ReplayFrame frame;
    if (!r.FrameFrom(j, out.frames.size() + 1, frame)) break;
    out.frames.push_back(std::move(frame));
  }
  // Text without a single line never enters the loop, so where is still empty and the message is
  // put together here by hand.
  if (r.error.empty() && lineNumber == 0) r.error = Log::OneLine(name + ": empty: not a replay");
  // Catches a file cut off cleanly between two lines. A header with nothing after it is reported
  // as ending after frame 0.
  if (r.error.empty() && !ended)
    r.error = Log::OneLine(name + ": truncated: no end line after frame " + std::to_string(out.frames.size()));
  if (!r.error.empty()) {
    error = r.error;
    return std::nullopt;
  }
  return out;
}

}  // namespace platform
