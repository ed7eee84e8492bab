/*
 * Simulates a set of particles and draws each as a textured quad. start and stop only set the
 * remaining emission time; advanceTime does the work, ageing the living particles, adding new ones
 * at the configured rate and announcing completion. New particles get start values and per-second
 * deltas from initParticle, and advanceParticle applies those deltas, so render just reads the
 * current state. Settings are read from config_ at each step, so changes to it take effect while
 * running.
 */
#include "platform/display/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Event.h"
#include "platform/render/RenderBatcher.h"

namespace fw {

namespace {

// Clamps first because variance and the colour deltas can push a channel outside 0 to 1. A channel
// of 0.5 gives 127.5, rounded to 128 (0x80). Alpha is left out; render passes it separately.
std::uint32_t toRgb(const ParticleConfig::Color& c) {
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, std::uint64_t seed)
    : config_(std::move(config)),
      texture_(std::move(texture)),
      random_(seed),
      capacity_(config_.maxParticles) {
    if (!texture_) {
        throw std::invalid_argument("ParticleSystem needs a texture");
    }
    if (config_.additive) {
        setBlendMode(BlendMode::Add);
    }
    capacity_ = std::max(0, capacity_);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::start() {
    start(config_.duration < 0.0 ? std::numeric_limits<double>::infinity() : config_.duration);
}

// Replaces the remaining time rather than adding to it. Negative and NaN durations give zero,
// which counts as not emitting.
void ParticleSystem::start(double duration) {
    emissionTime_ = std::isnan(duration) ? 0.0 : std::max(0.0, duration);
}

void ParticleSystem::stop(bool clearParticles) {
    emissionTime_ = 0.0;
    if (clearParticles) {
        clear();
    }
}

void ParticleSystem::clear() {
    particles_.clear();
}

// Shrinking below the current count drops the particles at the end of the vector at once. The
// floor at zero must come before the casts to an unsigned size.
void ParticleSystem::setCapacity(int capacity) {
    capacity_ = std::max(0, capacity);
    if (particles_.size() > static_cast<std::size_t>(capacity_)) {
        particles_.resize(static_cast<std::size_t>(capacity_));
    }
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) {
        throw std::invalid_argument("ParticleSystem needs a texture");
    }
    texture_ = std::move(texture);
}

// Maps a draw of 0 to 1 onto -1 to 1: value 10, variance 2 and a draw of 0.75 give 11. One draw is
// used even when the variance is zero, so setting a variance does not shift the random sequence.
double ParticleSystem::spread(double value, double variance) {
    return value + variance * (random_.nextDouble() * 2.0 - 1.0);
}

// The order of the spread calls decides which draw feeds which property, so reordering them
// changes what a given seed produces. Values for both emitter types are filled in, and
// advanceParticle picks the ones it needs. False means the lifespan came out non-positive; the
// divisions by lifespan below rely on that check.
bool ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = config_;
    double lifespan = spread(c.lifespan, c.lifespanVariance);
    p = Particle{};
    if (!(lifespan > 0.0)) {
        return false;
    }
    p.totalTime = lifespan;
    p.x = spread(c.emitterX, c.emitterXVariance);
    p.y = spread(c.emitterY, c.emitterYVariance);
    p.startX = c.emitterX;
    p.startY = c.emitterY;
    double angle = spread(c.emitAngle, c.emitAngleVariance);
    double speed = spread(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    double startRadius = spread(c.maxRadius, c.maxRadiusVariance);
    double endRadius = spread(c.minRadius, c.minRadiusVariance);
    p.emitRadius = startRadius;
    // Rate that carries the radius from its start to its end over one life: 100 to 0 in 2 seconds
    // is -50 per second.
    p.emitRadiusDelta = (endRadius - startRadius) / lifespan;
    p.emitRotation = spread(c.emitAngle, c.emitAngleVariance);
    p.emitRotationDelta = spread(c.rotatePerSecond, c.rotatePerSecondVariance);
    p.radialAcceleration = spread(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = spread(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    double startSize = std::max(0.1, spread(c.startSize, c.startSizeVariance));
    double endSize = std::max(0.1, spread(c.endSize, c.endSizeVariance));
    // Sizes are turned into scales relative to the texture width, so size 20 on a 40-wide texture
    // is scale 0.5. A zero width is replaced to avoid dividing by zero.
    double textureWidth = texture_->width() > 0.0 ? texture_->width() : 1.0;
    p.scale = startSize / textureWidth;
    p.scaleDelta = (endSize - startSize) / lifespan / textureWidth;
    auto color = [&](const ParticleConfig::Color& v, const ParticleConfig::Color& var) {
        // Braced initialisation evaluates left to right, which keeps the four draws in a fixed
        // order.
        return ParticleConfig::Color{spread(v.r, var.r), spread(v.g, var.g), spread(v.b, var.b),
                                     spread(v.a, var.a)};
    };
    ParticleConfig::Color start = color(c.startColor, c.startColorVariance);
    ParticleConfig::Color end = color(c.endColor, c.endColorVariance);
    p.color = start;
    p.colorDelta = {(end.r - start.r) / lifespan, (end.g - start.g) / lifespan, (end.b - start.b) / lifespan,
                    (end.a - start.a) / lifespan};
    double startRotation = spread(c.startRotation, c.startRotationVariance);
    double endRotation = spread(c.endRotation, c.endRotationVariance);
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / lifespan;
    return true;
}

void ParticleSystem::advanceParticle(Particle& p, double seconds) const {
    double rest = p.totalTime - p.currentTime;
    // Cut to the remaining life so that a long frame does not overshoot the end values.
    double dt = std::min(seconds, rest);
    p.currentTime += dt;
    if (config_.emitterType == ParticleConfig::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Position is rebuilt from the emitter's current place, so living radial particles follow
        // when it moves.
        p.x = config_.emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = config_.emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX;
        double dy = p.y - p.startY;
        // The floor avoids dividing by zero while the particle still sits on its start point.
        double distance = std::max(0.01, std::sqrt(dx * dx + dy * dy));
        double radialX = dx / distance;
        double radialY = dy / distance;
        // The radial direction turned by 90 degrees: an offset of (3, 4) gives radial (0.6, 0.8)
        // and tangential (-0.8, 0.6). It must be taken before the radial pair is scaled below.
        double tangentialX = -radialY * p.tangentialAcceleration;
        double tangentialY = radialX * p.tangentialAcceleration;
        radialX *= p.radialAcceleration;
        radialY *= p.radialAcceleration;
        p.velocityX += dt * (config_.gravityX + radialX + tangentialX);
        p.velocityY += dt * (config_.gravityY + radialY + tangentialY);
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.scale += p.scaleDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(seconds > 0.0)) {
        return;
    }
    bool hadParticles = !particles_.empty();
    // Age the living particles, dropping the dead (order is not kept).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        if (p.currentTime < p.totalTime) {
            advanceParticle(p, seconds);
            ++i;
        } else {
            // The last particle moves into this slot and i stays put, so that particle is aged on
            // the next pass.
            if (i != particles_.size() - 1) {
                std::swap(p, particles_.back());
            }
            particles_.pop_back();
        }
    }
    bool wasEmitting = emissionTime_ > 0.0;
    if (wasEmitting) {
        // With maxParticles 100 and lifespan 2 this is 50 a second, one every 0.02 seconds.
        // capacity_ limits the living count but not this rate.
        double rate = config_.lifespan > 0.0 ? config_.maxParticles / config_.lifespan : 0.0;
        if (rate > 0.0) {
            double between = 1.0 / rate;
            // Holds the time still to be filled with births, carried between frames as zero or
            // less. With 0.02 between births, a first frame of 0.05 emits at 0.05, 0.03 and 0.01
            // and leaves -0.01.
            frameTime_ += seconds;
            while (frameTime_ > 0.0) {
                if (particles_.size() >= static_cast<std::size_t>(capacity_)) {
                    // Full: the rest of this frame's emissions are lost at once (no particle dies
                    // meanwhile), however high the rate.
                    frameTime_ -= std::ceil(frameTime_ / between) * between;
                    break;
                }
                Particle p;
                if (initParticle(p)) {
                    // Pre-ages the newborn by the time since its moment of birth, so one frame's
                    // births do not clump together.
                    advanceParticle(p, frameTime_);
                    particles_.push_back(p);
                }
                // Runs even when initParticle refused the particle; otherwise the loop would not
                // end.
                frameTime_ -= between;
            }
        }
        if (!std::isinf(emissionTime_)) {
            // Frame steps that add up to the duration end it, whatever their rounding.
            emissionTime_ = emissionTime_ > seconds + 1e-9 ? emissionTime_ - seconds : 0.0;
        }
    } else {
        frameTime_ = 0.0;
    }
    // The last condition keeps an idle system from announcing completion again on every frame.
    if (particles_.empty() && emissionTime_ <= 0.0 && (hadParticles || wasEmitting)) {
        // Keeps the system alive if a listener drops the last other reference during dispatch. It
        // is null when no shared_ptr owns the system.
        auto self = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
    }
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, 0.0, 0.0), targetSpace);
}

DisplayObject* ParticleSystem::hitTest(const Point&, bool) {
    return nullptr;
}

void ParticleSystem::render(RenderBatcher& batcher, const Matrix& matrix, double alpha,
                            BlendMode blend) const {
    const Texture& t = *texture_;
    static const Point kCorners[4] = {Point(0.0, 0.0), Point(1.0, 0.0), Point(0.0, 1.0), Point(1.0, 1.0)};
    const double halfW = t.width() / 2.0;
    const double halfH = t.height() / 2.0;
    for (const Particle& p : particles_) {
        double a = std::clamp(p.color.a, 0.0, 1.0) * alpha;
        if (a <= 0.0 || p.scale <= 0.0) {
            continue;
        }
        // Rotation and scale are folded into one pair. The corners are placed around the texture's
        // centre, so the particle turns about its own position.
        double c = std::cos(p.rotation) * p.scale;
        double s = std::sin(p.rotation) * p.scale;
        auto place = [&](double lx, double ly) {
            return Point(p.x + lx * c - ly * s, p.y + lx * s + ly * c);
        };
        RenderBatcher::Quad q;
        q.pos[0] = place(-halfW, -halfH);
        q.pos[1] = place(halfW, -halfH);
        q.pos[2] = place(-halfW, halfH);
        q.pos[3] = place(halfW, halfH);
        std::uint32_t rgb = toRgb(p.color);
        for (int i = 0; i < 4; ++i) {
            q.uv[i] = t.toRootUV(kCorners[i]);
            q.color[i] = rgb;
        }
        batcher.addQuad(q, matrix, a, t.data(), blend, true);
    }
}

}  // namespace fw
