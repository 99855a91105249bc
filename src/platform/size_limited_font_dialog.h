// The font dialog with its sizes limited to a range: the size list offers
// only sizes in the range, the size field takes no number outside it, and OK
// with a size outside it (one left half typed, say "5") is refused with a
// warning and keeps the dialog open. Qt's widget dialog is used, never a
// platform one, so the limits always hold.
#pragma once

#include <QFontDialog>

class QLineEdit;
class QListView;

namespace yb {

class SizeLimitedFontDialog : public QFontDialog {
    Q_OBJECT
public:
    SizeLimitedFontDialog(const QFont& initial, int minSize, int maxSize, QWidget* owner = nullptr);

    // The dialog's size field and size list (for tests).
    QLineEdit* sizeField() const { return sizeEdit_; }
    QListView* sizeList() const { return sizeList_; }
    // The sizes the list offers now, in its order.
    QList<int> offeredSizes() const;

    void done(int result) override;

private:
    void hideSizesOutOfRange();
    bool sizeInRange() const;

    int min_;
    int max_;
    QLineEdit* sizeEdit_ = nullptr;
    QListView* sizeList_ = nullptr;
};

} // namespace yb
