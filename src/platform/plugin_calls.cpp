/*
 * Runs the three plug-in libraries on behalf of the Help menu and the import command. Each public
 * function first turns its texts into fixed Shift-JIS buffers: paths go whole or are refused with
 * a warning, and labels are cut at a character boundary. It then hands a lambda to callLibrary,
 * which loads the library through the UI services, looks up the one export and runs the lambda
 * while the buffers are still in the caller's frame. A failure at any step shows a warning owned
 * by `owner` and returns without calling the library.
 */
#include "platform/plugin_calls.h"

#include "common/app_paths.h"
#include "common/qt_sjis.h"
#include "platform/command_ui.h"
#include "platform/plugin_interface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <optional>

namespace yb {

namespace plugin_texts {

// These texts go through labelBuffer, so each would be cut at a character boundary if its
// Shift-JIS form passed 255 bytes.
const char16_t Version[] = u"３．０１";
const char16_t Edition[] = u"Qt版";
const char16_t Years[] = u"Hotaruソフト　2003-2025";
const char16_t ImportTitle[] = u"データのあるフォルダを指定して下さい。OKで取込みます";

// The result is cut by labelBuffer, not refused, so a very long title loses its end.
QString manualCaption(const QString& appTitle) { return QStringLiteral("説明書：") + appTitle; }
QString versionCaption(const QString& appTitle) { return QStringLiteral("製品名　") + appTitle; }

} // namespace plugin_texts

namespace {

using TextBuffer = std::array<char, plugin::TextBufferSize>;

// Only an OK button is offered and the answer is dropped.
void warn(const CommandUi& ui, QWidget* owner, const QString& text)
{
    ui.services().message(owner, {MsgKind::Warning, text, MsgButtons::Ok, std::nullopt});
}

// A caption or label: as many whole characters as fit.
TextBuffer labelBuffer(const QString& text)
{
    const std::string bytes = toSjis(text);
    // `length` is the byte count of the whole characters taken so far, and nextChar gives the
    // offset just past the next one. With the limit at 255, a two-byte character starting at byte
    // 254 ends at 256, so the copy stops at 254.
    size_t length = 0;
    while (length < bytes.size()) {
        const size_t next = sjis::nextChar(bytes, length);
        if (next > plugin::TextBufferSize - 1)
            break;
        length = next;
    }
    // The zeroed buffer supplies the terminator: at most 255 bytes are copied, so index 255 stays
    // zero.
    TextBuffer buffer{};
    std::memcpy(buffer.data(), bytes.data(), length);
    return buffer;
}

// A path whole, or nothing when it cannot be passed (the user is told).
std::optional<TextBuffer> pathBuffer(const CommandUi& ui, QWidget* owner, const QString& path)
{
    const std::string bytes = toSjis(path);
    // A character Shift-JIS lacks does not survive the round trip, and an embedded zero would end
    // the string early on the library's side. An empty path passes both checks and goes as an
    // empty string.
    if (toQString(bytes) != path || bytes.find('\0') != std::string::npos) {
        warn(ui, owner, plugin::pathNotSjisText(path));
        return std::nullopt;
    }
    // A 255-byte path still fits, with its zero at index 255; 256 bytes are refused.
    if (bytes.size() > plugin::TextBufferSize - 1) {
        warn(ui, owner, plugin::pathTooLongText(path, plugin::TextBufferSize - 1));
        return std::nullopt;
    }
    TextBuffer buffer{};
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return buffer;
}

QString notFoundText(const LibraryLoad& load)
{
    // The load error is added only when the file exists, so a plain missing file shows just its
    // path.
    QString text = load.path + QStringLiteral(" が見つかりません");
    // A file that is there but cannot be loaded says why.
    if (QFileInfo::exists(load.path) && !load.error.isEmpty())
        text += QStringLiteral("\r\n\r\n") + load.error;
    return text;
}

// Loads the library, finds its export and runs `call` with it; the library
// is unloaded when this returns, whichever way.
template <typename Function, typename Call>
void callLibrary(const CommandUi& ui, const AppPaths& paths, QWidget* owner, const char* baseName,
                 const char* exportName, Call&& call)
{
    // The path is built in paths.libraryDir from the base name, and `load` owns the library until
    // this function returns.
    const LibraryLoad load =
        ui.services().loadLibrary(sharedLibraryPath(paths.libraryDir, QString::fromLatin1(baseName)));
    if (!load.library) {
        warn(ui, owner, notFoundText(load));
        return;
    }
    // The export is looked up typed as `Function`; a missing name gives null.
    Function* function = load.library->function<Function>(exportName);
    if (!function) {
        warn(ui, owner, QStringLiteral("DLL内の関数が見つかりません"));
        return;
    }
    // The call runs synchronously, so the lambdas may capture the caller's buffers by reference.
    // `load` is destroyed at the closing brace, after the deferred deletions below.
    call(function);
    // Objects the library left for deferred deletion go while its code is
    // still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The widget pointer goes as an integer; a null owner is passed as 0.
plugin::WindowHandle handleOf(QWidget* window) { return reinterpret_cast<plugin::WindowHandle>(window); }

} // namespace

void showManualPage(const CommandUi& ui, const AppPaths& paths, QWidget* owner, const QString& pageFile)
{
    // The page path is checked before anything is loaded, so a refused path never loads the
    // viewer.
    const std::optional<TextBuffer> page = pathBuffer(ui, owner, paths.docFile(pageFile));
    if (!page)
        return;
    const TextBuffer caption = labelBuffer(plugin_texts::manualCaption(ui.appTitle));
    callLibrary<plugin::HTMLViewFunction>(
        ui, paths, owner, plugin::ViewerLibrary, plugin::ViewerExport, [&](plugin::HTMLViewFunction* view) {
            // `page` is known to hold a value here, since the empty case returned above.
            view(handleOf(owner), plugin::ViewerToken, caption.data(), page->data());
        });
}

void showVersionDialog(const CommandUi& ui, const AppPaths& paths, QWidget* owner)
{
    const TextBuffer caption = labelBuffer(plugin_texts::versionCaption(ui.appTitle));
    const TextBuffer version = labelBuffer(QString::fromUtf16(plugin_texts::Version));
    const TextBuffer edition = labelBuffer(QString::fromUtf16(plugin_texts::Edition));
    const TextBuffer years = labelBuffer(QString::fromUtf16(plugin_texts::Years));
    callLibrary<plugin::FormViewFunction>(
        ui, paths, owner, plugin::AboutLibrary, plugin::AboutExport, [&](plugin::FormViewFunction* view) {
            view(handleOf(owner), plugin::AboutToken, caption.data(), version.data(), edition.data(), years.data());
        });
}

// Both paths are checked before the picker library is loaded; either refusal returns an empty
// string after its warning.
QString chooseImportFolder(const CommandUi& ui, const AppPaths& paths, QWidget* owner, const QString& listFileName)
{
    const std::optional<TextBuffer> ownFolder = pathBuffer(ui, owner, paths.appDir);
    if (!ownFolder)
        return {};
    const std::optional<TextBuffer> fileName = pathBuffer(ui, owner, listFileName);
    if (!fileName)
        return {};
    const TextBuffer title = labelBuffer(QString::fromUtf16(plugin_texts::ImportTitle));
    // An all-zero buffer is an empty string, so no folder is selected at the start.
    const TextBuffer initial{};
    // Zeroed, so a picker that writes nothing reads back as an empty string.
    std::array<char, plugin::FolderBufferSize> result{};
    // Stays false when the load or the lookup failed, so the untouched result is never read as a
    // choice.
    bool called = false;
    callLibrary<plugin::FolDlgDispFunction>(
        ui, paths, owner, plugin::PickerLibrary, plugin::PickerExport, [&](plugin::FolDlgDispFunction* pick) {
            pick(result.data(), handleOf(owner), plugin::PickerToken, ownFolder->data(), fileName->data(),
                 title.data(), plugin::DesktopRoot, initial.data());
            called = true;
        });
    // A result without its terminating zero is no path.
    const size_t length = strnlen(result.data(), result.size());
    // A length equal to the buffer size (513) means no zero was found anywhere in it.
    if (!called || length == result.size())
        return {};
    // The result is decoded back from Shift-JIS.
    return toQString(std::string_view(result.data(), length));
}

} // namespace yb
