/*
 * Drives one NavQuery through a seeded series of searches and records their answers as text, and
 * separately turns tile build input into text and back. In the script, the two snapped points of a
 * query feed its path, straight path, surface move and raycast, and some found paths are then
 * walked with a corridor. One random stream serves the whole run, and how much is drawn depends on
 * the answers, so a single differing answer also shifts the points of later queries. Saving and
 * loading share no format description: they agree only through their matching field order.
 */
#include "NavQueryScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/nav/NavCorridor.h"

using platform::NavPolyRef;

namespace {

// splitmix64: the same stream on every compiler and library.
class Stream {
 public:
  explicit Stream(std::uint64_t seed) : state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi], on a grid of 1/1024 so points often land on polygon edges and corners.
  float In(float lo, float hi) {
    // Bounds must satisfy lo <= hi. From -11 to 18 there are 29 * 1024 = 29696 steps, so 29697
    // possible values with both ends included; equal bounds give 0 steps and return lo.
    const auto steps = static_cast<std::uint64_t>(std::lround((hi - lo) * 1024.f));
    return lo + static_cast<float>(Next() % (steps + 1)) / 1024.f;
  }
  // Braces evaluate left to right, so x, y and z take their draws in that order on every compiler;
  // function arguments would not promise that.
  glm::vec3 In(const glm::vec3& lo, const glm::vec3& hi) { return {In(lo.x, hi.x), In(lo.y, hi.y), In(lo.z, hi.z)}; }

 private:
  std::uint64_t state;
};

void Put(std::string& out, float f) {
  char text[32];
  std::snprintf(text, sizeof text, " %a", static_cast<double>(f));
  out += text;
}
void Put(std::string& out, const glm::vec3& v) {
  Put(out, v.x);
  Put(out, v.y);
  Put(out, v.z);
}
void Put(std::string& out, long long n) { out += " " + std::to_string(n); }
// Without this overload an int argument would be ambiguous between float, long long and bool.
void Put(std::string& out, int n) { Put(out, static_cast<long long>(n)); }
void Put(std::string& out, bool b) { out += b ? " y" : " n"; }
// The size goes first, so an empty list still leaves a 0 and list boundaries stay readable.
void Put(std::string& out, const std::vector<NavPolyRef>& refs) {
  Put(out, static_cast<long long>(refs.size()));
  for (NavPolyRef r : refs) Put(out, static_cast<long long>(r));
}

}  // namespace

std::string RunNavQueryScript(const platform::NavQuery& query, std::uint64_t seed, int count, const glm::vec3& boxMin,
                              const glm::vec3& boxMax, NavQueryTally& tally) {
  Stream rnd(seed);
  std::string out;
  std::vector<NavPolyRef> polys, visited;
  std::vector<glm::vec3> corners;
  // From roomy to tight: a gets a random one, so some lookups are likely to miss, while b always
  // uses the largest.
  const glm::vec3 extents[] = {{2.f, 4.f, 2.f}, {0.3f, 1.f, 0.3f}, {0.05f, 0.5f, 0.05f}};
  for (int i = 0; i < count; ++i) {
    out += std::to_string(i);
    const glm::vec3 a = rnd.In(boxMin, boxMax), b = rnd.In(boxMin, boxMax);
    glm::vec3 onA{0.f}, onB{0.f};
    const NavPolyRef refA = query.FindNearestPoly(a, extents[rnd.Next() % 3], onA);
    const NavPolyRef refB = query.FindNearestPoly(b, extents[0], onB);
    out += " nearest";
    Put(out, static_cast<long long>(refA));
    Put(out, onA);
    Put(out, static_cast<long long>(refB));
    Put(out, onB);
    // A zero reference means no polygon was found. The line ends early and the later draws of this
    // query are not made.
    if (!refA || !refB) {
      out += "\n";
      continue;
    }
    ++tally.nearest;

    const platform::NavSearchResult search = query.FindPath(refA, refB, onA, onB, polys, 256);
    out += " path";
    // Four flags packed into one number: ok with partial gives 1 + 2 = 3.
    Put(out, search.ok + 2 * search.partial + 4 * search.outOfNodes + 8 * search.bufferTooSmall);
    Put(out, polys);
    tally.paths += search.ok;
    tally.partialPaths += search.partial;
    if (!polys.empty()) {
      // A limit of 2 to 13 corners, so that long paths can also run into it.
      const int maxCorners = 2 + static_cast<int>(rnd.Next() % 12);
      const bool toEnd = query.FindStraightPath(onA, onB, polys, maxCorners, corners);
      out += " corners";
      Put(out, toEnd);
      for (const glm::vec3& c : corners) Put(out, c);
      tally.corners += static_cast<int>(corners.size());
    }

    glm::vec3 closest{0.f};
    out += " closest";
    Put(out, query.ClosestPointOnPoly(refA, b, closest));
    Put(out, closest);

    glm::vec3 moved{0.f};
    // Aims 0.05, 0.35, 0.65 or 0.95 of the offset from a to b, applied from the snapped start onA.
    const glm::vec3 toward = onA + (b - a) * (0.05f + 0.3f * static_cast<float>(rnd.Next() % 4));
    const bool movedOk = query.MoveAlongSurface(refA, onA, toward, moved, visited);
    out += " move";
    Put(out, movedOk);
    Put(out, moved);
    Put(out, visited);
    // The height is asked on the last visited polygon, so the list must not be empty. The -999
    // shows up in the transcript if the call leaves height unwritten.
    if (movedOk && !visited.empty()) {
      ++tally.moves;
      float height = -999.f;
      Put(out, query.PolyHeight(visited.back(), moved, height));
      Put(out, height);
    }

    float t = 0.f;
    glm::vec3 normal{0.f};
    out += " ray";
    Put(out, query.Raycast(refA, onA, onB, t, normal));
    Put(out, t);
    Put(out, normal);
    tally.wallHits += t <= 1.f;

    // Every tenth: walk a corridor to the end of the path, as an agent does, in 0.1 m steps
    // with a push to the side now and then.
    if (i % 10 == 0 && !polys.empty()) {
      ++tally.walks;
      platform::NavCorridor corridor;
      corridor.Reset(refA, onA);
      corridor.SetPath(onB, polys);
      out += " walk";
      // At most 80 steps, about 8 m without the pushes; it ends sooner when no corner is left or a
      // move is refused.
      for (int step = 0; step < 80; ++step) {
        const bool ahead = corridor.Corners(query, 4, corners);
        if (corners.empty()) break;
        glm::vec3 dir = corners.front() - corridor.Position();
        // Steering is horizontal only; the height difference to the corner must not count in the
        // step length.
        dir.y = 0.f;
        const float length = platform::LengthAcross(dir.x, dir.z);
        // A corner 0.5 away scales dir by 0.2 to a 0.1 step. At 0.1 or nearer the step goes right
        // to the corner, which also avoids dividing by a length near zero.
        glm::vec3 next = corridor.Position() + (length > 0.1f ? dir * (0.1f / length) : dir);
        // Hits steps 3, 10, 17 and so on up to 73, moving the agent off its straight line.
        if (step % 7 == 3) next += glm::vec3(0.15f, 0.f, -0.1f);
        if (!corridor.MovePosition(next, query)) break;
        Put(out, ahead);
        Put(out, corridor.Position());
        Put(out, static_cast<long long>(corridor.Path().size()));
      }
    }
    out += "\n";
  }
  return out;
}

namespace {

template <class T>
void Floats(std::string& out, const T* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Put(out, values[i]);
  out += "\n";
}

}  // namespace

// Order: 14 floats, 10 integers, then vertices, indices and areas, each list led by its count. Any
// change here needs the same change in LoadNavTileInput.
std::string SaveNavTileInput(const NavTileInputCopy& in) {
  const platform::NavTileConfig& c = in.config;
  std::string out;
  const float floats[] = {c.bmin[0],    c.bmin[1],   c.bmin[2],  c.bmax[0],
                          c.bmax[1],    c.bmax[2],   c.cellSize, c.cellHeight,
                          c.maxSimplificationError,  c.detailSampleDistance, c.detailSampleMaxError,
                          c.agentHeight, c.agentRadius, c.agentMaxClimb};
  Floats(out, floats, std::size(floats));
  for (int n : {c.width, c.depth, c.walkableHeight, c.walkableClimb, c.walkableRadius, c.maxEdgeLength,
                c.minRegionArea, c.mergeRegionArea, c.maxVertsPerPoly, static_cast<int>(c.walkFlag)})
    Put(out, n);
  out += "\n";
  Put(out, static_cast<long long>(in.vertices.size()));
  Floats(out, in.vertices.data(), in.vertices.size());
  Put(out, static_cast<long long>(in.indices.size()));
  for (int i : in.indices) Put(out, i);
  out += "\n";
  Put(out, static_cast<long long>(in.areas.size()));
  for (unsigned char a : in.areas) Put(out, static_cast<int>(a));
  out += "\n";
  return out;
}

// Returns false as soon as a value is missing, leaving the fields read so far overwritten. Line
// breaks count as plain whitespace, and text after the last area is ignored.
bool LoadNavTileInput(const std::string& text, NavTileInputCopy& in) {
  std::istringstream words(text);
  std::string word;
  // Goes through a word and strtof because stream extraction into a float does not reliably accept
  // hex floats.
  const auto real = [&](float& f) {
    if (!(words >> word)) return false;
    f = std::strtof(word.c_str(), nullptr);
    return true;
  };
  platform::NavTileConfig& c = in.config;
  float* floats[] = {&c.bmin[0],    &c.bmin[1],   &c.bmin[2],  &c.bmax[0],
                     &c.bmax[1],    &c.bmax[2],   &c.cellSize, &c.cellHeight,
                     &c.maxSimplificationError,  &c.detailSampleDistance, &c.detailSampleMaxError,
                     &c.agentHeight, &c.agentRadius, &c.agentMaxClimb};
  for (float* f : floats)
    if (!real(*f)) return false;
  // walkFlag is an unsigned short and cannot join the list of int pointers, so it is read here and
  // narrowed afterwards.
  int flag = 0;
  for (int* n : {&c.width, &c.depth, &c.walkableHeight, &c.walkableClimb, &c.walkableRadius, &c.maxEdgeLength,
                 &c.minRegionArea, &c.mergeRegionArea, &c.maxVertsPerPoly, &flag})
    if (!(words >> *n)) return false;
  c.walkFlag = static_cast<unsigned short>(flag);
  std::size_t count = 0;
  if (!(words >> count)) return false;
  in.vertices.resize(count);
  for (float& v : in.vertices)
    if (!real(v)) return false;
  if (!(words >> count)) return false;
  in.indices.resize(count);
  for (int& i : in.indices)
    if (!(words >> i)) return false;
  if (!(words >> count)) return false;
  in.areas.resize(count);
  for (unsigned char& a : in.areas) {
    // Extracting straight into an unsigned char would take a single character, so 63 would be read
    // as the character 6.
    int area = 0;
    if (!(words >> area)) return false;
    a = static_cast<unsigned char>(area);
  }
  return true;
}
