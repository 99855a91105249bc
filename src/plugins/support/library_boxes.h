// The message boxes a plug-in library shows itself: it is a binary of its
// own and has no UiServices, so these are real, modal boxes (tests answer
// them as the active modal widget). Each has one OK button.
#pragma once

#include <QString>

class QWidget;

namespace yb::plugin {

// The error icon; an empty caption leaves the window system's default title.
void showErrorBox(QWidget* owner, const QString& caption, const QString& text);

// A warning titled "警告".
void showWarningBox(QWidget* owner, const QString& text);

} // namespace yb::plugin
