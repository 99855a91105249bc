// The controls both settings dialogs are built from, each placed at its
// fixed position and named as the dialog's layout names it, and the items
// of their lists, which keep the Shift-JIS bytes of their entry exactly as
// read, so a list saved again writes back what was in its file.
#pragma once

#include "common/list_file.h"

#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QWidget;

namespace yb {

// A fixed-size dialog with a title bar and a close box, centred on the
// owner's screen.
Qt::WindowFlags fixedDialogFlags();
void centreOnScreen(QDialog* dialog, const QWidget* owner);

// A push button that Enter presses only while it has the focus.
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, QRect place);
// A text label at its place, as wide as its text.
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, QPoint at);
// A small button that a click does not take the focus to (the list it acts
// on keeps it), but Tab reaches, and Space presses; flat ones show a frame
// only under the mouse.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, QRect place, bool flat);

// An item showing `bytes` and keeping them.
QListWidgetItem* entryItem(const std::string& bytes);
std::string entryBytes(const QListWidgetItem* item);
void setEntryBytes(QListWidgetItem* item, const std::string& bytes);
// The entries of every item of the list, in order.
StringList listEntries(const QListWidget* list);
// Replaces the list's items by one item for each entry, painted once.
void showListEntries(QListWidget* list, const StringList& entries);
// Moves the current item `step` rows up (negative) or down, keeping it
// current and the only one selected. Returns its new row, or -1 when it
// would leave the list (nothing moves then).
int moveCurrentItem(QListWidget* list, int step);

} // namespace yb
