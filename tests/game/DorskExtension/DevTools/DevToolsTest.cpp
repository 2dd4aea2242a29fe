/*
 * Covers the developer tools: the level picker with its grid of ids, the label, the screenshot
 * path and the gizmo marker. The picker first builds plain row data and then hands it to a
 * recycling scroll list, which binds a few row objects to whichever rows are in view. The grid is
 * therefore tested as data alone, and the panel with a real canvas and stepped frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/DevTools/GizmosDrawTavrin.h"
#include "game/DorskExtension/DevTools/SelectLevelItem.h"
#include "game/DorskExtension/DevTools/SelectLevelItemRow.h"
#include "game/DorskExtension/DevTools/SelectLevelPanel.h"
#include "game/DorskExtension/DevTools/TakeScreenShot.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using namespace DorskExtension::DevTools;

namespace {

class DevToolsTest : public tavrin::test::UiFixture {};

std::vector<int> Ids(const ListSelectLevelItemData& row)
{
    std::vector<int> ids;
    for (const auto& item : row.datas) ids.push_back(item.id);
    return ids;
}

}  // namespace

TEST_F(DevToolsTest, LevelGridSnakesFromRowToRow)
{
    const auto rows = SelectLevelPanel::BuildRows();
    ASSERT_EQ(rows.size(), 1800u);
    EXPECT_EQ(Ids(rows[0]), (std::vector<int>{0, 1, 2, 3, 4}));
    // Odd rows run backwards, so 9 sits beneath 4 and the ids continue without a jump across. Row
    // 1799 is odd too: it starts at 1799 * 5 + 4 = 8999 and ends at 8995.
    EXPECT_EQ(Ids(rows[1]), (std::vector<int>{9, 8, 7, 6, 5}));
    EXPECT_EQ(Ids(rows[2]), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(Ids(rows[1799]), (std::vector<int>{8999, 8998, 8997, 8996, 8995}));
    std::set<int> all;
    for (const auto& row : rows) {
        for (int id : Ids(row)) all.insert(id);
    }
    // 1800 rows of 5 make 9000 ids; a set of the same size means none appears twice.
    EXPECT_EQ(all.size(), 9000u);
    EXPECT_EQ(*all.rbegin(), 8999);
}

TEST_F(DevToolsTest, LevelPanelBindsTheVisibleRowsOfItsScrollList)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& viewport = Panel("Scroll", canvas.transform(), {0.f, 0.f}, {1000.f, 500.f});
    Element("Content", viewport, {0.f, 0.f}, {1000.f, 500.f});
    auto& list = viewport.gameObject().AddComponent<RecyclingScrollList>();
    auto& panel = viewport.gameObject().AddComponent<SelectLevelPanel>();
    // The row's height of 95 comes from the prefab, and together with the spacing of 5 it decides
    // how many rows fit.
    panel.referenceObject = MakePrefab("Row", [](GameObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta({1000.f, 95.f});
        root.AddComponent<SelectLevelItemRow>();
    });
    headless.Step(2);

    EXPECT_EQ(list.count(), 1800);
    EXPECT_EQ(list.spacing(), 5.f);
    const auto rows = list.rows();
    // Six objects serve all 1800 entries, the extra one covering the row that is partly in view
    // while scrolling.
    ASSERT_EQ(rows.size(), 6u);  // 500 / (95 + 5) + 1
    for (GameObject* row : rows) {
        auto* view = row->GetComponent<SelectLevelItemRow>();
        EXPECT_EQ(view->CurrentHeight, 95.f);
        EXPECT_EQ(view->CurrentWidth, 1000.f);
        EXPECT_TRUE(view->isInit);
    }
    EXPECT_TRUE(headless.log().Contains("5"));

    list.ScrollTo(900);
    headless.Step();
    // After the jump an existing row shows entry 900. The bound index proves that its content was
    // refreshed, not just its position.
    GameObject* shown = list.RowForIndex(900);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<SelectLevelItemRow>()->boundIndex, 900);
}

TEST_F(DevToolsTest, SmallToolsHoldWhatTheyShow)
{
    GameObject& object = headless.Create("Tools");
    auto& item = object.AddComponent<SelectLevelItem>();
    item.SetUp({7});  // no label: nothing to write, nothing breaks
    // The label is set only after the first SetUp, so that call ran with a null levelText.
    item.levelText = &object.AddComponent<Text>();
    item.SetUp({8995});
    EXPECT_EQ(item.levelText->text(), "8995");

    EXPECT_EQ(object.AddComponent<TakeScreenShot>().path,
              "D:/Screenshots " + Application::productName() + "/");

    object.transform().SetPosition({1.f, 2.f, 3.f});
    auto& marker = object.AddComponent<GizmosDrawTavrin>();
    marker.size = 2.5f;
    std::vector<GizmosDrawTavrin::Sphere> spheres;
    // The marker adds its sphere to the caller's list: the centre is the object's world position
    // and the radius is size as it stands.
    marker.OnDrawGizmos(spheres);
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0].center, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(spheres[0].radius, 2.5f);
    EXPECT_EQ(spheres[0].color, marker.gizmosColor);
}
