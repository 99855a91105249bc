// The font dialog offers only sizes 8 to 22 and refuses others typed in.
#include "platform/real_ui_services.h"
#include "platform/size_limited_font_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace yb;

namespace {

// Found the way a user sees them, without help from the dialog's class:
// the size field is the edit field that takes only numbers, the size list
// the list whose shown entries are all numbers.
QLineEdit* sizeFieldOf(QWidget* dialog)
{
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e->validator())
            return e;
    return nullptr;
}

QList<int> shownSizes(QWidget* dialog)
{
    for (QListView* list : dialog->findChildren<QListView*>()) {
        QList<int> sizes;
        bool numbers = true;
        for (int row = 0; row < list->model()->rowCount() && numbers; ++row) {
            if (list->isRowHidden(row))
                continue;
            sizes.push_back(list->model()->data(list->model()->index(row, 0)).toString().toInt(&numbers));
        }
        if (numbers && !sizes.isEmpty())
            return sizes;
    }
    return {};
}

// Runs one step on each new modal window that comes up, in order (a window
// that comes back on top after a box closes is not new); a window that no
// step is left for is rejected, so a test fails instead of hanging.
class ModalSteps {
public:
    explicit ModalSteps(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || seen_.contains(w))
                return;
            seen_.push_back(w);
            if (next_ < steps_.size())
                steps_[next_++](w);
            else if (auto* d = qobject_cast<QDialog*>(w))
                QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
        timer_.start(20);
    }
    size_t done() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> steps_;
    size_t next_ = 0;
    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
};

QFont gothic(int points)
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(points);
    return f;
}

} // namespace

TEST(SizeLimitedFontDialog, ChooseFontOffersOnlySizesInRangeAndRefusesOthersTyped)
{
    RealUiServices ui;
    QList<int> offered;
    QString afterTyping30;
    ModalSteps steps({
        [&](QWidget* dialog) {
            offered = shownSizes(dialog);
            QLineEdit* field = sizeFieldOf(dialog);
            ASSERT_TRUE(field);
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("30"));
            afterTyping30 = field->text();
            // "2" may become 20 to 22, so it is taken; OK refuses it.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("2"));
            QMetaObject::invokeMethod(qobject_cast<QDialog*>(dialog), "accept", Qt::QueuedConnection);
        },
        // OK with 2 points: a warning, and the dialog stays.
        [&](QWidget* box) {
            EXPECT_TRUE(qobject_cast<QMessageBox*>(box));
            QMetaObject::invokeMethod(qobject_cast<QDialog*>(box), "accept", Qt::QueuedConnection);
            QTimer::singleShot(100, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_TRUE(dialog);
                QLineEdit* field = sizeFieldOf(dialog);
                field->selectAll();
                QTest::keyClicks(field, QStringLiteral("14"));
                QMetaObject::invokeMethod(qobject_cast<QDialog*>(dialog), "accept", Qt::QueuedConnection);
            });
        },
    });
    const std::optional<QFont> chosen = ui.chooseFont(nullptr, gothic(11), 8, 22);
    EXPECT_EQ(steps.done(), 2u) << "OK with 2 points gave no warning";
    ASSERT_FALSE(offered.isEmpty());
    for (int size : offered)
        EXPECT_TRUE(size >= 8 && size <= 22) << size;
    EXPECT_TRUE(offered.contains(8) && offered.contains(22));
    EXPECT_EQ(afterTyping30, QStringLiteral("11")) << "no size from 8 to 22 starts with 3 or 0";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->pointSize(), 14);
}

TEST(SizeLimitedFontDialog, AnotherFaceStillOffersOnlySizesInRange)
{
    SizeLimitedFontDialog dialog(gothic(12), 8, 22);
    const QList<int> first = dialog.offeredSizes();
    EXPECT_EQ(first.front(), 8);
    EXPECT_EQ(first.back(), 22);
    EXPECT_EQ(dialog.sizeField()->text(), QStringLiteral("12"));
    // Choosing another face refills the list; it is limited again.
    dialog.setCurrentFont(QFont(QStringLiteral("IPAPMincho"), 20));
    for (int size : dialog.offeredSizes())
        EXPECT_TRUE(size >= 8 && size <= 22) << size;
    EXPECT_EQ(dialog.sizeField()->text(), QStringLiteral("20"));
    ASSERT_TRUE(dialog.sizeList()->currentIndex().isValid());
    EXPECT_EQ(dialog.sizeList()->currentIndex().data().toInt(), 20) << "the list's rows stay where the dialog expects them";
}
