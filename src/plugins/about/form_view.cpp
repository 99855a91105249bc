// The about-box library's one export: the version dialog, modal to the
// caller's window, returning when it has closed.
#include "platform/plugin_interface.h"
#include "plugins/about/version_dialog.h"
#include "plugins/support/library_call.h"
#include "plugins/support/library_export.h"
#include "plugins/support/sjis_args.h"

#include <type_traits>

using namespace yb::plugin;

YB_LIBRARY_EXPORT void FormView(WindowHandle owner, Token token, const char* caption, const char* version,
                                const char* edition, const char* years)
{
    if (!tokenAccepted(token, AboutToken, QString()))
        return;
    runExport("YMABT.DLLのエラー: ", [&] {
        VersionDialog dialog(ownerWindow(owner), argumentText(version), argumentText(edition), argumentText(years));
        dialog.setWindowTitle(argumentText(caption));
        dialog.exec();
    });
}

static_assert(std::is_same_v<decltype(FormView), FormViewFunction>);
