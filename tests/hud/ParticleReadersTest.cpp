/*
 * Feeds emitter files to the two readers as text and checks the configuration, or the refusal,
 * that comes back. Small fragments are wrapped by Pex or Plist into a whole document, so a table
 * row holds just the element or key it is about. The later tests add a temporary content folder,
 * needed once a file names a picture or a scene names a file. Problems reach the caller as an
 * empty result, a list of problems or an error count, and the log is captured to check the
 * wording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "hud/PexConfig.h"
#include "hud/PlistConfig.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Goes through the same codec that writes configurations, so one comparison covers the fields it
// writes.
nlohmann::json AsJson(const Particle2DConfig& c) {
  nlohmann::json out;
  FieldCodec<Particle2DConfig>::Write(c, out);
  return out;
}

// A content folder holding the particle pictures a pex file may name.
struct Pictures {
  Pictures() : resources(dir.path()) {
    Resources::SavePng(Image(4, 2, {255, 255, 255, 255}),
                       dir / "Resources/Images/Particles/spark.png");
    // A real picture outside the particle folder, so a name leading to it must be refused for its
    // place and not because nothing is there.
    Resources::SavePng(Image(4, 4), dir / "Resources/Images/UI/logo.png");
    previous = Engine::resources;
    Engine::resources = &resources;
  }
  // Put back even when a failed assertion leaves the test early, so later tests do not find a
  // pointer to a destroyed object.
  ~Pictures() { Engine::resources = previous; }
  test::TempDir dir;
  Resources resources;
  Resources* previous = nullptr;
};

std::string Pex(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n" + body + "</particleEmitterConfig>\n";
}

std::string Plist(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

TEST(ParticleReaders, AnEmptyFileGivesEveryDefault) {
  const auto defaults = AsJson(Particle2DConfig{});
  auto pex = PexConfig::ParsePexConfig("<particleEmitterConfig/>");
  auto plist = PlistConfig::ParsePlistConfig("<plist><dict/></plist>");
  // Checked before the pointers are followed; a missing configuration would otherwise crash the
  // run.
  ASSERT_TRUE(pex && plist);
  EXPECT_EQ(AsJson(*pex), defaults);
  EXPECT_EQ(AsJson(*plist), defaults);
}

TEST(ParticleReaders, PexParametersInAnyCaseAndTheInvariantNumberStyles) {
  // Several rows depend on how a number is converted. " 1,5 " loses its blanks and its comma, a
  // group separator, and reads as 15. Whole numbers go down and not towards zero, so 499.9 gives
  // 499 and -0.5 gives -1. Degrees become radians with the sign turned round, 90 giving -1.5708,
  // except for rotatePerSecond, which keeps its sign.
  struct Case {
    const char* element;
    std::function<float(const Particle2DConfig&)> read;
    float expected;
  } cases[] = {
      {R"(<duration value="2"/>)", [](auto& c) { return c.defaultDuration; }, 2},
      {R"(<duration value="2"/>)", [](auto& c) { return float(c.isLooop); }, 1},
      {R"(<duration value="-1"/>)", [](auto& c) { return c.defaultDuration; }, -1},
      {R"(<MaxParticles value="499.9"/>)", [](auto& c) { return float(c.maxParticles); }, 499},
      {R"(<maxparticles value="-0.5"/>)", [](auto& c) { return float(c.maxParticles); }, -1},
      {R"(<SPEED VALUE=" 1,5 "/>)", [](auto& c) { return c.speed; }, 15},
      {R"(<speedVariance value="2.5e1"/>)", [](auto& c) { return c.speedVariance; }, 25},
      {R"(<emitterType value="1"/>)", [](auto& c) { return float(c.emitterType); }, 1},
      {R"(<angle value="270"/>)", [](auto& c) { return c.emitAngle; }, 270 * -0.017453292f},
      {R"(<angleVariance value="10"/>)", [](auto& c) { return c.emitAngleVariance; },
       10 * -0.017453292f},
      {R"(<rotationStart value="90"/>)", [](auto& c) { return c.startRotation; }, -1.5707963f},
      {R"(<rotationEndVariance value="-90"/>)", [](auto& c) { return c.endRotationVariance; },
       1.5707963f},
      {R"(<rotatePerSecond value="90"/>)", [](auto& c) { return c.rotatePerSecond; }, 1.5707963f},
      {R"(<particleLifeSpan value="0"/>)", [](auto& c) { return c.lifespan; }, 0},
      {R"(<radialAccelVariance value="3"/>)", [](auto& c) { return c.radialAccelerationVariance; },
       3},
      {R"(<sourcePositionVariance x="7" y="-2"/>)",
       [](auto& c) { return c.emitterXVariance * 10 + c.emitterYVariance; }, 68},
      {R"(<gravity x="1" y="2"/>)", [](auto& c) { return c.gravityX * 10 + c.gravityY; }, 12},
      {R"(<finishColor red="0.5" green="0.25" blue="1" alpha="0"/>)",
       [](auto& c) { return c.endColor.r + c.endColor.g + c.endColor.b + c.endColor.a; }, 1.75f},
      {R"(<someOtherThing value="not read"/>)", [](auto& c) { return c.speed; }, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    auto config = PexConfig::ParsePexConfig(Pex(c.element));
    ASSERT_TRUE(config);
    // A reader returns one float, so rows about two fields fold them together: 7 and -2 become 7 *
    // 10 - 2 = 68, which would also show the two swapped.
    EXPECT_FLOAT_EQ(c.read(*config), c.expected);
  }
}

TEST(ParticleReaders, PropertyListKeysAndTheirConversions) {
  // The property list shares the angle rules of the pex reader but not its treatment of life: 0
  // becomes 0.01 here and stays 0 there. The first letter of a key may be large or small, as the
  // two angle rows show.
  struct Case {
    const char* key;
    const char* value;
    std::function<float(const Particle2DConfig&)> read;
    float expected;
  } cases[] = {
      {"angle", "<real>90</real>", [](auto& c) { return c.emitAngle; }, -1.5707963f},
      {"Angle", "<real>90</real>", [](auto& c) { return c.emitAngle; }, -1.5707963f},
      {"rotatePerSecond", "<real>90</real>", [](auto& c) { return c.rotatePerSecond; }, 1.5707963f},
      {"rotationEnd", "<real>-180</real>", [](auto& c) { return c.endRotation; }, 3.1415927f},
      {"particleLifespan", "<real>0</real>", [](auto& c) { return c.lifespan; }, 0.01f},
      {"particleLifespan", "<real>3</real>", [](auto& c) { return c.lifespan; }, 3},
      {"emitterType", "<real>1.9</real>", [](auto& c) { return float(c.emitterType); }, 1},
      {"maxParticles", "<real>499.9</real>", [](auto& c) { return float(c.maxParticles); }, 499},
      {"duration", "<real>-1</real>", [](auto& c) { return c.defaultDuration; }, -1},
      {"sourcePositionVariancey", "<real>4</real>", [](auto& c) { return c.emitterYVariance; }, 4},
      {"startColorVarianceBlue", "<real>0.5</real>", [](auto& c) { return c.startColorVariance.b; },
       0.5f},
      {"finishColorAlpha", "<real>0.25</real>", [](auto& c) { return c.endColor.a; }, 0.25f},
      {"textureFileName", "<string>spark.png</string>", [](auto& c) { return c.speed; }, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto config =
        PlistConfig::ParsePlistConfig(Plist("<key>" + std::string(c.key) + "</key>" + c.value));
    ASSERT_TRUE(config);
    EXPECT_FLOAT_EQ(c.read(*config), c.expected);
    // Holds for the textureFileName row too: the name is accepted without a picture being taken
    // from it.
    EXPECT_FALSE(config->texture.get());
  }
}

// Each fault gives no configuration and a line naming the file and what is wrong.
TEST(ParticleReaders, ABrokenFileIsLoggedAndGivesNothing) {
  // Some rows are well-formed XML with the wrong content. 1e39 is a proper number but beyond the
  // largest float, about 3.4e38. A comment between a key and its value breaks the pair, as the
  // value must come directly after the key.
  struct Case {
    bool pex;
    std::string text, told;
  } cases[] = {
      {true, "<particleEmitterConfig><speed value='1'>", "Particles/a.pex"},
      {true, "<somethingElse/>", "no <particleEmitterConfig>"},
      {true, Pex("<!-- a note -->"), "not an element"},
      {true, Pex("stray text"), "not an element"},
      {true, Pex("<![CDATA[x]]>"), "Particles/a.pex"},
      {true, Pex("<speed value='fast'/>"), "'fast' is not a number"},
      {true, Pex("<speed value='1e39'/>"), "is not a number"},
      {true, Pex("<speed/>"), "has no 'value'"},
      {true, Pex("<gravity x='1'/>"), "has no 'y'"},
      {true, Pex("<startColor red='1' green='1' blue='1'/>"), "has no 'alpha'"},
      {true, Pex("<texture/>"), "has no 'name'"},
      {true, Pex("<emitterType value='1.5'/>"), "not a whole number"},
      {true, std::string(200, '<'), "Particles/a.pex"},
      {false, "<plist><dict><key>speed</key></dict></plist>", "a key without a value"},
      {false, "<plist><dict><key>speed</key><!-- x --><real>1</real></dict></plist>",
       "a key without a value"},
      {false, "<plist><dict><key>speed</key><real>quick</real></dict></plist>", "not a number"},
      {false, "<plist><array/></plist>", "no <plist><dict>"},
      {false, "<plist><dict>", "Particles/a.pex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each row and before the parse, so a message from an earlier row cannot satisfy
    // this one.
    LogCapture log;
    auto config = c.pex ? PexConfig::ParsePexConfig(c.text, "Particles/a.pex")
                        : PlistConfig::ParsePlistConfig(c.text, "Particles/a.pex");
    EXPECT_FALSE(config);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Particles/a.pex"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.told));
  }
}

TEST(ParticleReaders, DeeplyNestedOrEntityLadenTextEndsQuickly) {
  std::string deep;
  // The tags are left open as well as nested. A reader that called itself once a level would need
  // 100000 calls deep, enough to threaten the stack.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  const std::string entities =
      "<!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY x \"&e;&e;\">]>"
      "<particleEmitterConfig><speed value='&x;'/></particleEmitterConfig>";
  LogCapture log;
  EXPECT_FALSE(PexConfig::ParsePexConfig(Pex(deep)));
  EXPECT_FALSE(PlistConfig::ParsePlistConfig("<plist><dict>" + deep));
  // The speed refers to an entity that is itself made of external ones; the file as a whole has to
  // be refused.
  EXPECT_FALSE(PexConfig::ParsePexConfig(entities));
}

TEST(ParticleReaders, APexPictureIsLookedUpLoweredInTheParticleFolderOnly) {
  Pictures pictures;
  // Names are lowered and lose their extension before the lookup, so "Spark.PNG" finds spark.
  // Either kind of slash leads to a refusal, even for a folder below the particle one. A plain
  // name without a file gets a different message, which names the path that was tried.
  struct Case {
    const char* name;
    const char* path;  // "" when no picture is taken
    const char* problem;
  } cases[] = {
      {"Spark.PNG", "Images/Particles/spark", ""},
      {"spark", "Images/Particles/spark", ""},
      {"../UI/logo", "", "not a picture of the particle folder"},
      {"..\\UI\\logo", "", "not a picture of the particle folder"},
      {"sub/spark", "", "not a picture of the particle folder"},
      {"smoke.png", "", "no picture 'Images/Particles/smoke'"},
      {"", "", "no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    std::vector<std::string> problems;
    auto config = PexConfig::ParsePexConfig(Pex("<texture name=\"" + std::string(c.name) + "\"/>"),
                                            "Particles/a.pex", &problems);
    ASSERT_TRUE(config) << "a picture not taken fails no file";
    EXPECT_EQ(config->texture.path, c.path);
    // Path and picture go together: a refused name must not leave a path behind without its
    // sprite.
    EXPECT_EQ(bool(config->texture.get()), *c.path != 0);
    if (*c.path) EXPECT_EQ(config->texture.get()->texture->width, 4);
    // The same problem is expected once in the caller's list and as a warning in the log, since
    // the configuration itself still comes back.
    EXPECT_EQ(problems.size(), *c.problem ? 1u : 0u);
    if (*c.problem) {
      EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "Particles/a.pex"));
    }
  }
}

// A scene file names its effect inline or by its emitter file with fields of its own after it.
TEST(ParticleReaders, ASceneFileNamesAnEmitterFileOnceWithItsOwnFieldsOver) {
  Pictures pictures;
  pictures.dir.Write("Resources/Particles/burst.pex",
                     Pex("<texture name='Spark.png'/><duration value='0.5'/>"
                         "<speed value='40'/>"));
  pictures.dir.Write("Resources/Particles/smoke.plist", Plist("<key>angle</key><real>90</real>"));
  pictures.dir.Write("Resources/Particles/broken.pex", "<particleEmitterConfig>");
  pictures.dir.Write("Resources/Particles/blank.pex", Pex("<texture name='missing'/>"));
  // Error rows leave the last four fields at zero, and the loop moves on before reading them. The
  // good rows show the order: the file is read first, then the record's own fields replace what it
  // set, so speed 40 becomes 3 while the file's picture stays.
  struct Case {
    const char* json;
    int errors;
    const char* told;
    float speed, angle;
    bool loop, textured;
  } cases[] = {
      {R"({"speed": 7})", 0, "", 7, -4.7123f, true, false},
      {R"({"file": "Particles/burst.pex", "isLooop": false})", 0, "", 40, -4.7123f, false, true},
      {R"({"file": "Particles/burst.pex", "speed": 3})", 0, "", 3, -4.7123f, true, true},
      {R"({"file": "Particles/smoke.plist"})", 0, "", 100, -1.5707963f, true, false},
      {R"({"file": "Particles/none.pex"})", 1, "missing emitter file 'Particles/none.pex'"},
      {R"({"file": "Particles/broken.pex"})", 1, "'Particles/broken.pex' does not read"},
      {R"({"file": "Particles/blank.pex"})", 1, "no picture 'Images/Particles/missing'"},
      {R"({"file": "Particles/burst.xml"})", 1, "neither .pex nor .plist"},
      {R"({"file": 3})", 1, "expected an emitter file path"},
      {R"({"file": "Particles/burst.pex", "sped": 3})", 1, "sped"},
      {R"("Particles/burst.pex")", 1, "expected a record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    // The names of file, object and component are there to build the message checked below;
    // resources is the folder the emitter files are looked up in.
    FieldContext ctx;
    ctx.file = "Scenes/Attic.json";
    ctx.objectPath = "LevelCanvas/Sparkle";
    ctx.component = "Particle2DUGUI";
    ctx.fieldPath = "configValues";
    ctx.resources = &pictures.resources;
    std::shared_ptr<Particle2DConfig> config;
    FieldCodec<std::shared_ptr<Particle2DConfig>>::Read(nlohmann::json::parse(c.json), config, ctx);
    // Read returns nothing, so the count is how a caller learns of failure. It has to be exactly
    // one, which also shows that a single fault is not reported twice.
    EXPECT_EQ(ctx.errors, c.errors);
    if (c.errors) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.told));
      // Checked apart from the reason, because someone mending a scene needs the place as much as
      // the cause.
      EXPECT_TRUE(log.Contains(LogLevel::Error,
                               "Scenes/Attic.json: object 'LevelCanvas/Sparkle': Particle2DUGUI"));
      continue;
    }
    ASSERT_TRUE(config);
    EXPECT_FLOAT_EQ(config->speed, c.speed);
    EXPECT_FLOAT_EQ(config->emitAngle, c.angle);
    EXPECT_EQ(config->isLooop, c.loop);
    EXPECT_EQ(bool(config->texture.get()), c.textured);
  }
}

}  // namespace
}  // namespace hr
