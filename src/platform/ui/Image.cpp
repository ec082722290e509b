/*
 * Turns a sprite and its laid-out rectangle into textured quads. Populate works out the sprite's
 * uv and, if asked, fits the rectangle to its proportions, then takes one path by type: a cut quad
 * or a pie for Filled, up to nine quads for Sliced with borders, otherwise a single quad. Part
 * cuts a rectangle and its uv alike, so a partial fill uncovers the picture instead of squeezing
 * it. PopulateRadial keeps its strips between frames in radialCache_.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

// Without a usable sprite the whole texture range is returned. A 32 by 32 sprite at x 64, y 0 of a
// 128 by 64 texture gives {0.5, 0, 0.25, 0.5}.
Rect SpriteUv(const Sprite* s) {
  if (!s || !s->texture) return {0, 0, 1, 1};
  const float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
  if (s->rect.width <= 0 || s->rect.height <= 0) return {0, 0, 1, 1};
  return {s->rect.x / w, s->rect.y / h, s->rect.width / w, s->rect.height / h};
}

// The part `sub` (0..1 of the whole) of a rectangle, and the same part of its uv.
std::pair<Rect, Rect> Part(Rect r, Rect uv, Rect sub) {
  return {{r.x + sub.x * r.width, r.y + sub.y * r.height, sub.width * r.width, sub.height * r.height},
          {uv.x + sub.x * uv.width, uv.y + sub.y * uv.height, sub.width * uv.width, sub.height * uv.height}};
}

}  // namespace

void Image::Populate(DrawList2D& out, const GraphicDraw& d) {
  const Color c = drawColor(d.alpha);
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  const Rect uv = SpriteUv(sprite.get());
  Rect r = d.screen;
  if (preserveAspect && tex && type != Type::Sliced) {
    const float sw = uv.width * static_cast<float>(tex->width()), sh = uv.height * static_cast<float>(tex->height());
    if (sw > 0 && sh > 0 && r.width > 0 && r.height > 0) {
      // The smaller ratio fits both sides: a 100 by 50 sprite in a 200 by 200 box gets s = 2, so
      // it is drawn 200 by 100, moved up 50 to sit in the middle.
      const float s = std::min(r.width / sw, r.height / sh);
      r = {r.x + (r.width - sw * s) / 2, r.y + (r.height - sh * s) / 2, sw * s, sh * s};
    }
  }
  auto emit = [&](Rect rect, Rect quv) {
    // Drops empty pieces, such as the slices of a side without a border.
    if (rect.width <= 0 || rect.height <= 0) return;
    Quad2D q;
    q.rect = rect;
    q.texture = tex;
    q.uv = quv;
    q.color = c;
    q.clip = d.clip;
    out.quads.push_back(q);
  };

  if (type == Type::Filled) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full circle needs no strips; one quad covers it.
      if (amount >= 1) {
        emit(r, uv);
      } else {
        PopulateRadial(out, {r, d.scale, d.alpha, d.clip}, uv, c);
      }
      return;
    }
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromFar = fillOrigin == 1;
    // A quarter filled from the far side gives a sub-rectangle starting at 0.75 and 0.25 long. Any
    // origin but 1 counts as the near side.
    Rect sub = horizontal ? Rect{fromFar ? 1 - amount : 0, 0, amount, 1} : Rect{0, fromFar ? 1 - amount : 0, 1, amount};
    auto [pr, puv] = Part(r, uv, sub);
    emit(pr, puv);
    return;
  }

  if (type == Type::Sliced && sprite && tex && sprite->border != Vector4(0, 0, 0, 0)) {
    // Borders keep their size in canvas units; the middle stretches. Too small a box shrinks them evenly.
    const float texW = uv.width * static_cast<float>(tex->width()), texH = uv.height * static_cast<float>(tex->height());
    float l = sprite->border.x * d.scale, b = sprite->border.y * d.scale;
    float rr = sprite->border.z * d.scale, t = sprite->border.w * d.scale;
    // Borders of 30 and 30 in a box 40 wide are scaled by 40 / 60 to 20 each, which leaves no
    // middle. The uv cuts below use the unscaled borders, so the whole border art still shows.
    const float fx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1.0f;
    const float fy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1.0f;
    l *= fx, rr *= fx, b *= fy, t *= fy;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    const float us[4] = {uv.x, uv.x + sprite->border.x / texW * uv.width, uv.x + uv.width - sprite->border.z / texW * uv.width,
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + sprite->border.y / texH * uv.height,
                         uv.y + uv.height - sprite->border.w / texH * uv.height, uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        emit({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
    return;
  }
  emit(r, uv);
}

// Screen quads are axis-aligned, so a pie is drawn as horizontal strips, each holding the one or two
// runs of the strip that lie inside the swept angle. Cached while nothing changes.
void Image::PopulateRadial(DrawList2D& out, const GraphicDraw& d, Rect uv, Color c) {
  const Rect r = d.screen;
  RadialKey key{r, fillAmount, fillOrigin, fillClockwise};
  // The default key's amount of -1 never matches here, as Populate returns early for amounts of 0
  // or less, so the first call builds the strips.
  if (!(key == radialKey_)) {
    radialKey_ = key;
    radialCache_.clear();
    const float limit = Mathf::Clamp01(fillAmount) * 2.0f * Mathf::PI;
    static const Vector2 origins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vector2 o = origins[std::clamp(fillOrigin, 0, 3)];
    const Vector2 centre = r.center();
    auto inside = [&](float x, float y) {
      // Dividing by the box size measures the angle as if the box were square, so a corner lies an
      // eighth of a turn from its neighbouring side's middle, however wide the box is.
      const Vector2 v{(x - centre.x) / std::max(r.width, 1e-3f), (y - centre.y) / std::max(r.height, 1e-3f)};
      float a = std::atan2(o.x * v.y - o.y * v.x, o.x * v.x + o.y * v.y);  // counter-clockwise from the origin
      if (fillClockwise) a = -a;
      // Brings the angle into one positive turn, so that a single comparison with the limit is
      // enough.
      if (a < 0) a += 2.0f * Mathf::PI;
      return a < limit;
    };
    // Strips are about 2 pixels high: a height of 100 gives 50 rows, while 300 is held at 64 rows
    // of about 4.7 pixels.
    const int rows = std::clamp(static_cast<int>(std::ceil(r.height / 2.0f)), 4, 64);
    constexpr int kSamples = 48;
    const float rowH = r.height / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row) {
      const float y = r.y + (static_cast<float>(row) + 0.5f) * rowH;
      float runStart = 0;
      bool prev = false;
      float prevX = r.x;
      for (int s = 0; s <= kSamples; ++s) {
        const float x = r.x + r.width * static_cast<float>(s) / kSamples;
        const bool in = inside(x, y);
        float edge = x;
        if (s > 0 && in != prev) {
          // Narrow the crossing between the two samples.
          float lo = prevX, hi = x;
          // Twelve halvings narrow the gap to 1/4096 of a sample step, which keeps the slanted
          // edge smooth with few samples per row.
          for (int it = 0; it < 12; ++it) {
            const float mid = (lo + hi) / 2;
            (inside(mid, y) == prev ? lo : hi) = mid;
          }
          edge = (lo + hi) / 2;
        }
        if (s == 0 && in) runStart = x;
        if (s > 0 && in && !prev) runStart = edge;
        if (s > 0 && !in && prev) {
          Rect sub{(runStart - r.x) / r.width, static_cast<float>(row) / rows, (edge - runStart) / r.width, 1.0f / rows};
          radialCache_.push_back(Part(r, uv, sub));
        }
        prev = in;
        prevX = x;
      }
      // A run still open at the last sample reaches the right side and is closed there.
      if (prev) {
        Rect sub{(runStart - r.x) / r.width, static_cast<float>(row) / rows, (r.x + r.width - runStart) / r.width, 1.0f / rows};
        radialCache_.push_back(Part(r, uv, sub));
      }
    }
  }
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  // Colour and clip are applied on each call, so a change of tint or alpha doesn't rebuild the
  // strips.
  for (const auto& [rect, quv] : radialCache_) {
    if (rect.width <= 0) continue;
    Quad2D q;
    q.rect = rect;
    q.texture = tex;
    q.uv = quv;
    q.color = c;
    q.clip = d.clip;
    out.quads.push_back(q);
  }
}

}  // namespace bf
