/*
 * Holds the text of a particle configuration as a view of a string literal, so it needs no file
 * and lives as long as the program.
 */
#include "assets/EmbeddedParticles.h"

namespace zindo::story {

const std::string_view EmbeddedParticles::stardustParticleXML = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="star_big_1_on"/>
  <sourcePosition x="0" y="0"/>
  <sourcePositionVariance x="14" y="4"/>
  <speed value="110"/>
  <speedVariance value="40"/>
  <particleLifeSpan value="0.7"/>
  <particleLifespanVariance value="0.2"/>
  <angle value="270"/>
  <angleVariance value="55"/>
  <gravity x="0" y="260"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <radialAccelVariance value="0"/>
  <tangentialAccelVariance value="0"/>
  <startColor red="1" green="1" blue="1" alpha="1"/>
  <startColorVariance red="0" green="0" blue="0" alpha="0"/>
  <finishColor red="1" green="0.95" blue="0.6" alpha="0"/>
  <finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="30"/>
  <startParticleSize value="14"/>
  <startParticleSizeVariance value="5"/>
  <finishParticleSize value="4"/>
  <finishParticleSizeVariance value="2"/>
  <duration value="0.2"/>
  <emitterType value="0"/>
  <maxRadius value="0"/>
  <maxRadiusVariance value="0"/>
  <minRadius value="0"/>
  <rotatePerSecond value="0"/>
  <rotatePerSecondVariance value="0"/>
  <blendFuncSource value="1"/>
  <blendFuncDestination value="771"/>
  <rotationStart value="0"/>
  <rotationStartVariance value="180"/>
  <rotationEnd value="0"/>
  <rotationEndVariance value="180"/>
</particleEmitterConfig>
)";

}  // namespace zindo::story
