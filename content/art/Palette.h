/*
 * Defines one shared set of RGBA colours, each channel a fraction from 0 to 1 with alpha last. The
 * members are static inline constants, so many source files can include them without duplicate
 * definitions, and code reads them without creating a Palette. Every colour is opaque except
 * Shadow, at alpha 0.35, and Panel, at 0.92, which show what lies behind them only when drawn with
 * blending.
 */
#pragma once

#include "engine/math/Math.h"

namespace content {

// Saturated, well separated colours that stay readable on a small, bright phone screen: characters
// are light against mid-tone floors and walls, interface colours keep strong contrast with white text.
struct Palette {
    // Characters.
    static inline const engine::Color GhostWhite{0.96f, 0.97f, 1.00f, 1.f};
    static inline const engine::Color PumpkinOrange{1.00f, 0.55f, 0.12f, 1.f};
    static inline const engine::Color ReaperViolet{0.36f, 0.24f, 0.55f, 1.f};
    static inline const engine::Color Ink{0.08f, 0.08f, 0.12f, 1.f};
    static inline const engine::Color SkinTone{1.00f, 0.80f, 0.64f, 1.f};
    static inline const engine::Color Blush{1.00f, 0.55f, 0.60f, 1.f};
    static inline const engine::Color EyeGlow{0.55f, 1.00f, 0.85f, 1.f};

    // World.
    static inline const engine::Color FloorLight{0.62f, 0.70f, 0.78f, 1.f};
    // About 0.1 below FloorLight in each channel, so the two read as shades of one colour;
    // changing one alone alters the contrast between them.
    static inline const engine::Color FloorDark{0.52f, 0.60f, 0.69f, 1.f};
    static inline const engine::Color WallBrick{0.78f, 0.44f, 0.36f, 1.f};
    static inline const engine::Color WallMortar{0.90f, 0.84f, 0.76f, 1.f};
    static inline const engine::Color CrateWood{0.80f, 0.58f, 0.33f, 1.f};
    // Roughly two thirds of CrateWood in each channel, which keeps the hue close.
    static inline const engine::Color CrateDark{0.55f, 0.37f, 0.20f, 1.f};
    static inline const engine::Color Sky{0.45f, 0.72f, 0.95f, 1.f};

    // Accents, props and interface.
    static inline const engine::Color Red{0.93f, 0.26f, 0.30f, 1.f};
    static inline const engine::Color Orange{1.00f, 0.60f, 0.15f, 1.f};
    static inline const engine::Color Yellow{1.00f, 0.85f, 0.20f, 1.f};
    static inline const engine::Color Gold{1.00f, 0.76f, 0.10f, 1.f};
    static inline const engine::Color GoldDark{0.80f, 0.52f, 0.05f, 1.f};
    static inline const engine::Color Green{0.30f, 0.80f, 0.38f, 1.f};
    static inline const engine::Color Mint{0.50f, 0.95f, 0.75f, 1.f};
    static inline const engine::Color Teal{0.10f, 0.66f, 0.70f, 1.f};
    static inline const engine::Color Blue{0.20f, 0.50f, 0.95f, 1.f};
    static inline const engine::Color Navy{0.12f, 0.18f, 0.38f, 1.f};
    static inline const engine::Color Purple{0.60f, 0.35f, 0.90f, 1.f};
    static inline const engine::Color Pink{1.00f, 0.50f, 0.75f, 1.f};
    static inline const engine::Color Brown{0.52f, 0.33f, 0.18f, 1.f};
    static inline const engine::Color Grey{0.55f, 0.58f, 0.62f, 1.f};
    static inline const engine::Color Steel{0.78f, 0.82f, 0.88f, 1.f};
    static inline const engine::Color White{1.f, 1.f, 1.f, 1.f};
    // A faintly blue near-black, not zero; Ink is slightly lighter.
    static inline const engine::Color Black{0.05f, 0.05f, 0.07f, 1.f};
    // The alpha sets the strength: blended over white it leaves 1 - 0.35 = 0.65 of the brightness.
    static inline const engine::Color Shadow{0.f, 0.f, 0.f, 0.35f};

    // Interface panels and buttons.
    static inline const engine::Color Panel{0.14f, 0.17f, 0.30f, 0.92f};
    static inline const engine::Color ButtonPrimary{0.22f, 0.78f, 0.42f, 1.f};
    static inline const engine::Color ButtonSecondary{0.25f, 0.55f, 1.00f, 1.f};
    // Darker in every channel than both button fills and Panel, so an edge stands out against
    // each.
    static inline const engine::Color ButtonEdge{0.06f, 0.10f, 0.22f, 1.f};
};

}  // namespace content
