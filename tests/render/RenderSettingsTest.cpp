/*
 * Tests the scene's fog and sun settings, then textures, their registry and colour conversion. Fog
 * and sun belong to a scene and are read through RenderSettings, so those cases use the engine
 * fixture; the texture and colour cases need no scene. The registry is reached through static
 * calls and outlives a single test, so its case clears it first. Bad texture data is expected to
 * give a null texture and a log line that names it.
 */
#include "EngineFixture.h"
#include "platform/core/Color32.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureRegistry.h"

using namespace platform;

namespace {

using RenderSettingsTest = EngineFixture;

TEST_F(RenderSettingsTest, LinearFogBetweenStartAndEnd) {
  RenderSettings& rs = RenderSettings::Of(*scene);
  EXPECT_EQ(&rs, &scene->Service<RenderSettings>());
  EXPECT_FLOAT_EQ(rs.FogFactor(1000.f), 1.f) << "fog starts off";
  rs.fog = true;
  rs.fogStartDistance = 60.f;
  rs.fogEndDistance = 120.f;
  rs.fogColor = Color32{253, 226, 120, 255}.ToFloat();
  // The factor is the share of the object's own colour left: (end - distance) / (end - start),
  // held between 0 and 1. At 75 that is (120 - 75) / 60 = 0.75, and at 119 it is 1 / 60.
  const std::pair<float, float> cases[] = {{0.f, 1.f}, {60.f, 1.f}, {75.f, 0.75f}, {90.f, 0.5f},
                                           {119.f, 1.f / 60.f}, {120.f, 0.f}, {500.f, 0.f}};
  for (auto [distance, factor] : cases) EXPECT_NEAR(rs.FogFactor(distance), factor, 1e-6f) << distance;
  EXPECT_FLOAT_EQ(rs.fogColor.r, 253.f / 255.f);
  EXPECT_FLOAT_EQ(rs.fogColor.b, 120.f / 255.f);
  // Start and end are now both 60, so the formula would divide by zero. The fog must become a hard
  // step instead: clear just below 60, full at 60.
  rs.fogEndDistance = 60.f;
  EXPECT_FLOAT_EQ(rs.FogFactor(59.9f), 1.f);
  EXPECT_FLOAT_EQ(rs.FogFactor(60.f), 0.f);
}

TEST_F(RenderSettingsTest, TheSunIsTheOneSetOrElseTheFirstLight) {
  RenderSettings& rs = RenderSettings::Of(*scene);
  EXPECT_EQ(rs.ActiveSun(), nullptr);
  SceneObject& hidden = scene->CreateObject("Hidden");
  hidden.AddComponent<Light>();
  hidden.SetActive(false);
  // The hidden and the disabled light were both created before "First", so a search that took the
  // first light of any state would pick the wrong one.
  auto& off = scene->CreateObject("Off").AddComponent<Light>();
  off.SetEnabled(false);
  auto& first = scene->CreateObject("First").AddComponent<Light>();
  auto& levelSun = scene->CreateObject("LevelSun").AddComponent<Light>();
  levelSun.GetTransform().SetEulerAngles({90, 0, 0});
  EXPECT_EQ(rs.ActiveSun(), &first) << "no sun set: the first active, enabled light";

  rs.sun = levelSun;
  EXPECT_EQ(rs.ActiveSun(), &levelSun);
  EXPECT_NEAR(glm::distance(levelSun.Direction(), glm::vec3(0, -1, 0)), 0.f, 1e-5f) << "pitched 90: shining down";
  // A sun that is set but switched off does not fall back to another light, although "First" is
  // still lit. Only a sun that is unset or destroyed brings the fallback, as the last check shows.
  levelSun.SetEnabled(false);
  EXPECT_EQ(rs.ActiveSun(), nullptr) << "a switched-off sun lights nothing";
  levelSun.SetEnabled(true);
  scene->Destroy(levelSun.Object());
  Frames(1);
  EXPECT_EQ(rs.ActiveSun(), &first) << "a destroyed sun is as good as none";
}

TEST(TextureTest, PixelsRegistryAndBadData) {
  auto t = Texture::FromRgba8("Outfit0", 2, 1, std::vector<std::uint8_t>{1, 2, 3, 4, 250, 251, 252, 253});
  ASSERT_NE(t, nullptr);
  // Four bytes make a pixel, in the order red, green, blue, alpha, so the second pixel of the row
  // starts at the fifth byte.
  EXPECT_EQ(t->Pixel(1, 0), (Color32{250, 251, 252, 253}));
  EXPECT_FLOAT_EQ(t->Pixel(0, 0).ToFloat().a, 4.f / 255.f);
  {
    LogCapture log;
    EXPECT_EQ(Texture::Create("Short", 2, 2, std::vector<Color32>(3)), nullptr);
    EXPECT_EQ(Texture::Solid("Huge", 0, 4, {}), nullptr);
    EXPECT_TRUE(log.Contains("Texture 'Short': 3 pixels given, 4 expected"));
    EXPECT_TRUE(log.Contains("Texture 'Huge': size 0x4 is outside 1..8192"));
  }
  TextureRegistry::Clear();
  TextureRegistry::Add(t);
  EXPECT_EQ(TextureRegistry::Find("Outfit0"), t);
  auto replacement = Texture::Solid("Outfit0", 1, 1, {9, 9, 9, 255});
  TextureRegistry::Add(replacement);
  EXPECT_EQ(TextureRegistry::Find("Outfit0"), replacement) << "a name holds the latest texture";
  EXPECT_TRUE(TextureRegistry::Remove("Outfit0"));
  EXPECT_EQ(TextureRegistry::Find("Outfit0"), nullptr);
  EXPECT_EQ(t->Width(), 2) << "holders keep a texture the registry dropped";
}

// A sprite's border must fit inside it: strips that meet are a sprite of corners only.
TEST(TextureTest, ASpriteBorderFitsOrTheTextureIsRefused) {
  struct Case {
    Texture::Border border;
    bool accepted;
  };
  // The order is left, bottom, right, top on a panel 8 wide and 4 high. 4 + 4 = 8 just fits
  // across, 5 + 4 = 9 does not; 2 + 2 = 4 fits upwards, 3 + 2 = 5 does not.
  const Case cases[] = {
      {{}, true},
      {{3, 1, 2, 3}, true},
      {{4, 0, 4, 0}, true},   // left and right meet
      {{0, 2, 0, 2}, true},   // bottom and top meet
      {{5, 0, 4, 0}, false},  // overlapping across
      {{0, 3, 0, 2}, false},  // overlapping up and down
      {{-1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto t = Texture::Create("Panel", 8, 4, std::vector<Color32>(32), c.border);
    EXPECT_EQ(t != nullptr, c.accepted) << c.border.left << " " << c.border.bottom << " " << c.border.right << " "
                                        << c.border.top;
    if (t) {
      EXPECT_EQ(t->SpriteBorder(), c.border);
    } else {
      EXPECT_TRUE(log.Contains("Texture 'Panel': border")) << "refusals name the texture";
    }
  }
}

TEST(ColorTest, EightBitChannelsToFloatAndBack) {
  const Color32 c{253, 226, 120, 255};
  EXPECT_FLOAT_EQ(c.ToFloat().g, 226.f / 255.f);
  EXPECT_EQ(Color32::FromFloat(c.ToFloat()), c);
  // Values outside 0..1 are clamped and NaN becomes 0. The last channel shows rounding: 0.5 * 255
  // = 127.5 goes up to 128, where cutting off would give 127.
  EXPECT_EQ(Color32::FromFloat({-1.f, 2.f, NAN, 0.5f}), (Color32{0, 255, 0, 128}));
}

}  // namespace
