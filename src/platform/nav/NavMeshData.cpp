/*
 * Stores packed navigation meshes under a hash of the input that made them, and converts them to
 * and from a flat byte format. Digest gives the key, Offer and Remember add meshes to two
 * process-wide lists, and Find searches both. Load turns a stored mesh into a working runtime,
 * rebuilding the ground heights from the geometry because the packed form holds only the tile and
 * its counts.
 */
#include "platform/nav/NavMeshData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <numbers>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavGroundHeights.h"
#include "platform/nav/NavRuntime.h"

namespace platform {

namespace {

constexpr unsigned char kMagic[8] = {'G', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
// Also hashed into each digest, so raising it makes Read refuse older files and changes the key of
// every input.
constexpr std::uint32_t kFormatVersion = 1;
// magic, version, digest, polygons, grid width and depth, tile size
constexpr std::size_t kHeaderSize = 8 + 4 + 8 + 4 + 4 + 4 + 4;
// Far beyond any mesh one tile holds; a size past it is a damaged file, not a mesh.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// 64-bit FNV-1a: each byte is XORed in before the multiply. Integers are fed low byte first by
// shifting, so the hash does not depend on the machine's byte order.
class Fnv1a {
 public:
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 0x100000001b3ull;
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  // Hashes the bit pattern, not the value, so 0 and -0 give different digests; the sign of a zero
  // can show in the tile's bytes too.
  void Float(float f) { U32(std::bit_cast<std::uint32_t>(f)); }
  void Int(int i) { U32(static_cast<std::uint32_t>(i)); }
  std::uint64_t Value() const { return hash; }

 private:
  void Byte(unsigned char b) { hash = (hash ^ b) * 0x100000001b3ull; }
  std::uint64_t hash = 0xcbf29ce484222325ull;
};

// Low byte first on any machine: 1 is written as 01 00 00 00. GetU32 reads the same order back.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU64(std::vector<unsigned char>& out, std::uint64_t v) {
  PutU32(out, static_cast<std::uint32_t>(v));
  PutU32(out, static_cast<std::uint32_t>(v >> 32));
}
// The caller must make sure four bytes are there. Each byte is widened before its shift, since a
// top byte of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Known {
  std::vector<NavPackedMesh> offered;  // baked ahead, kept for the process
  std::deque<NavPackedMesh> recent;    // built here; a few, as tests build many small meshes
};
constexpr std::size_t kRecentBuilds = 4;
// Built on first use, so it is ready even for a call made while other static objects are being
// initialised.
Known& Store() {
  static Known known;
  return known;
}

}  // namespace

// A setting missing from this list would let builds that differ only in it share one mesh, so new
// settings must be added here. Any change of order changes the digests and strands meshes packed
// earlier.
std::uint64_t NavMeshData::Digest(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
  Fnv1a h;
  h.U32(kFormatVersion);
  for (const float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                        s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError,
                        s.queryExtents.x, s.queryExtents.y, s.queryExtents.z})
    h.Float(f);
  for (const int i : {s.regionMinSize, s.regionMergeSize, s.maxSearchNodes}) h.Int(i);
  const std::vector<float>& vertices = geometry.Vertices();
  // The length goes in before the elements, so values cannot slip from one array into the next and
  // still hash alike.
  h.Int(static_cast<int>(vertices.size()));
  for (const float f : vertices) h.Float(f);
  const std::vector<int>& indices = geometry.Indices();
  h.Int(static_cast<int>(indices.size()));
  for (const int i : indices) h.Int(i);
  // Eight walkable flags a byte.
  const std::vector<bool>& walkable = geometry.Walkable();
  unsigned char bits = 0;
  for (std::size_t t = 0; t < walkable.size(); ++t) {
    bits = static_cast<unsigned char>(bits | (walkable[t] ? 1u << (t % 8) : 0u));
    // Flushes on the eighth flag or on the last triangle. Ten triangles give two bytes, the second
    // with flags 8 and 9 in its two lowest bits.
    if (t % 8 == 7 || t + 1 == walkable.size()) {
      h.Bytes(&bits, 1);
      bits = 0;
    }
  }
  return h.Value();
}

// Fields sit at fixed offsets that Read relies on: version at 8, digest at 12, polygons at 20,
// grid at 24 and 28, tile size at 32, tile from 36.
std::vector<unsigned char> NavMeshData::Write(const NavPackedMesh& mesh) {
  std::vector<unsigned char> out(std::begin(kMagic), std::end(kMagic));
  out.reserve(kHeaderSize + mesh.tile.size());
  PutU32(out, kFormatVersion);
  PutU64(out, mesh.inputDigest);
  PutU32(out, static_cast<std::uint32_t>(mesh.polygonCount));
  PutU32(out, static_cast<std::uint32_t>(mesh.gridWidth));
  PutU32(out, static_cast<std::uint32_t>(mesh.gridDepth));
  PutU32(out, static_cast<std::uint32_t>(mesh.tile.size()));
  out.insert(out.end(), mesh.tile.begin(), mesh.tile.end());
  return out;
}

// On failure returns nothing and says why in `error`, which is left alone on success. The length
// test comes first because the header reads below use fixed offsets.
std::optional<NavPackedMesh> NavMeshData::Read(std::span<const unsigned char> bytes, std::string& error) {
  if (bytes.size() < kHeaderSize) {
    error = "packed navigation mesh: " + std::to_string(bytes.size()) + " bytes, shorter than its header";
    return std::nullopt;
  }
  const unsigned char* p = bytes.data();
  if (!std::equal(std::begin(kMagic), std::end(kMagic), p)) {
    error = "packed navigation mesh: not a packed navigation mesh (wrong magic)";
    return std::nullopt;
  }
  if (const std::uint32_t version = GetU32(p + 8); version != kFormatVersion) {
    error = "packed navigation mesh: format " + std::to_string(version) + ", this build reads " +
            std::to_string(kFormatVersion);
    return std::nullopt;
  }
  NavPackedMesh mesh;
  mesh.inputDigest = GetU32(p + 12) | static_cast<std::uint64_t>(GetU32(p + 16)) << 32;
  mesh.polygonCount = static_cast<int>(GetU32(p + 20));
  mesh.gridWidth = static_cast<int>(GetU32(p + 24));
  mesh.gridDepth = static_cast<int>(GetU32(p + 28));
  const std::uint32_t tileSize = GetU32(p + 32);
  // Values above the int range turn negative in the casts above, so this catches them along with
  // zero.
  if (mesh.polygonCount <= 0 || mesh.gridWidth <= 0 || mesh.gridDepth <= 0) {
    error = "packed navigation mesh: polygon or grid counts out of range";
    return std::nullopt;
  }
  // The sizes must match exactly: a header giving 100 tile bytes needs 136 bytes in all, and 135
  // or 137 are refused. The subtraction cannot wrap, as the header's length was checked first.
  if (tileSize == 0 || tileSize > kMaxTileBytes || bytes.size() - kHeaderSize != tileSize) {
    error = "packed navigation mesh: the header gives " + std::to_string(tileSize) + " tile bytes, the file holds " +
            std::to_string(bytes.size() - kHeaderSize);
    return std::nullopt;
  }
  mesh.tile.assign(p + kHeaderSize, p + bytes.size());
  return mesh;
}

// The first mesh offered for an input stays; later ones with the same digest are dropped. Adding
// one may move the others in memory, so pointers from Find do not outlast this call.
void NavMeshData::Offer(NavPackedMesh mesh) {
  std::vector<NavPackedMesh>& offered = Store().offered;
  const auto same = [&](const NavPackedMesh& m) { return m.inputDigest == mesh.inputDigest; };
  if (std::find_if(offered.begin(), offered.end(), same) == offered.end()) offered.push_back(std::move(mesh));
}

void NavMeshData::Remember(NavPackedMesh mesh) {
  std::deque<NavPackedMesh>& recent = Store().recent;
  // Makes room by dropping the oldest build: the fifth pushes out the first.
  if (recent.size() == kRecentBuilds) recent.pop_front();
  recent.push_back(std::move(mesh));
}

// Offered meshes win over recent builds. The pointer is borrowed from the store and holds only
// until the lists next change.
const NavPackedMesh* NavMeshData::Find(std::uint64_t inputDigest) {
  for (const NavPackedMesh& m : Store().offered)
    if (m.inputDigest == inputDigest) return &m;
  for (const NavPackedMesh& m : Store().recent)
    if (m.inputDigest == inputDigest) return &m;
  return nullptr;
}

// Clears both lists, or Find would hand out the rejected bytes again. Nothing bars the digest
// afterwards, so a rebuilt mesh can be stored under it.
void NavMeshData::Forget(std::uint64_t inputDigest) {
  const auto same = [&](const NavPackedMesh& m) { return m.inputDigest == inputDigest; };
  std::erase_if(Store().offered, same);
  std::erase_if(Store().recent, same);
}

// `geometry` and `s` must be the input the mesh was packed from, since the heights come from them
// and the polygons from the tile.
NavMeshBuildResult NavMeshData::Load(const NavPackedMesh& packed, const NavGeometry& geometry,
                                     const NavMeshBuildSettings& s, NavRuntime& runtime) {
  NavMeshBuildResult result;
  result.polygonCount = packed.polygonCount;
  result.gridWidth = packed.gridWidth;
  result.gridDepth = packed.gridDepth;
  NavGroundHeights ground;
  // The same slope cosine as in TriangleAreas, so heights and polygons go by one limit.
  ground.Build(geometry, std::cos(s.agentMaxSlope / 180.f * std::numbers::pi_v<float>));
  std::string error;
  // On failure `ok` keeps its default of false while the counts stay filled in; Build takes that
  // as the sign to pack afresh.
  if (!runtime.Reset(packed.tile, s, std::move(ground), error)) {
    result.error = "NavMesh build: " + error;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace platform
