// Placing the libraries' windows as the program's forms are placed: centred
// on the screen, and a window with a given outer size keeps that size once
// the window system has told its frame.
#pragma once

#include <QSize>

class QWidget;

namespace yb::plugin {

// Centres the window's frame on the screen `near` is on (the primary
// screen when near is null).
void centreOnScreen(QWidget* window, QWidget* near);

// Sizes a shown window so that its outer frame is `outer`, as far as the
// frame is known.
void fitOuterSize(QWidget* window, QSize outer);

} // namespace yb::plugin
