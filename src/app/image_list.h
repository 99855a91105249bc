// ImageList1: the ten 16 x 16 pictures of the tool bar and the editor's
// pop-up menu, drawn by the program itself.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace yb {

// Picture numbers, in the list's order.
enum ImageListIndex {
    ImgCut = 0,
    ImgCopy = 1,
    ImgPaste = 2,
    ImgUndo = 3,
    ImgDelete = 4,
    ImgNew = 5,
    ImgOpen = 6,
    ImgSave = 7,
    ImgPrintPreview = 8,
    ImgPrint = 9,
};
constexpr int ImageListCount = 10;
constexpr int ImageListSize = 16;

// Picture `index` drawn `size` pixels square (transparent background); an
// index outside the list gives a null pixmap.
QPixmap imageListPixmap(int index, int size = ImageListSize);
// The picture as an icon, drawn at 16 px and at 24, 32 and 48 px for
// screens that scale; an index outside the list gives a null icon.
QIcon imageListIcon(int index);

} // namespace yb
