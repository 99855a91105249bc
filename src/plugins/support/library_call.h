// What every export of the plug-in libraries does around its own work: the
// token check, the owner window, errors shown instead of crossing back into
// the caller, and the clean-up that lets the library be unloaded right after
// the call returns.
#pragma once

#include "platform/plugin_interface.h"

#include <QString>

#include <functional>

class QWidget;

namespace yb::plugin {

// True when `given` is the library's own token; otherwise the box
// "使用できません" (error icon, no owner, the given caption) has been shown.
bool tokenAccepted(Token given, Token own, const QString& caption);

// The caller's window, which owns the library's windows; may be null.
QWidget* ownerWindow(WindowHandle handle);

// Runs an export's work. An error it raises is shown in an error box with
// no owner: `errorPrefix` followed by the error's message. Afterwards every
// deferred deletion is carried out, so no object and no queued call of this
// library is left once the export returns.
void runExport(const char* errorPrefix, const std::function<void()>& work);

} // namespace yb::plugin
