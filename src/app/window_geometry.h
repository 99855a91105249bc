// Where the window opens: the saved outer frame fitted onto the screens the
// desktop has now. A saved frame can lie off every screen (a monitor since
// unplugged) or be absurdly large (a damaged or hand-edited settings file);
// the user must always get a window they can see and reach.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace yb {

// The saved frame as read, before any fitting; any int values.
struct SavedFrame {
    int64_t left, top, width, height;
};

// The frame on the available area (work area without task bars) that it
// overlaps most, or on the first area when it overlaps none: shrunk to fit
// the area, then moved onto it. A size that is not positive takes
// `fallbackSize` first. No areas: the frame as it is, sizes made positive.
QRect fitOnScreen(SavedFrame frame, const QList<QRect>& availableAreas, QSize fallbackSize);

} // namespace yb
