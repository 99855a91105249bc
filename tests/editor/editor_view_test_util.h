// Helpers for driving the editing component as a user would: key presses,
// typed text and mouse clicks sent as Qt events to a shown (offscreen) widget.
#pragma once

#include "editor/editor_view.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace yb::test {

using yb::testing::J;

// Text for long lines: words, Japanese, tabs and bytes shown as boxes.
inline std::string longText(size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    const std::vector<std::string> words = {"word ", J("日本語の"), J("文章、"), "\t", "x", std::string(1, '\x01'),
                                            J("カタカナ"), "12345 "};
    std::string text;
    while (text.size() < bytes)
        text += words[rng() % words.size()];
    return text;
}

// Readable form of bytes for failure messages.
inline std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {},
                    bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &release);
}

// Types each character as its own key press, as a keyboard (or a test
// harness's keyClicks) does: ASCII letters and digits carry their key code,
// other characters key code 0.
inline void typeText(QWidget* w, const QString& s, Qt::KeyboardModifiers mods = {})
{
    for (QChar c : s) {
        int key = 0;
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            key = c.toUpper().unicode();
        sendKey(w, key, mods, QString(c));
    }
}

inline void sendMouse(QWidget* viewport, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {})
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent ev(type, pos, viewport->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(viewport, &ev);
}

inline void click(QWidget* viewport, QPointF pos, Qt::KeyboardModifiers mods = {})
{
    sendMouse(viewport, QEvent::MouseButtonPress, pos, Qt::LeftButton, mods);
    sendMouse(viewport, QEvent::MouseButtonRelease, pos, Qt::LeftButton, mods);
}

// A shown component with focus and a known font.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.resize(480, 320);
        edit.setDefaultFont(QFont(QStringLiteral("IPAGothic"), 12));
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QApplication::processEvents();
    }

    void key(int k, Qt::KeyboardModifiers mods = {}, const QString& text = {}) { sendKey(&edit, k, mods, text); }
    void type(const QString& s) { typeText(&edit, s); }

    EditorView edit;
};

} // namespace yb::test
