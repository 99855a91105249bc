#include "tools/palette_button.h"

#include "common/qt_sjis.h"

#include <QMouseEvent>

namespace yb {

PalettePress palettePressAction(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (held == Qt::RightButton && !(modifiers & keys))
        return PalettePress::Copy;
    return PalettePress::Insert;
}

PaletteButton::PaletteButton(const PaletteItem& item, QWidget* parent)
    : QToolButton(parent), text_(item.text)
{
    // An "&" in a caption is shown, never taken as an access key.
    const QString caption = toQString(item.caption);
    setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (!item.hint.empty())
        setToolTip(toQString(item.hint));
    setEnabled(item.usable);
    // Screen readers say the caption (a character, a face mark, the start
    // of a word), else the hint, else the text the button puts in.
    QString name = caption.trimmed().isEmpty() ? toQString(item.hint) : caption;
    if (name.trimmed().isEmpty())
        name = toQString(item.text);
    setAccessibleName(name);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
    // The right button copies; no menu may open over it.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void PaletteButton::mousePressEvent(QMouseEvent* e)
{
    if (!isEnabled())
        return;
    // The left button also shows the button pressed.
    if (e->button() == Qt::LeftButton)
        QToolButton::mousePressEvent(e);
    e->accept();
    emit pressedFor(palettePressAction(e->buttons(), e->modifiers()), text_);
}

} // namespace yb
