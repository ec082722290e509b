/*
 * Times each frame and draws the smoothed times, with the device's counts, as one line of text.
 * BeginFrame starts the clock and Render stops it, while the drawing goes through a callback that
 * Attach registers with the renderer and that calls Fill. Timing goes on while the overlay is
 * hidden, so the figures have already settled when it is switched on.
 */
#include "platform/host/StatsOverlay.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Font.h"

namespace bf {
namespace {
constexpr int kPixelSize = 16;
constexpr float kMargin = 2, kPad = 4;
}  // namespace

StatsOverlay* CurrentStatsOverlay() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<StatsOverlay>() : nullptr;
}

// Attaching to the same renderer again changes nothing, so a repeated platform install does not
// draw the line twice. On a move to another renderer the old callback is removed first, because it
// would go on filling from this overlay.
void StatsOverlay::Attach(RenderSystem& render) {
  if (render_ == &render) return;
  if (render_ && provider_) render_->RemoveOverlayProvider(provider_);
  render_ = &render;
  // Above the UI and the adverts: it reports on the whole frame.
  provider_ = render.AddOverlayProvider(
      [this, &render](DrawList2D& out) {
        const GraphicsDevice* d = render.device();
        if (d) Fill(out, d->width(), d->height(), d->drawCalls, d->triangles);
      },
      100000);
}

bool StatsOverlay::Requested(const std::vector<std::string>& switches) {
  return std::find(switches.begin(), switches.end(), "--stats") != switches.end();
}

void StatsOverlay::AfterUpdate() {
  if (Input::GetKeyDown(KeyCode::F3)) shown = !shown;
}

void StatsOverlay::BeginFrame() { start_ = std::chrono::steady_clock::now(); }

void StatsOverlay::Render() {
  const auto now = std::chrono::steady_clock::now();
  // About a second of smoothing at 60 fps, so the figures can be read; the first ones are taken whole.
  auto smooth = [](float& value, float sample) { value = value <= 0 ? sample : value + (sample - value) * 0.05f; };
  // A zero time point means that the clock was not started yet; without the test the first sample
  // would be the whole time since the clock's epoch. Each later sample moves the figure by a
  // twentieth of the difference: 10 ms followed by a 20 ms frame gives 10.5.
  if (start_.time_since_epoch().count() != 0) smooth(frameMs_, std::chrono::duration<float, std::milli>(now - start_).count());
  if (last_.time_since_epoch().count() != 0) smooth(intervalMs_, std::chrono::duration<float, std::milli>(now - last_).count());
  last_ = now;
}

std::string StatsOverlay::Line(float frameMs, float intervalMs, int drawCalls, long long triangles) {
  // No interval is known until the second Render, and 0 is shown until then instead of dividing by
  // zero. An interval of 16.7 ms gives 60 fps.
  const float fps = intervalMs > 0 ? 1000.0f / intervalMs : 0;
  const std::string digits = std::to_string(std::max(0LL, triangles));
  std::string tris;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits left is a multiple of three: 19892 has five, so
    // at i = 2 three are left and the result is 19,892. The test i > 0 keeps 123456 from starting
    // with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) tris += ',';
    tris += digits[i];
  }
  return fmt::format("{:.1f} ms  {:.0f} fps  draws {}  tris {}", frameMs, fps, drawCalls, tris);
}

void StatsOverlay::Fill(DrawList2D& out, int screenWidth, int screenHeight, int drawCalls, long long triangles) {
  if (!shown) return;
  std::shared_ptr<Font> font = Font::Default();
  if (!font) return;
  line_ = Line(frameMs_, intervalMs_, drawCalls, triangles);
  const float size = static_cast<float>(kPixelSize);
  float width = 0;
  // Bytes can stand for characters because Line writes plain ASCII. The advances are the same ones
  // that move the pen below, so the box fits the text.
  for (char ch : line_) width += font->Advance(static_cast<unsigned char>(ch), size);
  const float height = font->LineHeight(size);
  // Top centre, in the strip above the game's own displays (its corners hold the HUD and the map).
  const float top = static_cast<float>(screenHeight) - kMargin;
  // At a screen width of 800 and a text width of 300 the box starts at 246 and the text at 250. A
  // line wider than the screen starts at the left edge, so its beginning stays readable.
  const float left = std::max(0.0f, std::round((static_cast<float>(screenWidth) - width) / 2 - kPad));
  // The y axis points up, so the box's lower edge is its top minus its height. It is added before
  // the glyphs so that they come later in the list and lie over it.
  out.quads.push_back({{left, top - height - 2 * kPad, width + 2 * kPad, height + 2 * kPad}, nullptr, {0, 0, 1, 1},
                       {0, 0, 0, 0.6f}, {0, 0, 0, 0}});
  float pen = left + kPad;
  const float baseline = top - kPad - font->Ascent(size);
  for (char ch : line_) {
    const uint32_t cp = static_cast<unsigned char>(ch);
    const Font::Glyph& g = font->GetGlyph(cp, kPixelSize);
    if (!g.empty)
      out.quads.push_back({{pen + g.box.x, baseline + g.box.y, g.box.width, g.box.height}, font->atlas(), g.uv,
                           {1, 1, 0.75f, 1}, {0, 0, 0, 0}});
    // Moved on for an empty glyph too, which is what leaves the gap for a space.
    pen += font->Advance(cp, size);
  }
}

}  // namespace bf
