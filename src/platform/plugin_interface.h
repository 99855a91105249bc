// What the program and its three plug-in libraries agree on: the file names,
// the one export of each library with its arguments in order, the token each
// library checks, the sizes of the text buffers, and the texts both sides
// show about a path that cannot be passed. Both sides include this header,
// so the exports and the calls cannot drift apart.
//
// A window handle is the caller's QWidget* as a pointer-sized value; texts
// are zero-terminated Shift-JIS strings in buffers of the caller. Nothing
// allocated by one side is freed by the other.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace yb::plugin {

using WindowHandle = std::uintptr_t;
using Token = std::uint32_t;

// The about box: caption, version, edition label, years.
inline constexpr char AboutLibrary[] = "ymabt20";
inline constexpr char AboutExport[] = "FormView";
inline constexpr Token AboutToken = 0x59624162u;
using FormViewFunction = void(WindowHandle owner, Token token, const char* caption, const char* version,
                              const char* edition, const char* years);

// The HTML viewer: caption, then the page (a file path or a web address).
inline constexpr char ViewerLibrary[] = "ymweb10";
inline constexpr char ViewerExport[] = "HTMLView";
inline constexpr Token ViewerToken = 0x59625765u;
using HTMLViewFunction = void(WindowHandle owner, Token token, const char* caption, const char* page);

// The folder picker: result buffer (FolderBufferSize bytes or more), owner,
// token, the folder that may not be chosen, the file the chosen folder must
// hold, the text above the tree (null: the default), the root as a shell
// shell folder number (0: the desktop, the whole tree), the folder selected
// at the start (null or empty: none).
inline constexpr char PickerLibrary[] = "ymfol1";
inline constexpr char PickerExport[] = "FolDlgDisp";
inline constexpr Token PickerToken = 0x59624666u;
using FolDlgDispFunction = void(char* result, WindowHandle owner, Token token, const char* ownFolder,
                                const char* fileName, const char* title, std::int32_t root, const char* initial);

// The caller's buffers for texts it passes, the terminating zero included.
inline constexpr std::size_t TextBufferSize = 256;
// The folder picker's result: 512 bytes of path and the terminating zero.
inline constexpr std::size_t FolderBufferSize = 513;

// Shell folder numbers the folder picker knows.
inline constexpr std::int32_t DesktopRoot = 0;
inline constexpr std::int32_t DocumentsRoot = 5;
inline constexpr std::int32_t DesktopFolderRoot = 16;
inline constexpr std::int32_t DrivesRoot = 17;
inline constexpr std::int32_t ProfileRoot = 40;

// A path is passed whole or not at all: a path cut to fit names another
// file, and one with "?" for a character Shift-JIS lacks names none.
// (Built with fromUtf8, so the text never points into a library's image.)
inline QString pathTooLongText(const QString& path, std::size_t maxBytes)
{
    return QString::fromUtf8("パスが長すぎるため使用できません（Shift-JISで%1バイトまで）：\r\n\r\n%2")
        .arg(maxBytes)
        .arg(path);
}

inline QString pathNotSjisText(const QString& path)
{
    return QString::fromUtf8("パスにShift-JISで表せない文字があるため使用できません：\r\n\r\n%1").arg(path);
}

} // namespace yb::plugin
