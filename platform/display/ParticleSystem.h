#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/AnimationKey.h"
#include "platform/core/IAnimatable.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/ParticleConfig.h"
#include "platform/display/Texture.h"

namespace fw {

// A particle emitter drawn as textured quads (one batch). It advances when added to a Juggler, takes
// its randomness from its own Random seeded at construction (the same seed gives the same particles),
// and emits maxParticles / lifespan particles a second while emitting, at most `capacity` alive at once.
// Particles live in the system's own space; the emitter position moves where new ones appear.
// "complete" (Event::COMPLETE) is dispatched when emission has ended and the last particle has died.
class ParticleSystem : public DisplayObject, public IAnimatable {
public:
    struct Particle {
        double x = 0.0;
        double y = 0.0;
        double scale = 1.0;
        double rotation = 0.0;
        ParticleConfig::Color color;
        double currentTime = 0.0;
        double totalTime = 0.0;
        // Motion.
        double startX = 0.0;
        double startY = 0.0;
        double velocityX = 0.0;
        double velocityY = 0.0;
        double radialAcceleration = 0.0;
        double tangentialAcceleration = 0.0;
        double emitRadius = 0.0;
        double emitRadiusDelta = 0.0;
        double emitRotation = 0.0;
        double emitRotationDelta = 0.0;
        double rotationDelta = 0.0;
        double scaleDelta = 0.0;
        ParticleConfig::Color colorDelta{0.0, 0.0, 0.0, 0.0};
    };

    // Throws std::invalid_argument for a null texture.
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, std::uint64_t seed = 1);
    ~ParticleSystem() override;

    // Emits for `duration` seconds (infinity: until stop). Without an argument: the configuration's
    // duration (negative there: until stop).
    void start();
    void start(double duration);
    // Stops emitting; the living particles play out unless cleared.
    void stop(bool clearParticles = false);
    void clear();
    bool isEmitting() const { return emissionTime_ > 0.0; }

    const ParticleConfig& config() const { return config_; }
    ParticleConfig& config() { return config_; }
    double emitterX() const { return config_.emitterX; }
    double emitterY() const { return config_.emitterY; }
    void setEmitterX(double x) { config_.emitterX = x; }
    void setEmitterY(double y) { config_.emitterY = y; }
    // The most particles alive at once (starts at the configuration's maxParticles).
    int capacity() const { return capacity_; }
    void setCapacity(int capacity);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture);
    void setSeed(std::uint64_t seed) { random_.seed(seed); }

    int numParticles() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void advanceTime(double seconds) override;
    const void* animationTarget() const override {
        return animationKey(static_cast<const DisplayObject*>(this));
    }

    // A point at the system's origin: particles have no bounds of their own and take no touches.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;

private:
    double spread(double value, double variance);
    bool initParticle(Particle& p);
    void advanceParticle(Particle& p, double seconds) const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    Random random_;
    std::vector<Particle> particles_;
    int capacity_;
    double emissionTime_ = 0.0;
    double frameTime_ = 0.0;
};

}  // namespace fw
