/*
 * Lays out children in vertical, horizontal and grid groups and compares their screen rectangles
 * with positions worked out by hand. A test adds children and settings, then calls the helper that
 * runs the layout and reads the rectangles back. Settings changed later take effect at the next
 * such call, so one group can be checked under several arrangements. Screen y grows upwards, so
 * stacking downwards means subtracting from the top edge.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiFixture.h"

namespace bf::test {
namespace {

class LayoutGroupTest : public UiFixture {
 protected:
  // A 400x300 group whose bottom-left corner is at (100, 100): its top edge is y = 400.
  GameObject* Group() { return Widget("Group", {300, 250}, {400, 300}); }
  // Hidden and ignored children are included, so an index here matches the order in which the
  // children were added.
  std::vector<Rect> Rects(GameObject* group) {
    ui->UpdateLayout();
    std::vector<Rect> out;
    for (Transform* t : group->transform()->children())
      out.push_back(ui->ScreenRect(t->gameObject()->rectTransform()));
    return out;
  }
  GameObject* Child(GameObject* group, Vector2 size) { return Widget("Child", {0, 0}, size, group); }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopSkippingLeftOutChildren) {
  GameObject* g = Group();
  auto* v = g->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected positions show: x starts at 110 and the
  // first child hangs 20 below the top edge.
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  Child(g, {100, 40});
  GameObject* hidden = Child(g, {100, 40});
  hidden->SetActive(false);
  GameObject* free = Child(g, {50, 50});
  free->AddComponent<LayoutElement>()->ignoreLayout = true;
  Child(g, {100, 60})->AddComponent<LayoutElement>()->preferredHeight = 30;
  const auto r = Rects(g);
  ExpectRect(r[0], 110, 400 - 20 - 40, 100, 40);
  // The preferred height of 30 replaces the child's own 60, and the hidden child takes neither
  // height nor spacing: 340 - 5 - 30 = 305.
  ExpectRect(r[3], 110, 400 - 20 - 40 - 5 - 30, 100, 30);
  ExpectRect(r[2], 300 - 25, 250 - 25, 50, 50);  // where its own anchors put it

  v->childControlWidth = true;  // stretched across the padding
  v->childAlignment = TextAnchor::LowerLeft;
  const auto s = Rects(g);
  // The column is 40 + 5 + 30 = 75 high and now rests on the bottom edge at 100, so the first
  // child starts at 135. Its width is 400 - 10 - 10 = 380.
  ExpectRect(s[0], 110, 100 + 30 + 5, 380, 40);
  ExpectRect(s[3], 110, 100, 380, 30);
}

TEST_F(LayoutGroupTest, HorizontalAndGridPlaceInRows) {
  GameObject* h = Group();
  auto* row = h->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 10;
  row->childAlignment = TextAnchor::MiddleCenter;
  Child(h, {100, 20});
  Child(h, {80, 40});
  auto r = Rects(h);
  // 190 wide in all, centred in 400: from x = 205.
  ExpectRect(r[0], 205, 240, 100, 20);
  // Each child is centred on y = 250 by its own height, so the taller one starts lower, at 230
  // rather than 240.
  ExpectRect(r[1], 315, 230, 80, 40);

  GameObject* g = Widget("Grid", {300, 250}, {400, 300});
  auto* grid = g->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 10};
  // The children's own 1x1 size is overridden by the cell size.
  for (int i = 0; i < 5; ++i) Child(g, {1, 1});
  r = Rects(g);  // three columns fit in 400 (100 + 10 + 100 + 10 + 100)
  ExpectRect(r[0], 100, 350, 100, 50);
  ExpectRect(r[2], 320, 350, 100, 50);
  ExpectRect(r[3], 100, 290, 100, 50);
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  r = Rects(g);
  // With two columns, child 2 opens the second row and child 4 the third, each row 50 + 10 = 60
  // lower than the last.
  ExpectRect(r[2], 100, 290, 100, 50);
  ExpectRect(r[4], 100, 230, 100, 50);
}

}  // namespace
}  // namespace bf::test
