// Hostile data files: every loader reports its one-line error instead of crashing or printing
// a broken line. Control characters in keys and texts come back escaped; a value nested far
// deeper than any data file needs is read without recursing (the stack of a default thread
// would not hold a recursive copy of it).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/LevelData.h"
#include "data/OutfitData.h"
#include "data/PropData.h"

namespace {

using namespace NALVEX::Gumbrawl;

using Loader = std::function<std::string(const std::string&)>;
const struct {
  const char* file;
  Loader error;
} kLoaders[] = {
    {"levels.json", [](const std::string& t) { return LevelData::Parse(t).error; }},
    {"outfits.json", [](const std::string& t) { return OutfitData::Parse(t).error; }},
    {"props.json", [](const std::string& t) { return PropData::Parse(t).error; }},
};

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(DataLoaderHostileInput, ControlCharactersInKeysAndTextsAreEscaped) {
  // The reported case: a key holding a line break.
  EXPECT_EQ(LevelData::Parse(R"({"levels":[{"na\nme":"a"}]})").error, R"(levels.json: levels[0].na\nme: unknown field)");
  EXPECT_EQ(LevelData::Parse(R"({"le\u001b[2Jvels":1})").error, R"(levels.json: le\x1b[2Jvels: unknown field)");
  // A text echoed in a message, with a tab and a carriage return.
  const std::string shape =
      LevelData::Parse(R"({"levels":[{"name":"a","sun":{"color":[1,1,1],"intensity":1,"direction":[0,-1,0]},)"
                       R"("environment":{"ground":{"size":[10,10],"color":[1,1,1]},)"
                       R"("props":[{"name":"p","shape":"co\tne\r"}]}}]})")
          .error;
  EXPECT_EQ(shape, R"(levels.json: levels[0].environment.props[0].shape: 'co\tne\r' is not box, cylinder or sphere)");
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.file);
    const std::string error = loader.error(R"({"x\ny":1})");
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find("x\\ny"), std::string::npos) << error;
  }
}

TEST(DataLoaderHostileInput, AValueNested200000DeepGivesTheLoadersError) {
  // The reported case: a prop's centre 200,000 arrays deep.
  const std::string prop =
      R"({"levels":[{"name":"a","sun":{"color":[1,1,1],"intensity":1,"direction":[0,-1,0]},)"
      R"("environment":{"ground":{"size":[10,10],"color":[1,1,1]},"props":[{"name":"p","shape":"box","center":)" +
      Nested(200'000) + "}]}}]}";
  EXPECT_EQ(LevelData::Parse(prop).error, "levels.json: levels[0].environment.props[0].center: not an array of 3 numbers");
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.file);
    // Deep where each loader expects its list, and deep inside an entry of it.
    for (const std::string& text : {"{\"x\":" + Nested(200'000) + "}", Nested(200'000)}) {
      const std::string error = loader.error(text);
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.rfind(loader.file, 0), 0u) << error;
    }
  }
}

}  // namespace
