/*
 * Turns the prop JSON into the wardrobe's fixed number of props, each a name and a list of
 * coloured pieces. Parse walks the list with one Reader, Prop reads an entry and Piece each of its
 * parts, and the first failure ends the walk. Embedded keeps the result of parsing the built-in
 * bytes once.
 */
#include "data/PropData.h"

#include <map>

#include "data/DataReader.h"
#include "data/EmbeddedData.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = DataReader::Json;

class Reader : public DataReader {
 public:
  // Filled as the props are read, so one Reader must serve the whole list for a repeated name to
  // be caught.
  std::map<std::string, std::string> names;

  bool Prop(const Json& value, const std::string& path, std::size_t index, PropData::Prop& out) {
    if (!Object(value, path, {"name", "pieces"})) return false;
    const Json* name = Field(value, path, "name");
    if (!name || !UniqueName(*name, path + ".name", names, out.name)) return false;
    const Json* pieces = Field(value, path, "pieces");
    const std::string piecesPath = path + ".pieces";
    // The wardrobe's first tile takes the prop off; any other tile must put something on.
    if (!pieces || !Array(*pieces, piecesPath, index == 0)) return false;
    // Prop 0 must still have the "pieces" key, but with an empty list. The loop below then does
    // nothing for it.
    if (index == 0 && !pieces->empty()) return Fail(piecesPath, "prop 0 is no prop and has no pieces");
    out.pieces.resize(pieces->size());
    for (std::size_t i = 0; i < pieces->size(); ++i)
      if (!Piece((*pieces)[i], piecesPath + "[" + std::to_string(i) + "]", out.pieces[i])) return false;
    return true;
  }

  bool Piece(const Json& value, const std::string& path, PropData::Piece& out) {
    if (!Object(value, path, {"kind", "size", "position", "euler", "color"})) return false;
    using K = PropData::Kind;
    const Json* kind = Field(value, path, "kind");
    if (!kind ||
        !Choice(*kind, path + ".kind", {{"box", K::Box}, {"cylinder", K::Cylinder}, {"sphere", K::Sphere}}, out.kind))
      return false;
    const Json* size = Field(value, path, "size");
    if (!size || !PositiveVector(*size, path + ".size", out.size)) return false;
    // The round meshes take one diameter: a second one would be silently ignored.
    if (out.kind == PropData::Kind::Cylinder && out.size.x != out.size.z)
      return Fail(path + ".size", "a cylinder is round: size[0] and size[2] (its diameter) must be equal");
    // The comparison is exact, which works because equal numbers in the document give equal
    // floats: [0.3, 0.3, 0.3] passes, [0.3, 0.3, 0.31] does not.
    if (out.kind == PropData::Kind::Sphere && (out.size.x != out.size.y || out.size.x != out.size.z))
      return Fail(path + ".size", "a sphere is round: its three sizes (its diameter) must be equal");
    const Json* position = Field(value, path, "position");
    if (!position || !Vector(*position, path + ".position", out.position)) return false;
    // Without the key the piece keeps its default of no rotation.
    if (const Json* euler = Field(value, path, "euler", false))
      if (!Vector(*euler, path + ".euler", out.euler)) return false;
    const Json* color = Field(value, path, "color");
    return color && Rgb(*color, path + ".color", out.color);
  }
};

}  // namespace

PropData::Result PropData::Parse(std::string_view text, std::string_view fileName) {
  Result result;
  Json document;
  if (!DataReader::Parse(text, fileName, document, result.error)) return result;
  Reader reader;
  std::vector<Prop> props;
  if (reader.Object(document, DataReader::kRoot, {"props"})) {
    if (const Json* list = reader.Field(document, DataReader::kRoot, "props");
        list && reader.Count(*list, "props", kCount, "props", "one per wardrobe tile")) {
      // Count has checked the length against kCount, so the place in the list is also the number
      // of the wardrobe tile.
      props.resize(list->size());
      for (std::size_t i = 0; i < list->size(); ++i)
        if (!reader.Prop((*list)[i], "props[" + std::to_string(i) + "]", i, props[i])) break;
    }
  }
  // The error decides, not how far the loop came: the break above leaves `props` at full size with
  // unread entries, which must not be handed out.
  if (!reader.error.empty()) {
    result.error = reader.Message(fileName);
    return result;
  }
  result.props = std::move(props);
  return result;
}

const PropData::Result& PropData::Embedded() {
  // Runs once, on the first call; a failed result is kept as well and not tried again.
  static const Result embedded = [] {
    const std::optional<std::string_view> text = EmbeddedData::Find(kFileName);
    if (!text) return Result{{}, std::string(kFileName) + ": not built into the game"};
    return Parse(*text, kFileName);
  }();
  return embedded;
}

}  // namespace NALVEX::Gumbrawl
