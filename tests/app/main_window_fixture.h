// A main window started as the program starts it, in a temporary program
// folder holding the installed data files, with every modal interaction
// answered by a ScriptedUi.
#pragma once

#include "app/font_commands.h"
#include "app/main_window.h"
#include "platform/folder_chooser.h"
#include "common/qt_sjis.h"
#include "editor/editor_view.h"
#include "platform/fonts.h"
#include "platform/scripted_ui.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace yb::testing {


class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("Yamabuki"));
        installFontSubstitutions();
        ASSERT_TRUE(dir.isValid());
        const QDir data(QStringLiteral(YB_SOURCE_DIR "/data"));
        for (const QString& name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), path(name)));
    }

    void TearDown() override
    {
        if (win) {
            win->editor()->setModified(false);
            win->hide();
            win.reset();
        }
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    void writeBytes(const QString& name, const std::string& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }

    std::string readBytes(const QString& name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray b = f.readAll();
        return std::string(b.constData(), size_t(b.size()));
    }

    MainWindow& start(const QStringList& args = {})
    {
        win = std::make_unique<MainWindow>(ui, dir.path(), args);
        win->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
        return *win;
    }

    // Asks the window to close as the close box does; true when it closed.
    bool closeWindow() { return win->close(); }

    EditorView* ed() const { return win->editor(); }
    QString panel(StatusPanel which) const { return win->w.statusPanels->panelText(which); }

    // Types text key by key; characters without a key of their own (kana,
    // kanji) arrive as key events carrying the text, as a keyboard layout
    // delivers them.
    void type(const QString& text)
    {
        ed()->setFocus();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(ed(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, ed(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> win;
};

} // namespace yb::testing
