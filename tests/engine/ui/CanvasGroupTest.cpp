/*
 * Checks how the alphas of nested groups combine, using a chain of elements under a canvas with an
 * image on the last one. A group multiplies its alpha with what comes from above, unless it
 * ignores its parents, in which case the product starts afresh from its own alpha. The result is
 * read in two ways that have to agree, from the image's final colour and from the canvas walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class CanvasGroupTest : public tavrin::test::UiFixture {};

// One level of the chain under the canvas: a group with this alpha (none when negative), cutting the
// chain above it when ignoresParents, enabled or not.
struct Level {
    float alpha;
    bool ignoresParents = false;
    bool enabled = true;
};

}  // namespace

TEST_F(CanvasGroupTest, NestedAlphasMultiplyUntilAGroupIgnoresItsParents)
{
    struct Case {
        const char* name;
        float canvasAlpha;
        std::vector<Level> chain;  // from just under the canvas down to the image
        float expected;
    };
    // Worked through: 0.5 × 0.5 × 0.8 = 0.2 without a cut; with the cut in the middle only 0.5 ×
    // 0.6 = 0.3 counts.
    const Case cases[] = {
        {"every level multiplies", 0.5f, {{0.5f}, {0.8f}}, 0.2f},
        {"a level without a group passes the alpha on", 0.5f, {{-1.f}, {0.4f}, {-1.f}}, 0.2f},
        {"the image's own group ignores the rest", 0.5f, {{0.5f}, {0.8f, true}}, 0.8f},
        {"a cut half way keeps the groups below it", 0.5f, {{0.5f}, {0.5f, true}, {0.6f}}, 0.3f},
        {"a cut at alpha 1 resets the chain", 0.1f, {{0.1f}, {1.f, true}, {-1.f}}, 1.f},
        {"a disabled group neither multiplies nor cuts", 0.5f, {{0.5f}, {0.1f, true, false}}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas();
        canvas.gameObject().AddComponent<CanvasGroup>().SetAlpha(c.canvasAlpha);
        Transform* parent = &canvas.transform();
        for (size_t i = 0; i < c.chain.size(); ++i) {
            RectTransform& level = Element("Level" + std::to_string(i), *parent, {0.f, 0.f}, {100.f, 100.f});
            if (c.chain[i].alpha >= 0.f) {
                auto& group = level.gameObject().AddComponent<CanvasGroup>();
                group.SetAlpha(c.chain[i].alpha);
                group.SetIgnoreParentGroups(c.chain[i].ignoresParents);
                group.SetEnabled(c.chain[i].enabled);
            }
            parent = &level;
        }
        auto& image = parent->gameObject().AddComponent<Image>();
        headless.Step();

        EXPECT_NEAR(image.finalColor().a, c.expected, 1e-5f) << "the colour it is drawn with";
        // Stays negative if the walk never reaches the image's element, which then fails the
        // check.
        float walked = -1.f;
        canvas.Walk([&](const Canvas::Node& node) {
            if (node.rect == parent) walked = node.alpha;
        });
        EXPECT_NEAR(walked, c.expected, 1e-5f) << "the canvas walk";
        Object::Destroy(&canvas.gameObject());
        // Lets the destruction take effect before the next case builds its canvas.
        headless.Step();
    }
}
