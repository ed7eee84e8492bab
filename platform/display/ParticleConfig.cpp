/*
 * Reads particle-designer XML into a ParticleConfig that starts out with its default values. The
 * document is parsed and its root element checked first, then small local helpers look up one
 * child element at a time and overwrite a field only when the attribute they want is there. Parse
 * errors, a wrong root and non-numeric text end in an AssetError carrying the file name and a line
 * number. Angles become radians on the way in, and a few settings are converted from numbers into
 * an enum, an integer or a flag.
 */
#include "platform/display/ParticleConfig.h"

#include <pugixml.hpp>

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/assets/AssetError.h"
#include "platform/assets/XmlText.h"

namespace fw {

namespace {

double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

ParticleConfig ParticleConfig::fromXml(std::string_view xml, const std::string& fileName) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        throw AssetError(fileName, XmlText::lineOfOffset(xml, result.offset),
                         std::string("not well-formed XML: ") + result.description());
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "particleEmitterConfig") {
        throw AssetError(
            fileName, 1,
            "the root element is <" + std::string(root.name()) + ">, not <particleEmitterConfig>");
    }
    ParticleConfig c;
    // Element names differ in case between designer versions ("FinishParticleSizeVariance").
    auto find = [&](const char* name) -> pugi::xml_node {
        // The first child whose name matches wins, so later duplicates are ignored. With no match
        // the returned node is empty, which tests false in the callers.
        for (const auto& child : root.children()) {
            if (strcasecmp(child.name(), name) == 0) {
                return child;
            }
        }
        return {};
    };
    // Separates a missing attribute from a bad one: absence gives nullopt and leaves the caller's
    // field alone, while text that does not parse throws with the element's line.
    auto number = [&](const pugi::xml_node& node, const char* attribute) -> std::optional<double> {
        pugi::xml_attribute a = node.attribute(attribute);
        if (!a) {
            return std::nullopt;
        }
        auto out = XmlText::number(a.value());
        if (!out) {
            throw AssetError(fileName, XmlText::lineOfOffset(xml, node.offset_debug()),
                             "\"" + std::string(attribute) + "\" of <" + node.name() +
                                 "> is not a number: \"" + a.value() + "\"");
        }
        return *out;
    };
    // Also does the degree conversion: with degrees set, an element value of 90 is stored as about
    // 1.5708.
    auto value = [&](const char* name, double& out, bool degrees = false) {
        if (pugi::xml_node n = find(name)) {
            if (auto v = number(n, "value")) {
                out = degrees ? toRadians(*v) : *v;
            }
        }
    };
    auto point = [&](const char* name, double& x, double& y) {
        if (pugi::xml_node n = find(name)) {
            if (auto v = number(n, "x")) {
                x = *v;
            }
            if (auto v = number(n, "y")) {
                y = *v;
            }
        }
    };
    auto color = [&](const char* name, Color& out) {
        if (pugi::xml_node n = find(name)) {
            if (auto v = number(n, "red")) {
                out.r = *v;
            }
            if (auto v = number(n, "green")) {
                out.g = *v;
            }
            if (auto v = number(n, "blue")) {
                out.b = *v;
            }
            if (auto v = number(n, "alpha")) {
                out.a = *v;
            }
        }
    };

    double type = 0.0;
    value("emitterType", type);
    // Only exactly 1 selects Radial; a missing element or another number falls back to Gravity.
    c.emitterType = type == 1.0 ? EmitterType::Radial : EmitterType::Gravity;
    point("sourcePosition", c.emitterX, c.emitterY);
    point("sourcePositionVariance", c.emitterXVariance, c.emitterYVariance);
    // Goes through a double because value() writes doubles. Clamping comes before the cast, so
    // 250000 becomes 100000 and -5 becomes 0, while 2500.7 is cut to 2500.
    double maxParticles = c.maxParticles;
    value("maxParticles", maxParticles);
    c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0, 100000.0));
    value("particleLifeSpan", c.lifespan);
    value("particleLifespanVariance", c.lifespanVariance);
    value("startParticleSize", c.startSize);
    value("startParticleSizeVariance", c.startSizeVariance);
    value("finishParticleSize", c.endSize);
    value("finishParticleSizeVariance", c.endSizeVariance);
    value("angle", c.emitAngle, true);
    value("angleVariance", c.emitAngleVariance, true);
    value("rotationStart", c.startRotation, true);
    value("rotationStartVariance", c.startRotationVariance, true);
    value("rotationEnd", c.endRotation, true);
    value("rotationEndVariance", c.endRotationVariance, true);
    value("speed", c.speed);
    value("speedVariance", c.speedVariance);
    point("gravity", c.gravityX, c.gravityY);
    value("radialAcceleration", c.radialAcceleration);
    value("radialAccelVariance", c.radialAccelerationVariance);
    value("tangentialAcceleration", c.tangentialAcceleration);
    value("tangentialAccelVariance", c.tangentialAccelerationVariance);
    value("maxRadius", c.maxRadius);
    value("maxRadiusVariance", c.maxRadiusVariance);
    value("minRadius", c.minRadius);
    value("minRadiusVariance", c.minRadiusVariance);
    // Degrees per second in the XML, radians per second in the field.
    value("rotatePerSecond", c.rotatePerSecond, true);
    value("rotatePerSecondVariance", c.rotatePerSecondVariance, true);
    color("startColor", c.startColor);
    color("startColorVariance", c.startColorVariance);
    color("finishColor", c.endColor);
    color("finishColorVariance", c.endColorVariance);
    value("duration", c.duration);
    // This default stands when the element is missing, which leaves additive false; the flag is
    // set only by a destination of 1.
    double blendDestination = 771;  // ONE_MINUS_SRC_ALPHA
    value("blendFuncDestination", blendDestination);
    c.additive = blendDestination == 1.0;
    if (pugi::xml_node t = find("texture")) {
        // An element without a name attribute gives an empty string here.
        c.textureName = t.attribute("name").value();
    }
    return c;
}

}  // namespace fw
