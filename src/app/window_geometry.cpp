/*
 * Picks the current available area that the saved frame overlaps most, then shrinks the frame to
 * that area and moves it inside. Sizes that are not positive take the fallback first.
 */
#include "app/window_geometry.h"

#include <algorithm>

namespace yb {

namespace {

// Everything in 64 bits: saved values near INT_MAX plus a width would
// overflow int.
int64_t overlap(const SavedFrame& f, const QRect& a)
{
    const int64_t w = std::min(f.left + f.width, int64_t(a.left()) + a.width()) - std::max(f.left, int64_t(a.left()));
    const int64_t h = std::min(f.top + f.height, int64_t(a.top()) + a.height()) - std::max(f.top, int64_t(a.top()));
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

QRect fitOnScreen(SavedFrame f, const QList<QRect>& availableAreas, QSize fallbackSize)
{
    if (f.width <= 0)
        f.width = fallbackSize.width();
    if (f.height <= 0)
        f.height = fallbackSize.height();
    if (availableAreas.isEmpty()) {
        // With no area, a halved position plus a quartered size keeps the right and bottom edges
        // within int.
        return QRect(int(std::clamp<int64_t>(f.left, INT32_MIN / 2, INT32_MAX / 2)),
                     int(std::clamp<int64_t>(f.top, INT32_MIN / 2, INT32_MAX / 2)),
                     int(std::min<int64_t>(f.width, INT32_MAX / 4)), int(std::min<int64_t>(f.height, INT32_MAX / 4)));
    }
    QRect area = availableAreas.front();
    int64_t best = 0;
    for (const QRect& a : availableAreas) {
        // Strictly greater, so on a tie the earlier area is kept.
        if (overlap(f, a) > best) {
            best = overlap(f, a);
            area = a;
        }
    }
    const int64_t w = std::min<int64_t>(f.width, area.width());
    const int64_t h = std::min<int64_t>(f.height, area.height());
    // Example: for area 0..1920 and a frame with left 1500 and width 800, x is clamped to 1120.
    // Because w never exceeds the area width, the lower clamp bound is never above the upper one.
    const int64_t x = std::clamp<int64_t>(f.left, area.left(), int64_t(area.left()) + area.width() - w);
    const int64_t y = std::clamp<int64_t>(f.top, area.top(), int64_t(area.top()) + area.height() - h);
    return QRect(int(x), int(y), int(w), int(h));
}

} // namespace yb
