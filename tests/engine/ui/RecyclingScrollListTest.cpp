#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingScrollList.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RowView : public Behaviour, public IRecyclableRow {
public:
    void BindRow(int index) override { this->index = index; }
    int index = -1;
};

// A 600 x 500 viewport at the screen centre over rows 100 high built from a template with a button.
class RecyclingScrollListTest : public tavrin::test::UiFixture {
protected:
    RecyclingScrollListTest()
    {
        Canvas& canvas = MakeCanvas();
        viewport = &Panel("viewport", canvas.transform(), {0.f, 0.f}, {600.f, 500.f});
        viewport->gameObject().AddComponent<RectMask2D>();
        Element("content", *viewport, {0.f, 0.f}, {0.f, 0.f});
        list = &viewport->gameObject().AddComponent<RecyclingScrollList>();
        list->SetTemplate(MakePrefab("Row", [this](GameObject& root) {
            auto& rect = static_cast<RectTransform&>(root.transform());
            rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
            rect.SetSizeDelta({0.f, 100.f});
            root.AddComponent<Image>();
            auto& view = root.AddComponent<RowView>();
            root.AddComponent<Button>().onClick.Add([this, &view] { clicked.push_back(view.index); });
        }));
        list->onRowCreated.Add([this](GameObject&) { ++created; });
        list->onBind.Add([this](GameObject&, int index) { binds.push_back(index); });
    }

    // Index shown by each active row, keyed by its top edge's distance below the viewport's top.
    std::map<int, int> Shown() const
    {
        std::map<int, int> shown;
        float top = viewport->screenRect().max().y;
        for (GameObject* row : list->rows()) {
            if (!row->activeSelf()) continue;
            float rowTop = static_cast<RectTransform&>(row->transform()).screenRect().max().y;
            shown[static_cast<int>(std::lround(top - rowTop))] = row->GetComponent<RowView>()->index;
        }
        return shown;
    }

    RecyclingScrollList* list = nullptr;
    RectTransform* viewport = nullptr;
    int created = 0;
    std::vector<int> binds;
    std::vector<int> clicked;
};

TEST_F(RecyclingScrollListTest, CreatesOnlyTheVisibleRowsPlusOne)
{
    list->SetCount(1000);
    EXPECT_EQ(created, 6);  // ceil(500 / 100) + 1
    EXPECT_EQ(binds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 4}, {500, 5}}));
    EXPECT_EQ(list->maxScrollPosition(), 1000.f * 100.f - 500.f);

    list->SetCount(3);
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 0}, {100, 1}, {200, 2}}));
    EXPECT_EQ(list->maxScrollPosition(), 0.f);
    EXPECT_EQ(created, 6);
}

TEST_F(RecyclingScrollListTest, ScrollingReusesRowsAndBindsTheRightIndices)
{
    list->SetCount(1000);
    binds.clear();
    list->SetScrollPosition(250.f);
    // Rows 2..7 in view; only the two rows that left (0, 1) were bound again, to 6 and 7.
    EXPECT_EQ(binds, (std::vector<int>{6, 7}));
    EXPECT_EQ(Shown(), (std::map<int, int>{{-50, 2}, {50, 3}, {150, 4}, {250, 5}, {350, 6}, {450, 7}}));

    list->ScrollTo(999);  // the end: as far as it goes
    EXPECT_EQ(list->scrollPosition(), list->maxScrollPosition());
    std::map<int, int> end = Shown();
    EXPECT_EQ(end.rbegin()->second, 999);
    EXPECT_EQ(end.rbegin()->first, 400);  // the last row's bottom on the viewport's bottom
    EXPECT_EQ(created, 6);

    // A finger dragging up 300 pixels scrolls 300 further down the list; a tap hits the right record.
    list->ScrollTo(0);
    Press(Center({0.f, -100.f}));
    Move(Center({0.f, 0.f}));
    Move(Center({0.f, 200.f}));
    Release(Center({0.f, 200.f}));
    EXPECT_EQ(list->scrollPosition(), 300.f);
    EXPECT_TRUE(clicked.empty());                              // it was a drag
    Tap(viewport->screenRect().max() - Vector2(300.f, 10.f));  // 10 below the top: 310 into the list
    EXPECT_EQ(clicked, std::vector<int>{3});
    Tap(viewport->screenRect().max() - Vector2(300.f, 499.f));  // near the bottom: 799 into the list
    EXPECT_EQ(clicked, (std::vector<int>{3, 7}));
}

TEST_F(RecyclingScrollListTest, SpacingIsPartOfTheStride)
{
    list->SetSpacing(25.f);
    list->SetCount(10);
    EXPECT_EQ(created, 5);  // ceil(500 / 125) + 1
    list->ScrollTo(2);
    EXPECT_EQ(list->scrollPosition(), 250.f);
    EXPECT_EQ(Shown().begin()->second, 2);
    EXPECT_EQ(list->maxScrollPosition(), 10.f * 125.f - 25.f - 500.f);
}

TEST_F(RecyclingScrollListTest, MissingTemplateIsReportedOnce)
{
    auto& other =
        Panel("other", viewport->parent() ? *viewport->parent() : *viewport, {0.f, 0.f}, {100.f, 100.f});
    Element("content", other, {}, {});
    auto& bare = other.gameObject().AddComponent<RecyclingScrollList>();
    bare.SetCount(5);
    EXPECT_TRUE(bare.rows().empty());
    EXPECT_EQ(headless.log().errors().size(), 1u);
}

}  // namespace
