// The folder picker library's one export: the folder-browse dialog, and the
// chosen folder handed back in the caller's buffer once it has passed the
// checks; the buffer holds an empty string otherwise.
#include "common/folder_path.h"
#include "platform/folder_tree_dialog.h"
#include "platform/plugin_interface.h"
#include "plugins/folderpick/folder_check.h"
#include "plugins/folderpick/shell_folder_root.h"
#include "plugins/support/library_boxes.h"
#include "plugins/support/library_call.h"
#include "plugins/support/library_export.h"
#include "plugins/support/library_text.h"
#include "plugins/support/sjis_args.h"

#include <cstring>
#include <type_traits>

using namespace yb;
using namespace yb::plugin;

namespace {

constexpr std::size_t MaxPathBytes = FolderBufferSize - 1;

void pickFolder(char* result, QWidget* owner, const char* ownFolder, const char* fileName, const char* title,
                std::int32_t root, const char* initial)
{
    const std::optional<QString> rootFolder = shellFolderRoot(root);
    if (!rootFolder)
        return;
    const QString shownTitle =
        title ? argumentText(title) : text("旧ﾊﾞｰｼﾞｮﾝのﾌｫﾙﾀﾞを選択して下さい。OKで取込みます");
    FolderTreeDialog dialog(owner, shownTitle, *rootFolder, argumentText(initial));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString selected = dialog.selectedFolder();
    if (selected.isEmpty())
        return;
    const QString chosen = withOneTrailingSeparator(selected);
    const QString file = argumentText(fileName);
    const FolderCheck check = checkChosenFolder(chosen, argumentText(ownFolder), file, MaxPathBytes);
    if (check.verdict != FolderVerdict::Accepted) {
        showWarningBox(owner, refusalText(check.verdict, chosen, file, MaxPathBytes));
        return;
    }
    std::memcpy(result, check.sjisPath.data(), check.sjisPath.size());
    result[check.sjisPath.size()] = '\0';
}

} // namespace

YB_LIBRARY_EXPORT void FolDlgDisp(char* result, WindowHandle owner, Token token, const char* ownFolder,
                                  const char* fileName, const char* title, std::int32_t root, const char* initial)
{
    if (result)
        std::memset(result, 0, FolderBufferSize);
    if (!tokenAccepted(token, PickerToken, text("エラー")) || !result)
        return;
    runExport("YMFOL.DLLのエラー: ",
              [&] { pickFolder(result, ownerWindow(owner), ownFolder, fileName, title, root, initial); });
}

static_assert(std::is_same_v<decltype(FolDlgDisp), FolDlgDispFunction>);
