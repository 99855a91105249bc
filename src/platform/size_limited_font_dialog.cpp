#include "platform/size_limited_font_dialog.h"

#include "platform/message_boxes.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace yb {

namespace {

// Qt's dialog names neither its size field nor its size list. The size
// field is the one edit field that takes numbers; the size list is the list
// whose entries are all numbers (families and styles are names).
QLineEdit* findSizeEdit(QFontDialog& dialog)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(edit->validator()))
            return edit;
    return nullptr;
}

bool allNumbers(const QStringList& entries)
{
    if (entries.isEmpty())
        return false;
    for (const QString& s : entries) {
        bool ok = false;
        s.toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Takes a size in the range, or the start of one ("1" on the way to 12);
// any other keystroke is refused as it is typed.
class SizeValidator : public QValidator {
public:
    SizeValidator(int min, int max, QObject* parent) : QValidator(parent), min_(min), max_(max) {}

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        bool ok = false;
        const int size = input.toInt(&ok);
        if (ok && size >= min_ && size <= max_ && input == QString::number(size))
            return Acceptable;
        for (int n = min_; n <= max_; ++n)
            if (QString::number(n).startsWith(input))
                return Intermediate;
        return Invalid;
    }

private:
    int min_;
    int max_;
};

QListView* findSizeList(QFontDialog& dialog)
{
    for (QListView* list : dialog.findChildren<QListView*>())
        if (auto* model = qobject_cast<QStringListModel*>(list->model()); model && allNumbers(model->stringList()))
            return list;
    return nullptr;
}

} // namespace

SizeLimitedFontDialog::SizeLimitedFontDialog(const QFont& initial, int minSize, int maxSize, QWidget* owner)
    : QFontDialog(initial, owner), min_(minSize), max_(maxSize)
{
    setOption(QFontDialog::DontUseNativeDialog);
    sizeEdit_ = findSizeEdit(*this);
    sizeList_ = findSizeList(*this);
    if (sizeEdit_)
        sizeEdit_->setValidator(new SizeValidator(min_, max_, sizeEdit_));
    if (sizeList_) {
        // The dialog refills the list whenever another face or style is
        // chosen; the sizes out of range are hidden again each time. Hiding
        // keeps the rows where the dialog expects them.
        connect(sizeList_->model(), &QAbstractItemModel::modelReset, this,
                &SizeLimitedFontDialog::hideSizesOutOfRange);
        hideSizesOutOfRange();
    }
}

void SizeLimitedFontDialog::hideSizesOutOfRange()
{
    QAbstractItemModel* model = sizeList_->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const int size = model->data(model->index(row, 0)).toInt();
        sizeList_->setRowHidden(row, size < min_ || size > max_);
    }
}

QList<int> SizeLimitedFontDialog::offeredSizes() const
{
    QList<int> sizes;
    if (!sizeList_)
        return sizes;
    const QAbstractItemModel* model = sizeList_->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (!sizeList_->isRowHidden(row))
            sizes.push_back(model->data(model->index(row, 0)).toInt());
    return sizes;
}

bool SizeLimitedFontDialog::sizeInRange() const
{
    if (!sizeEdit_)
        return true;
    bool ok = false;
    const int size = sizeEdit_->text().toInt(&ok);
    return ok && size >= min_ && size <= max_;
}

void SizeLimitedFontDialog::done(int result)
{
    if (result == QDialog::Accepted && !sizeInRange()) {
        showMessage(this, {MsgKind::Warning,
                           QStringLiteral("サイズは %1 から %2 ポイントの間で指定してください").arg(min_).arg(max_),
                           MsgButtons::Ok, {}});
        sizeEdit_->setFocus();
        sizeEdit_->selectAll();
        return;
    }
    QFontDialog::done(result);
}

} // namespace yb
