/*
 * Runs particle systems with fixed seeds and fixed time steps, so that random emission can be
 * checked by exact comparison. One shared configuration feeds most tests, which start a system,
 * advance it and look at its particles. The others check the limits on the number of particles,
 * the drawing of a particle and the reading of a configuration from XML.
 */
#include "platform/display/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/render/RenderBatcher.h"

namespace fw {
namespace {

ParticleConfig sparkle() {
    ParticleConfig c;
    c.maxParticles = 30;
    // Lives range from 0.3 to 0.7 s, and the rate is maxParticles / lifespan = 30 / 0.5 = 60 a
    // second. The step counts in the tests rest on these numbers.
    c.lifespan = 0.5;
    c.lifespanVariance = 0.2;
    c.speed = 120;
    c.speedVariance = 40;
    c.emitAngle = -1.5;
    c.emitAngleVariance = 0.8;
    c.gravityY = 300;
    c.radialAcceleration = 10;
    c.tangentialAcceleration = 20;
    c.startSize = 16;
    c.startSizeVariance = 4;
    c.endSize = 4;
    c.startColorVariance = {0.2, 0.2, 0.2, 0};
    c.endColor = {1, 1, 1, 0};
    c.emitterXVariance = 5;
    return c;
}

std::vector<double> run(std::uint64_t seed) {
    auto texture = Texture::fromColor(8, 8, 0xFFFFFFFF);
    auto system = std::make_shared<ParticleSystem>(sparkle(), texture, seed);
    system->start(0.2);
    // Twenty steps are a third of a second: emission ended at 0.2 s, but longer-lived particles
    // are still there to compare.
    for (int i = 0; i < 20; ++i) {
        system->advanceTime(1.0 / 60.0);
    }
    std::vector<double> state;
    for (const auto& p : system->particles()) {
        state.insert(state.end(), {p.x, p.y, p.scale, p.color.a});
    }
    return state;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto a = run(7);
    auto b = run(7);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);  // bit for bit
    // A different seed must matter, or the equality above would also hold for a system that
    // ignored it.
    EXPECT_NE(a, run(8));
}

TEST(ParticleSystemTest, EmitsForItsDurationWithinItsCapacityThenCompletes) {
    auto system = std::make_shared<ParticleSystem>(sparkle(), Texture::fromColor(8, 8, 0xFFFFFFFF), 3);
    // This limit is lower than maxParticles. At 60 a second about 12 particles are due in 0.2 s
    // and none dies before 0.3 s, so the limit of 10 is reached.
    system->setCapacity(10);
    Juggler juggler;
    juggler.add(system);
    int completes = 0;
    system->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    system->start(0.2);
    int most = 0;
    for (int i = 0; i < 12; ++i) {  // the first 0.2 s
        juggler.advanceTime(1.0 / 60.0);
        most = std::max(most, system->numParticles());
    }
    EXPECT_EQ(most, 10);
    EXPECT_FALSE(system->isEmitting());
    // The end of emission is not completion; the event waits until the last particle has died.
    EXPECT_EQ(completes, 0);
    for (int i = 0; i < 60; ++i) {  // every particle dies within 0.7 s
        juggler.advanceTime(1.0 / 60.0);
    }
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_EQ(completes, 1);

    system->start();
    juggler.advanceTime(0.1);
    EXPECT_GT(system->numParticles(), 0);

    // An absurd rate (a billion a second) fills the capacity and drops the rest in the same frame.
    ParticleConfig flood = sparkle();
    // 100000 / 0.0001 gives the billion a second. One frame would owe over sixteen million
    // particles, so the work has to be bounded by the capacity and not by the rate.
    flood.maxParticles = 100000;
    flood.lifespan = 0.0001;
    auto flooded = std::make_shared<ParticleSystem>(flood, Texture::fromColor(8, 8, 0xFFFFFFFF), 3);
    flooded->setCapacity(5);
    flooded->start();
    flooded->advanceTime(1.0 / 60.0);
    EXPECT_EQ(flooded->numParticles(), 5);
    // Passing true also clears the particles still alive.
    system->stop(true);
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_EQ(system->hitTest(Point(0, 0)), nullptr);
}

TEST(ParticleSystemTest, GravityPullsAndParticlesRenderInOneBatch) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.lifespan = 1.0;
    c.speed = 0;
    c.gravityY = 100;
    c.startSize = c.endSize = 8;
    auto system = std::make_shared<ParticleSystem>(c, Texture::fromColor(8, 8, 0xFFFFFFFF));
    system->start();
    system->advanceTime(0.5);
    ASSERT_EQ(system->numParticles(), 1);
    const auto& p = system->particles().front();
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    // Free fall for half a second at 100 gives 0.5 * 100 * 0.25 = 12.5, while one coarse step that
    // updates speed first gives 50 * 0.5 = 25. The limits leave room for either way of
    // integrating.
    EXPECT_GT(p.y, 10.0);  // fell under gravity (y grows downwards)
    EXPECT_LT(p.y, 30.0);

    RenderBatcher batcher;
    const DrawList& list = batcher.renderObject(*system, Matrix(), 64, 64, 0);
    EXPECT_EQ(list.batches.size(), 1u);
    // One particle is drawn as one quad with four corners.
    EXPECT_EQ(list.vertices.size(), 4u);
}

TEST(ParticleSystemTest, ReadsTheDesignerXml) {
    const char* xml = R"(<particleEmitterConfig>
  <texture name="star.png"/>
  <sourcePositionVariance x="4" y="2"/>
  <speed value="100"/>
  <angle value="270"/>
  <gravity x="0" y="-50"/>
  <maxParticles value="30"/>
  <particleLifeSpan value="0.8"/>
  <startColor red="1" green="0.5" blue="0" alpha="1"/>
  <FinishParticleSizeVariance value="3"/>
  <duration value="0.2"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";
    ParticleConfig c = ParticleConfig::fromXml(xml, "stardust.pex");
    EXPECT_EQ(c.maxParticles, 30);
    // The file has degrees, the configuration radians: 270 degrees is 1.5 pi.
    EXPECT_DOUBLE_EQ(c.emitAngle, 1.5 * M_PI);
    EXPECT_DOUBLE_EQ(c.gravityY, -50);
    EXPECT_DOUBLE_EQ(c.emitterXVariance, 4);
    EXPECT_DOUBLE_EQ(c.startColor.g, 0.5);
    EXPECT_DOUBLE_EQ(c.endSizeVariance, 3);
    EXPECT_DOUBLE_EQ(c.duration, 0.2);
    // The XML has no field for this; it is derived from the pair of blend values.
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(c.textureName, "star.png");
    try {
        ParticleConfig::fromXml("<particleEmitterConfig>\n<speed value=\"fast\"/>\n</particleEmitterConfig>",
                                "bad.pex");
        ADD_FAILURE() << "accepted a word for a number";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.line(), 2);
    }
}

}  // namespace
}  // namespace fw
