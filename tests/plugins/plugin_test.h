// What the tests of the plug-in libraries share: the built libraries beside
// the program, Shift-JIS arguments, and working the viewer's browser control
// as a user does.
#pragma once

#include "common/qt_sjis.h"
#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "support/loaded_libraries.h"
#include "support/modal_script.h"
#include "support/sjis_literal.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <string>

namespace yb::testing {

inline QString builtLibrary(const char* baseName)
{
    return sharedLibraryPath(QString::fromUtf8(YB_PLUGIN_DIR), QString::fromLatin1(baseName));
}

// A library loaded for real; it is unloaded when this goes.
template <typename Function>
struct LoadedExport {
    LoadedExport(const char* baseName, const char* exportName) : load(loadSharedLibrary(builtLibrary(baseName)))
    {
        if (load.library)
            function = load.library->function<Function>(exportName);
    }
    LibraryLoad load;
    Function* function = nullptr;
};

inline plugin::WindowHandle handleOf(QWidget* w) { return reinterpret_cast<plugin::WindowHandle>(w); }

inline QTextBrowser* browserIn(QWidget* window)
{
    return window ? window->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1")) : nullptr;
}

// Clicks the link whose target is href, where it is shown. False when the
// page shows no such link.
inline bool clickLink(QTextBrowser* browser, const QString& href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

// Waits until the browser shows text holding `part`.
inline bool waitForText(QTextBrowser* browser, const QString& part, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return browser->toPlainText().contains(part); }, timeoutMs);
}

} // namespace yb::testing
