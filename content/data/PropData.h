#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Color32.h"

namespace NALVEX::Gumbrawl {

/// The player's props as content/data/props.json describes them: per prop a name and the pieces
/// it is made of, each a box, cylinder or sphere placed on the head. Everything is checked when it
/// is read; a document that breaks a rule gives no props and one message naming the file and the
/// field, as in
///   props.json: props[4].pieces[1].kind: 'cone' is not box, cylinder or sphere
class PropData {
 public:
  /// The name the props are embedded and reported under.
  static constexpr const char* kFileName = "props.json";
  /// One prop per wardrobe tile and per entry of the stored "UnlockedProps" list; prop 0 is
  /// "no prop" and has no pieces, so a fighter can go bare-headed.
  static constexpr int kCount = 11;

  enum class Kind { Box, Cylinder, Sphere };

  struct Piece {
    Kind kind = Kind::Box;
    /// Box sides; a cylinder's diameter, height, diameter; a sphere's diameter three times.
    glm::vec3 size{1.f};
    /// From the head's centre.
    glm::vec3 position{0.f};
    /// Degrees; none when left out.
    glm::vec3 euler{0.f};
    /// [r, g, b]: props are opaque.
    platform::Color32 color{};
  };
  struct Prop {
    /// Unique: it names the prop's object under the head.
    std::string name;
    std::vector<Piece> pieces;
  };
  /// The props, or none and the message naming the file and the field at fault.
  struct Result {
    /// kCount props, in the wardrobe's order.
    std::vector<Prop> props;
    std::string error;
    bool Ok() const { return error.empty(); }
  };

  /// Reads and checks `text` as the contents of `fileName` (named in messages).
  static Result Parse(std::string_view text, std::string_view fileName = kFileName);
  /// The props built into the game (content/data/props.json as it was at build time), read once:
  /// the bytes cannot change while the program runs.
  static const Result& Embedded();
};

}  // namespace NALVEX::Gumbrawl
