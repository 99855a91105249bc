/*
 * Provides helpers that create fixed-position labels and buttons and centre fixed-size dialogs.
 * List items keep their entry's raw bytes under a data role next to the displayed text;
 * listEntries and showListEntries convert a whole list to and from those bytes, and
 * moveCurrentItem reorders a list by taking an item out and reinserting it.
 */
#include "dialogs/dialog_controls.h"

#include "common/qt_sjis.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace yb {

namespace {

constexpr int kBytesRole = Qt::UserRole;

} // namespace

Qt::WindowFlags fixedDialogFlags()
{
    // CustomizeWindowHint turns off the default decorations, so only the title bar and close
    // button listed here appear.
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
           | Qt::CustomizeWindowHint;
}

void centreOnScreen(QDialog* dialog, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // On a 1920×1080 screen, a 560×523 dialog moves to (959−279, 539−261) = (680, 278). With no
    // screen, the dialog stays where it is.
    if (screen)
        dialog->move(screen->geometry().center() - dialog->rect().center());
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    // Not auto-default, so Enter elsewhere in the dialog does not press it.
    b->setAutoDefault(false);
    return b;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    l->adjustSize();
    return l;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, QRect place, bool flat)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(flat);
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(place);
    return b;
}

QListWidgetItem* entryItem(const std::string& bytes)
{
    auto* item = new QListWidgetItem;
    setEntryBytes(item, bytes);
    return item;
}

std::string entryBytes(const QListWidgetItem* item)
{
    const QByteArray b = item->data(kBytesRole).toByteArray();
    // The explicit size keeps any zero bytes; the text is for display only.
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

void setEntryBytes(QListWidgetItem* item, const std::string& bytes)
{
    item->setText(toQString(bytes));
    item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

StringList listEntries(const QListWidget* list)
{
    StringList out;
    out.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        out.push_back(entryBytes(list->item(i)));
    return out;
}

void showListEntries(QListWidget* list, const StringList& entries)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (const std::string& e : entries)
        list->addItem(entryItem(e));
    list->setUpdatesEnabled(true);
}

int moveCurrentItem(QListWidget* list, int step)
{
    const int to = list->currentRow() + step;
    // A step that would leave the list returns -1 before anything is taken out.
    if (list->currentRow() < 0 || to < 0 || to >= list->count())
        return -1;
    QListWidgetItem* item = list->takeItem(list->currentRow());
    list->insertItem(to, item);
    // ClearAndSelect leaves the moved item as the only selected one.
    list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    return to;
}

} // namespace yb
