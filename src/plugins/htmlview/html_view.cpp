// The viewer library's one export: the page in the viewer window, modal to
// the caller's window, returning when the window has closed.
#include "platform/plugin_interface.h"
#include "plugins/htmlview/web_window.h"
#include "plugins/support/library_call.h"
#include "plugins/support/library_export.h"
#include "plugins/support/sjis_args.h"

#include <type_traits>

using namespace yb::plugin;

YB_LIBRARY_EXPORT void HTMLView(WindowHandle owner, Token token, const char* caption, const char* page)
{
    if (!tokenAccepted(token, ViewerToken, QString()))
        return;
    runExport("YMWEB.DLLのエラー: ", [&] {
        WebWindow window(ownerWindow(owner));
        window.setWindowTitle(argumentText(caption));
        window.showPage(argumentText(page));
        window.exec();
    });
}

static_assert(std::is_same_v<decltype(HTMLView), HTMLViewFunction>);
