// One button of a character palette. It acts when a mouse button goes down
// (not on release): a lone right button without Shift, Ctrl or Alt copies
// its text to the clipboard, every other press puts the text into the
// document. It never takes the keyboard focus, so the editor keeps it.
#pragma once

#include "tools/palette_contents.h"

#include <QToolButton>

#include <string>

namespace yb {

enum class PalettePress { Copy, Insert };

// What a press does, from the buttons held down after it and the modifiers.
PalettePress palettePressAction(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers);

class PaletteButton : public QToolButton {
    Q_OBJECT
public:
    PaletteButton(const PaletteItem& item, QWidget* parent = nullptr);

    // The text the button inserts or copies (Shift-JIS).
    const std::string& paletteText() const { return text_; }

signals:
    void pressedFor(yb::PalettePress action, const std::string& text);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::string text_;
};

} // namespace yb
