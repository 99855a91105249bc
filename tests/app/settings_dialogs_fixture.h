// The main window with the Settings menu's dialogs run through the scripted
// seam: a test works the shown dialog's real controls inside the modal run.
#pragma once

#include "main_window_fixture.h"

#include "dialogs/char_registration_dialog.h"
#include "dialogs/environment_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

namespace yb::testing {

class SettingsDialogsTest : public MainWindowTest {
protected:
    // Runs the menu command with `work` done on the shown dialog. Unless the
    // work closes it, the dialog is then closed with Cancel.
    template <class Dialog>
    void run(QAction* command, std::function<void(Dialog&)> work)
    {
        ui.answerExec([work](QDialog* d) {
            auto* dialog = qobject_cast<Dialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                work(*dialog);
            }
            return int(QDialog::Rejected);
        });
        command->trigger();
    }
    void runKankyo(std::function<void(EnvironmentDialog&)> work) { run<EnvironmentDialog>(win->w.environmentItem, std::move(work)); }
    void runMojiregi(std::function<void(CharRegistrationDialog&)> work) { run<CharRegistrationDialog>(win->w.charRegistrationItem, std::move(work)); }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    static void clickItem(QListWidget* list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr) << row;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(item).center());
    }

    // Replaces the field's text key by key, as typed; characters without a
    // key of their own arrive as key events carrying the text.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const char32_t c : text.toUcs4()) {
            if (c < 0x80 && c != U'?')
                QTest::keyClick(field, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        }
    }

    static QStringList texts(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // The texts of the message boxes asked since the last clearRecords.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& a : ui.asked(QStringLiteral("message")))
            out << a.text;
        return out;
    }

    // Lines as a list file holds them: each followed by CR LF.
    static std::string lines(std::initializer_list<const char*> utf8)
    {
        std::string out;
        for (const char* l : utf8)
            out += J(l) + "\r\n";
        return out;
    }

    static std::string numberedLines(const char* stem, int n)
    {
        std::string out;
        for (int i = 1; i <= n; ++i)
            out += J(stem) + std::to_string(i) + "\r\n";
        return out;
    }

    // The control of the dialog that has the focus, or gets it when the
    // dialog is active.
    static QWidget* focused(const QWidget& dialog) { return dialog.focusWidget(); }
};

} // namespace yb::testing
