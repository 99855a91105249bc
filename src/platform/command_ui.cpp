/*
 * Shows a FileError's text in the general error box.
 */
#include "platform/command_ui.h"

#include "platform/file_errors.h"

namespace yb {

void CommandUi::showFileError(const FileError& e) const { showError(fileErrorText(e)); }

} // namespace yb
