/*
 * Holds the shared colours and light settings as compile-time constants, so drawing code names a
 * role instead of repeating a hex value. Pen reads the outline, highlight, shadow and lip values
 * in its painting helpers and takes some colours as default arguments, so an edit here changes
 * what those helpers paint. Being inline, the constants can sit in a header that several source
 * files include.
 */
#pragma once

#include "baker/lib/Color.h"

// The one palette every drawing takes its colours from.
namespace zindo::tools::palette {

// Pen also uses this for pupils, mouths and the soft shadow under panels, so a change reaches
// further than the edges of shapes.
inline constexpr Color kOutline = Color::hex(0x3B2A4A);
inline constexpr Color kWhite = Color::hex(0xFFFFFF);
inline constexpr Color kBlack = Color::hex(0x000000);

// The flame hero.
inline constexpr Color kFlameCore = Color::hex(0xFFF3B0);
inline constexpr Color kFlameBody = Color::hex(0xFFC83D);
inline constexpr Color kFlameRim = Color::hex(0xFF7A29);
inline constexpr Color kFlameTip = Color::hex(0xF0462C);

inline constexpr Color kSkyTop = Color::hex(0x6EC6FF);
inline constexpr Color kSkyBottom = Color::hex(0xCFF0FF);
inline constexpr Color kHillFar = Color::hex(0x8FB8DE);
inline constexpr Color kHillNear = Color::hex(0xA9CBE8);
inline constexpr Color kGrass = Color::hex(0x7CCB5B);
inline constexpr Color kGrassDark = Color::hex(0x4FA84A);
inline constexpr Color kEarth = Color::hex(0xB07A4F);

inline constexpr Color kWood = Color::hex(0xE0A060);
inline constexpr Color kWoodRing = Color::hex(0xC4854A);
inline constexpr Color kStone = Color::hex(0xB9B3C9);

inline constexpr Color kDanger = Color::hex(0xE8413C);
inline constexpr Color kDangerDark = Color::hex(0x9C2B3A);
inline constexpr Color kSpark = Color::hex(0xFFE066);

inline constexpr Color kPower = Color::hex(0x3FA9F5);
inline constexpr Color kPowerDark = Color::hex(0x1F78C8);
inline constexpr Color kBumper = Color::hex(0xFF6FB5);
inline constexpr Color kBumperDark = Color::hex(0xD94A94);
inline constexpr Color kStopRing = Color::hex(0xF5A623);
inline constexpr Color kWarp = Color::hex(0x8E5CF7);
inline constexpr Color kWarpLight = Color::hex(0xC9A7FF);

inline constexpr Color kFortressStone = Color::hex(0xC8BFA8);
inline constexpr Color kFortressStoneDark = Color::hex(0xA1967D);
// Same value as kFlameTip but a separate constant: changing one leaves the other as it is.
inline constexpr Color kFlag = Color::hex(0xF0462C);
inline constexpr Color kBars = Color::hex(0x6B5B4B);

inline constexpr Color kGold = Color::hex(0xFFD23F);
inline constexpr Color kGoldEdge = Color::hex(0xE0A100);
inline constexpr Color kDiamond = Color::hex(0x7FE7FF);
inline constexpr Color kDiamondDark = Color::hex(0x2BB3E0);

inline constexpr Color kCream = Color::hex(0xFFF7E6);
inline constexpr Color kHeader = Color::hex(0xFF9F43);
inline constexpr Color kGreen = Color::hex(0x5CC75B);
inline constexpr Color kGreenDark = Color::hex(0x3E9E46);
inline constexpr Color kBlue = Color::hex(0x4AA8FF);
inline constexpr Color kBlueDark = Color::hex(0x2C7FD6);
inline constexpr Color kRed = Color::hex(0xFF5A5A);
inline constexpr Color kRedDark = Color::hex(0xD63B3B);

// Light of every object: a white highlight at 35 % and a shadow band 25 % darker.
inline constexpr double kHighlightAlpha = 0.35;
inline constexpr double kShadowAmount = 0.25;
// Visible width in points. Pen strokes twice this, 4 points, and its components inset their shapes
// by it to keep the outline inside their box.
inline constexpr double kOutlineWidth = 2.0;
// Points between a button's face and its darker base; Pen::button also takes it off the face
// height.
inline constexpr double kLip = 3.0;

}  // namespace zindo::tools::palette
