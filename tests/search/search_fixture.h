// An editor in a shown window with the status services a search needs: a
// recording stand-in for the status bar whose caret-line scroll is the
// program's own rule, and the modal seam answered by a ScriptedUi.
#pragma once

#include "editor/keyboard_state.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/scripted_ui.h"
#include "platform/status_services.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

namespace yb::testing {


class RecordingStatus : public StatusServices {
public:
    explicit RecordingStatus(EditorView* editor) : ed_(editor) {}

    void followSelection() override { ++selectionUpdates; }
    void showModifiedMark(bool modified) override
    {
        panel4.clear();
        panel0 = modified ? QStringLiteral("変更中") : QString();
    }
    void scrollToCaretLine() override
    {
        ed_->beginUpdate();
        ed_->lineScroll(ed_->caretPos().y() - ed_->firstVisibleLine() - 1);
        ed_->endUpdate();
        ++caretLineScrolls;
    }
    void forceFullRedraw() override {}
    void forceCaretRedraw() override { ++caretRedraws; }
    void showMessage(const QString& text) override { panel4 = text; }

    QString panel0 = QStringLiteral("保存完了");  // as after a save
    QString panel4;
    int selectionUpdates = 0;
    int caretLineScrolls = 0;
    int caretRedraws = 0;

private:
    EditorView* ed_;
};

class SearchTest : public ::testing::Test {
protected:
    SearchTest() : ed(new EditorView(&window)), status(ed), ui(services, &window, QStringLiteral("Yamabuki"))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(ed);
        window.resize(500, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        followEditSessions(*ed, status);
    }
    ~SearchTest() override { window.hide(); }

    // The text with the selection [from, from + length), not modified.
    void load(const std::string& text, int64_t from = 0, int64_t length = 0)
    {
        ed->setText(text);
        ed->setSelStart(from);
        ed->setSelLength(length);
        ed->setModified(false);
    }
    bool coloured(int64_t from, int64_t to, const QColor& c) const
    {
        for (int64_t p = from; p < to; ++p)
            if (ed->textColorAt(p) != c)
                return false;
        return true;
    }

    QWidget window;
    EditorView* ed;
    RecordingStatus status;
    ScriptedUi services;
    CommandUi ui;
    KeyboardState keys;
};

} // namespace yb::testing
