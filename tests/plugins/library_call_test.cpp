// What every export does around its work: errors shown with the library's
// prefix instead of crossing back into the caller, and nothing left for
// deferred deletion once it returns.
#include "plugins/support/library_call.h"

#include "support/modal_script.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>

#include <stdexcept>

using namespace yb::plugin;
using namespace yb::testing;

// runExport shows a thrown std::exception's what() and, for anything else thrown, a fixed fallback
// text, in a Critical box without a parent, after the given prefix.
TEST(LibraryCall, AnErrorIsShownWithTheLibrarysPrefix)
{
    const struct {
        std::function<void()> work;
        QString expected;
    } cases[] = {
        {[] { throw std::runtime_error("out of windows"); }, QStringLiteral("YMWEB.DLLのエラー: out of windows")},
        {[] { throw 42; }, QStringLiteral("YMWEB.DLLのエラー: 不明なエラー")},
    };
    for (const auto& c : cases) {
        QString text;
        // Starts as a non-null value never dereferenced, so reading nullptr afterwards shows the
        // box was seen and had no parent.
        QWidget* parent = reinterpret_cast<QWidget*>(1);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalScript script{[&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text();
                parent = box->parentWidget();
                icon = box->icon();
            }
            ModalScript::close(w);
        }};
        EXPECT_NO_THROW(runExport("YMWEB.DLLのエラー: ", c.work));
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(parent, nullptr);
        EXPECT_EQ(icon, QMessageBox::Critical);
    }
}

TEST(LibraryCall, WorkThatSucceedsShowsNothingAndLeavesNoDeferredDeletion)
{
    QPointer<QObject> left;
    ModalScript script;
    // The object is queued for deferred deletion inside the work; runExport must carry that out
    // before it returns.
    runExport("YMABT.DLLのエラー: ", [&] {
        left = new QObject;
        left->deleteLater();
    });
    EXPECT_TRUE(left.isNull()) << "deleted before the export returns";
    EXPECT_EQ(script.unexpected(), 0);
}
