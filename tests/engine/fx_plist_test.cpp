// Reading particle descriptions: the property-list reader and each family of
// keys, loaded from files through ParticleSystem::create.
#include <cctype>
#include <cmath>
#include <functional>

#include "FxSupport.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PropertyList.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using fxtest::FxFixture;

namespace {

// Covers how a key is paired with the value after it, how text is turned into numbers and what a
// getter returns when the key is absent or of another kind. The nested dict repeats the key r so
// that a reader which flattened it would give 99 where 2.5 is expected.
TEST(PropertyListReader, NumbersStringsAndBooleans) {
    auto p = PropertyList::parse(
        "<plist><dict>"
        "<key>r</key><real>2.5</real>"
        "<key>i</key><integer>-7</integer>"
        "<key>s</key><string>dot.png</string>"
        "<key>n</key><string> 12 </string>"
        "<key>t</key><true/><key>f</key><false/>"
        "<key>nested</key><dict><key>r</key><real>99</real></dict>"
        "<key>after</key><real>4</real>"
        "</dict></plist>");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->getFloat("r", 0), 2.5f);
    EXPECT_EQ(p->getInt("i", 0), -7);
    EXPECT_EQ(p->getString("s"), "dot.png");
    // number tells whether a value can be read as a number, so text such as a file name gives
    // none.
    EXPECT_FALSE(p->number("s"));
    // A string that holds a number counts as a number, blanks around it included.
    EXPECT_FLOAT_EQ(p->getFloat("n", 0), 12);
    // The fallback of 5 is neither 0 nor 1, so a boolean that failed to read cannot pass for true
    // or false.
    EXPECT_EQ(p->getInt("t", 5), 1);
    EXPECT_EQ(p->getInt("f", 5), 0);
    EXPECT_FALSE(p->has("nested")) << "nested containers are not flattened into the top level";
    EXPECT_FLOAT_EQ(p->getFloat("after", 0), 4) << "a nested dict must not derail the keys after it";
    EXPECT_FLOAT_EQ(p->getFloat("absent", 3.5f), 3.5f);
    EXPECT_EQ(p->getString("r", "x"), "x") << "a real is not a string";
}

// Two levels of failure are kept apart. A broken structure, meaning no plist root, a root value
// that is not a dict or tags left open, rejects the whole text. One unreadable value loses only
// its own key.
TEST(PropertyListReader, RejectsWhatIsNotAPropertyList) {
    // In order: nothing, plain text, tags left open, an array where the dict belongs, and a dict
    // with no plist around it.
    for (const char* text : {"", "not xml at all", "<plist><dict><key>a</key>", "<plist><array/></plist>",
                             "<dict><key>a</key><real>1</real></dict>"}) {
        EXPECT_FALSE(PropertyList::parse(text)) << text;
    }
    auto p = PropertyList::parse("<plist><dict><key>a</key><real>oops</real></dict></plist>");
    // The result must still be usable, so that getters fall back to their defaults for the dropped
    // key.
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->has("a")) << "a real that is not a number is dropped";
}

// One row of the table: the keys to put in a file and a check on the description that comes out. A
// new key needs only a new row.
struct KeyCase {
    // Shown in failure messages and also turned into the test name, so it must stay unique once
    // its spaces have become underscores.
    const char* family;
    // Only the inside of the dict; the test adds the surrounding tags with plist().
    const char* body;
    // Called with the loaded description. The rows use EXPECT checks, so one wrong field does not
    // hide the others.
    std::function<void(const ParticleDescription&)> check;
};

using Mode = ParticleDescription::Mode;

// Rows that set several related keys give each a different value, so keys crossed over in the
// reader show up. Keys a row leaves out take their defaults, and the rows for bad numbers compare
// against those same defaults.
const KeyCase kKeyCases[] = {
    {"emitter type gravity", "<key>emitterType</key><real>0</real>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.mode, Mode::Gravity); }},
    {"emitter type radial", "<key>emitterType</key><integer>1</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.mode, Mode::Radius); }},
    {"pool and duration", "<key>maxParticles</key><real>42</real><key>duration</key><real>0.3</real>",
     [](const ParticleDescription& d) {
         // The file gives the pool as a real, yet the field is whole; both number tags must be
         // accepted for it.
         EXPECT_EQ(d.maxParticles, 42);
         EXPECT_FLOAT_EQ(d.duration, 0.3f);
     }},
    {"duration for ever", "<key>duration</key><real>-1</real>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.duration, -1); }},
    {"lifespan", "<key>particleLifespan</key><real>1.5</real><key>particleLifespanVariance</key><real>0.25</real>",
     [](const ParticleDescription& d) {
         // The variance is a key of its own, half-width style: 1.5 with 0.25 allows lives from
         // 1.25 to 1.75 s.
         EXPECT_FLOAT_EQ(d.life, 1.5f);
         EXPECT_FLOAT_EQ(d.lifeVar, 0.25f);
     }},
    {"angle and speed",
     "<key>angle</key><real>30</real><key>angleVariance</key><real>10</real>"
     "<key>speed</key><real>120</real><key>speedVariance</key><real>20</real>",
     [](const ParticleDescription& d) {
         // Angles are kept in degrees as written; a conversion to radians at load time would fail
         // here.
         EXPECT_FLOAT_EQ(d.angle, 30);
         EXPECT_FLOAT_EQ(d.angleVar, 10);
         EXPECT_FLOAT_EQ(d.speed, 120);
         EXPECT_FLOAT_EQ(d.speedVar, 20);
     }},
    {"gravity", "<key>gravityx</key><real>-5</real><key>gravityy</key><real>-300</real>",
     [](const ParticleDescription& d) {
         // Both components are negative, so a reader that lost the sign would be caught.
         EXPECT_FLOAT_EQ(d.gravityX, -5);
         EXPECT_FLOAT_EQ(d.gravityY, -300);
     }},
    {"radial and tangential acceleration",
     "<key>radialAcceleration</key><real>15</real><key>radialAccelVariance</key><real>3</real>"
     "<key>tangentialAcceleration</key><real>-40</real><key>tangentialAccelVariance</key><real>4</real>",
     [](const ParticleDescription& d) {
         // The key names are not regular: the base value is spelled radialAcceleration but its
         // variance radialAccelVariance, and the tangential pair follows the same pattern. A name
         // built by adding Variance to the base key would find nothing.
         EXPECT_FLOAT_EQ(d.radialAccel, 15);
         EXPECT_FLOAT_EQ(d.radialAccelVar, 3);
         EXPECT_FLOAT_EQ(d.tangentialAccel, -40);
         EXPECT_FLOAT_EQ(d.tangentialAccelVar, 4);
     }},
    {"source position variance",
     "<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>9</real>",
     [](const ParticleDescription& d) {
         // These spread the birthplace around the emitter by up to this much either way on each
         // axis.
         EXPECT_FLOAT_EQ(d.posVarX, 7);
         EXPECT_FLOAT_EQ(d.posVarY, 9);
     }},
    {"sizes",
     "<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>8</real>"
     "<key>finishParticleSize</key><real>4</real><key>finishParticleSizeVariance</key><real>2</real>",
     [](const ParticleDescription& d) {
         // The file says finish where the description says end; the same holds for the colours
         // further down.
         EXPECT_FLOAT_EQ(d.startSize, 32);
         EXPECT_FLOAT_EQ(d.startSizeVar, 8);
         EXPECT_FLOAT_EQ(d.endSize, 4);
         EXPECT_FLOAT_EQ(d.endSizeVar, 2);
     }},
    {"finish size same as start", "<key>finishParticleSize</key><real>-1</real>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.endSize, -1); }},
    {"start colour",
     "<key>startColorRed</key><real>0.1</real><key>startColorGreen</key><real>0.2</real>"
     "<key>startColorBlue</key><real>0.3</real><key>startColorAlpha</key><real>0.4</real>"
     "<key>startColorVarianceRed</key><real>0.05</real><key>startColorVarianceGreen</key><real>0.06</real>"
     "<key>startColorVarianceBlue</key><real>0.07</real><key>startColorVarianceAlpha</key><real>0.08</real>",
     [](const ParticleDescription& d) {
         // Channels are fractions from 0 to 1 here, and are turned into bytes only when drawn.
         EXPECT_FLOAT_EQ(d.startColor.r, 0.1f);
         EXPECT_FLOAT_EQ(d.startColor.g, 0.2f);
         EXPECT_FLOAT_EQ(d.startColor.b, 0.3f);
         EXPECT_FLOAT_EQ(d.startColor.a, 0.4f);
         EXPECT_FLOAT_EQ(d.startColorVar.r, 0.05f);
         EXPECT_FLOAT_EQ(d.startColorVar.g, 0.06f);
         EXPECT_FLOAT_EQ(d.startColorVar.b, 0.07f);
         EXPECT_FLOAT_EQ(d.startColorVar.a, 0.08f);
     }},
    {"finish colour",
     "<key>finishColorRed</key><real>0.9</real><key>finishColorGreen</key><real>0.8</real>"
     "<key>finishColorBlue</key><real>0.7</real><key>finishColorAlpha</key><real>0</real>"
     "<key>finishColorVarianceRed</key><real>0.01</real><key>finishColorVarianceGreen</key><real>0.02</real>"
     "<key>finishColorVarianceBlue</key><real>0.03</real><key>finishColorVarianceAlpha</key><real>0.04</real>",
     [](const ParticleDescription& d) {
         EXPECT_FLOAT_EQ(d.endColor.r, 0.9f);
         EXPECT_FLOAT_EQ(d.endColor.g, 0.8f);
         EXPECT_FLOAT_EQ(d.endColor.b, 0.7f);
         // A finish alpha of 0 is a real value that makes a particle fade out, and must not be
         // taken for a missing key.
         EXPECT_FLOAT_EQ(d.endColor.a, 0);
         EXPECT_FLOAT_EQ(d.endColorVar.r, 0.01f);
         EXPECT_FLOAT_EQ(d.endColorVar.g, 0.02f);
         EXPECT_FLOAT_EQ(d.endColorVar.b, 0.03f);
         EXPECT_FLOAT_EQ(d.endColorVar.a, 0.04f);
     }},
    {"spin",
     "<key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>5</real>"
     "<key>rotationEnd</key><real>370</real><key>rotationEndVariance</key><real>6</real>",
     [](const ParticleDescription& d) {
         EXPECT_FLOAT_EQ(d.startSpin, 10);
         EXPECT_FLOAT_EQ(d.startSpinVar, 5);
         // Not reduced to 10: going from 10 to 370 is a full turn over the particle's life, and
         // wrapping the angle would leave it standing still.
         EXPECT_FLOAT_EQ(d.endSpin, 370);
         EXPECT_FLOAT_EQ(d.endSpinVar, 6);
     }},
    {"radius mode",
     "<key>maxRadius</key><real>150</real><key>maxRadiusVariance</key><real>12</real>"
     "<key>minRadius</key><real>20</real>"
     "<key>rotatePerSecond</key><real>180</real><key>rotatePerSecondVariance</key><real>30</real>",
     [](const ParticleDescription& d) {
         // maxRadius is where a particle starts and minRadius where it ends, so the usual motion
         // in radius mode is inward. Mapping them the other way round would turn the effect inside
         // out.
         EXPECT_FLOAT_EQ(d.startRadius, 150);
         EXPECT_FLOAT_EQ(d.startRadiusVar, 12);
         EXPECT_FLOAT_EQ(d.endRadius, 20);
         EXPECT_FLOAT_EQ(d.rotatePerSecond, 180);
         EXPECT_FLOAT_EQ(d.rotatePerSecondVar, 30);
     }},
    {"emission rate given", "<key>emissionRate</key><real>25</real><key>maxParticles</key><real>100</real>",
     [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.emissionRate, 25); }},
    {"emission rate from pool and life",
     "<key>maxParticles</key><real>60</real><key>particleLifespan</key><real>2</real>",
     [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.emissionRate, 30); }},
    {"blend alpha", "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>771</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.blend, BlendMode::Alpha); }},
    {"blend straight alpha",
     "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.blend, BlendMode::Alpha); }},
    {"blend additive", "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.blend, BlendMode::Additive); }},
    {"blend one one", "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>1</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.blend, BlendMode::Additive); }},
    // Numbers out of any sane range read as the key's default instead of
    // allocating without end or casting past an int.
    {"pool of two billion", "<key>maxParticles</key><real>2000000000</real>",
     [](const ParticleDescription& d) {
         // Compared with a fresh description, not a written number, so the check still holds if
         // the default changes. The value must be dropped, not cut down to the limit.
         EXPECT_EQ(d.maxParticles, ParticleDescription().maxParticles);
     }},
    {"pool at the limit", "<key>maxParticles</key><integer>10000</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.maxParticles, ParticleDescription::kMaxParticles); }},
    {"negative pool", "<key>maxParticles</key><integer>-5</integer>",
     [](const ParticleDescription& d) { EXPECT_EQ(d.maxParticles, ParticleDescription().maxParticles); }},
    {"integers past an int", "<key>emitterType</key><real>1e12</real><key>blendFuncDestination</key><real>inf</real>",
     [](const ParticleDescription& d) {
         // 1e12 does not fit an int, and casting such a double to int is undefined in C++. The
         // range has to be checked before the cast, after which the mode falls back to gravity.
         EXPECT_EQ(d.mode, Mode::Gravity);
         // Infinity is refused in the same way, which leaves the default blend.
         EXPECT_EQ(d.blend, BlendMode::Alpha);
     }},
    {"not a number", "<key>emitterType</key><string>nan</string><key>speed</key><real>nan</real>",
     [](const ParticleDescription& d) {
         // NaN compares false with everything, so a range check written as "reject if below or
         // above" would let it through. It is tried both as a string and as a real.
         EXPECT_EQ(d.mode, Mode::Gravity);
         EXPECT_FLOAT_EQ(d.speed, ParticleDescription().speed);
     }},
    {"floats past a float", "<key>speed</key><real>1e300</real><key>emissionRate</key><real>-1e300</real>"
     "<key>particleLifespan</key><real>inf</real>",
     [](const ParticleDescription& d) {
         // 1e300 is a valid double but too large for a float, so the limit must be applied before
         // narrowing.
         EXPECT_FLOAT_EQ(d.speed, ParticleDescription().speed);
         EXPECT_FLOAT_EQ(d.life, ParticleDescription().life);
         // Only finiteness is required here, since the rate may be worked out from the pool and
         // the life when the given one is refused.
         EXPECT_TRUE(std::isfinite(d.emissionRate));
     }},
    {"flip flag ignored", "<key>yCoordFlipped</key><integer>-1</integer><key>angle</key><real>45</real>",
     [](const ParticleDescription& d) { EXPECT_FLOAT_EQ(d.angle, 45); }},
};

// Prints the family name alone; the check is a function object and has nothing readable to show.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.family; }

class DescriptionKeys : public FxFixture, public ::testing::WithParamInterface<KeyCase> {};

// Runs the whole path from a file on disk through ParticleSystem::create to the stored
// description, not just the reader.
TEST_P(DescriptionKeys, FileReadsIntoDescription) {
    const KeyCase& c = GetParam();
    writeFile("case.plist", plist(c.body));
    ParticleSystem* ps = ParticleSystem::create("case.plist");
    // Stops here on null, because the check needs a live system to read from.
    ASSERT_NE(ps, nullptr) << c.family;
    c.check(ps->getDescription());
    // Also holds for the rows with unusable numbers: falling back to a default is not counted as a
    // load failure.
    EXPECT_EQ(failures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Families, DescriptionKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& i) {
                             // Anything other than a letter or digit becomes an underscore, as
                             // GoogleTest requires: "blend one one" turns into "blend_one_one".
                             // The cast in the test matters because isalnum is undefined for
                             // negative char values.
                             std::string n = i.param.family;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

using ParticleFiles = FxFixture;

// The way a system is made decides the default position type. Particles of a loaded one stay
// behind when the emitter moves, while those of one built in code travel with it until
// setPositionType says otherwise.
TEST_F(ParticleFiles, LoadedSystemsAreFreeAndCodeMadeOnesRelative) {
    writeFile("a.plist", plist("<key>maxParticles</key><real>5</real>"));
    ParticleSystem* loaded = ParticleSystem::create("a.plist");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(loaded->getTotalParticles(), 5);
    // The reported name differs from the C++ class name, so code that compares names has to use
    // this string.
    EXPECT_STREQ(loaded->getClassName(), "ParticleSystemQuad");
    // The name is kept as it was passed to create, not as a resolved path.
    EXPECT_EQ(loaded->getDescriptionFile(), "a.plist");
    ParticleSystem* made = ParticleSystem::createWithDescription(ParticleDescription{});
    EXPECT_EQ(made->getPositionType(), ParticleSystem::PositionType::Relative);
}

// Without the key, auto-remove follows the duration: on for a limited one, off for -1. The
// autoRemoveOnFinish key wins over that in both directions, and may be a boolean tag or an
// integer.
TEST_F(ParticleFiles, OneShotFilesTidyThemselvesAwayUnlessTheySayNot) {
    struct Case {
        const char* body;
        bool autoRemove;
    };
    const Case cases[] = {
        {"<key>duration</key><real>0.5</real>", true},
        {"<key>duration</key><real>-1</real>", false},
        {"<key>duration</key><real>0.5</real><key>autoRemoveOnFinish</key><false/>", false},
        {"<key>duration</key><real>-1</real><key>autoRemoveOnFinish</key><integer>1</integer>", true},
    };
    for (const Case& c : cases) {
        // The same file name is rewritten for each case, so the test also relies on create reading
        // the description afresh every time.
        writeFile("one.plist", plist(c.body));
        ParticleSystem* ps = ParticleSystem::create("one.plist");
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->isAutoRemoveOnFinish(), c.autoRemove) << c.body;
        // A description built in code gets no such treatment; the flag stays off until it is set.
        EXPECT_FALSE(ParticleSystem::createWithDescription(ParticleDescription{})->isAutoRemoveOnFinish());
    }
}

// A texture name is tried against the asset root first and then beside the description. Both
// descriptions sit in fx/deep, so tex/dot.png can only be found from the root and own.png only
// from the folder.
TEST_F(ParticleFiles, TextureFromAssetRootThenFromTheDescriptionsFolder) {
    writePicture("tex/dot.png");
    writePicture("fx/deep/own.png");
    writeFile("fx/deep/root.plist", plist("<key>textureFileName</key><string>tex/dot.png</string>"));
    writeFile("fx/deep/beside.plist", plist("<key>textureFileName</key><string>own.png</string>"));
    ParticleSystem* a = ParticleSystem::create("fx/deep/root.plist");
    ParticleSystem* b = ParticleSystem::create("fx/deep/beside.plist");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->getTexture(), nullptr);
    ASSERT_NE(b->getTexture(), nullptr);
    // Only the tail of the path is matched, because what comes before it depends on where the test
    // files are kept.
    EXPECT_NE(a->getTexture()->getPath().find("tex/dot.png"), std::string::npos);
    EXPECT_NE(b->getTexture()->getPath().find("fx/deep/own.png"), std::string::npos);
    // The first lookup of own.png finds nothing at the root; that miss must not be logged when the
    // second place succeeds.
    EXPECT_EQ(failures(), 0u);
}

// The failure count runs on through the test, so each expected number includes the failures before
// it: 1, 2, 3, and still 3 after the repeat.
TEST_F(ParticleFiles, MissingOrBrokenFilesFailOnceEach) {
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_EQ(failures(), 1u) << "a missing description is one failure";
    // The file exists but its tags are never closed, so it fails in parsing and not in lookup.
    writeFile("broken.plist", "<plist><dict><key>angle</key>");
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    EXPECT_EQ(failures(), 2u);
    writeFile("notex.plist", plist("<key>textureFileName</key><string>gone.png</string>"));
    // A missing texture fails the whole load; no system without its picture is returned.
    EXPECT_EQ(ParticleSystem::create("notex.plist"), nullptr);
    EXPECT_EQ(failures(), 3u) << "a missing texture is one failure, not one per place looked";
    // The call must still return null the second time; only the logging is skipped for a name
    // already reported.
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_EQ(failures(), 3u) << "asking again for the same missing file is not a new failure";
}

}  // namespace
