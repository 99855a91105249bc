/*
 * Builds a modal folder tree over a read-only QFileSystemModel that lists only folders and drives,
 * shows the current folder's native path below it, and enables OK only while some folder is
 * current. The constructor creates every widget and connects the tree's current index to
 * selectionMoved. It then calls openAt, which picks the starting folder and hands it to
 * bringIntoView. bringIntoView keeps that folder centred while the model goes on reading folders
 * in the background. showEvent centres the window each time it is shown.
 */
#include "platform/folder_tree_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace yb {

namespace {

// See the header: no QStringLiteral here.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

FolderTreeDialog::FolderTreeDialog(QWidget* owner, const QString& title, const QString& rootFolder,
                                   const QString& initial)
    : QDialog(owner)
{
    // Every text goes through text(), so strings are built from UTF-8 at run time rather than with
    // QStringLiteral.
    setObjectName(text("FolderBrowser"));
    setWindowTitle(text("フォルダの参照"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(420, 460);

    titleText = new QLabel(title, this);
    titleText->setObjectName(text("titleText"));
    titleText->setTextFormat(Qt::PlainText);
    titleText->setWordWrap(true);
    statusText = new QLabel(this);
    statusText->setObjectName(text("statusText"));
    statusText->setTextFormat(Qt::PlainText);
    statusText->setWordWrap(true);
    statusText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    model_ = new QFileSystemModel(this);
    // Files is not among the flags, so only folders and drives are listed; NoDotAndDotDot hides
    // the "." and ".." entries.
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    // An empty root leaves the model reading from the top of the file system; otherwise it starts
    // at the given folder, converted to "/" separators.
    model_->setRootPath(rootFolder.isEmpty() ? QString() : QDir::fromNativeSeparators(rootFolder));

    folderTree = new QTreeView(this);
    folderTree->setObjectName(text("folderTree"));
    folderTree->setModel(model_);
    folderTree->setHeaderHidden(true);
    // Column 0 holds the folder name; every later column the model offers is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folderTree->hideColumn(column);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // With a root folder, the tree shows only that folder's contents and nothing above it.
    if (!rootFolder.isEmpty())
        folderTree->setRootIndex(model_->index(QDir::fromNativeSeparators(rootFolder)));

    buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(text("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(text("キャンセル"), QDialogButtonBox::RejectRole);
    okButton->setDefault(true);
    // OK starts disabled; selectionMoved enables it once a folder becomes current.
    okButton->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The status line and OK follow the current index, which is also what selectedFolder reads.
    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { selectionMoved(current); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleText);
    layout->addWidget(folderTree, 1);
    layout->addWidget(statusText);
    layout->addWidget(buttons);

    // openAt runs last because setting the current index fires selectionMoved, which uses
    // statusText and okButton.
    openAt(initial, rootFolder.isEmpty());
}

void FolderTreeDialog::openAt(const QString& initial, bool wholeFileSystem)
{
    const QString folder = QDir::fromNativeSeparators(initial);
    // An initial path that is empty, missing or names a file falls through as if no folder had
    // been given.
    if (!initial.isEmpty() && QFileInfo(folder).isDir()) {
        const QModelIndex index = model_->index(folder);
        folderTree->setCurrentIndex(index);
        bringIntoView(folder);
        return;
    }
    // No folder in particular: the tree's first item becomes current once
    // the tree has the focus (the top of the file system for the whole
    // tree), and the user's own folders are in view.
    if (!wholeFileSystem)
        return;
    // QDir::rootPath is "/" on Unix-like systems and the system drive on Windows.
    folderTree->setCurrentIndex(model_->index(QDir::rootPath()));
    QString near = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QFileInfo(near).isDir())
        near = QDir::homePath();
    bringIntoView(near);
}

// The tree fills in folders as it reads them, which can move rows: the
// folder is brought into view again as each folder on its way is read.
void FolderTreeDialog::bringIntoView(const QString& folder)
{
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    folderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    const QString path = model_->filePath(index);
    // Each call adds one connection that lasts as long as the dialog. The persistent index follows
    // the row when loading reorders rows, and the lambda does nothing once the row is gone. For
    // example, with "/home/a/b", a load of "/home" matches by prefix and scrolls again, while a
    // load of "/usr" does not.
    connect(model_, &QFileSystemModel::directoryLoaded, this,
            [this, path, index = QPersistentModelIndex(index)](const QString& loaded) {
                if (index.isValid() && (path == loaded || path.startsWith(loaded)))
                    folderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
            });
}

void FolderTreeDialog::selectionMoved(const QModelIndex& current)
{
    // With no valid current index, the path line is cleared and OK is disabled.
    statusText->setText(current.isValid() ? QDir::toNativeSeparators(model_->filePath(current)) : QString());
    okButton->setEnabled(current.isValid());
}

QString FolderTreeDialog::selectedFolder() const
{
    const QModelIndex current = folderTree->currentIndex();
    return current.isValid() ? QDir::toNativeSeparators(model_->filePath(current)) : QString();
}

// Centred on the screen of the window that asked, as the program's forms are.
void FolderTreeDialog::showEvent(QShowEvent* event)
{
    // This runs on every show, after the base handler; the frame rectangle, title bar included, is
    // centred on the screen's available area.
    QDialog::showEvent(event);
    QWidget* near = parentWidget();
    QScreen* screen = near ? near->screen() : nullptr;
    // With no owner, or an owner not on any screen, the primary screen is used; with no screen at
    // all, the position is left unchanged.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace yb
