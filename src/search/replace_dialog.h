// replaceDialog: the modeless find-and-replace dialog over the main window,
// in Japanese: a find field, a replace field and the buttons 次を検索, 置換,
// すべて置換 and 閉じる. It searches forwards only, with letter case
// significant, so it offers no case, word or direction choices. It lives as
// long as its owner and keeps both texts between openings.
//
// The find text holds at most 255 bytes of Shift-JIS, cut at a character's
// start. Put in as bytes (from the editor's selection), it stays exactly
// those bytes while the field is not edited, so undecodable bytes and
// characters with two codes are searched for as they are. The buttons that
// search are enabled only while there is a find text.
#pragma once

#include "search/search_text.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace yb {

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr size_t MaxFindBytes = 255;

    explicit ReplaceDialog(QWidget* owner);

    QLineEdit* findEdit = nullptr;
    QLineEdit* replaceEdit = nullptr;
    QPushButton* findNextButton = nullptr;          // 次を検索
    QPushButton* replaceButton = nullptr;       // 置換
    QPushButton* replaceAllButton = nullptr;   // すべて置換
    QPushButton* closeButton = nullptr;         // 閉じる

    SearchText findText() const;
    SearchText replaceText() const;
    // Cut to MaxFindBytes at a character's start.
    void setFindBytes(std::string bytes);

signals:
    void findNextClicked();
    void replaceClicked(bool all);

private:
    void findEdited(const QString& text);
    void updateButtons();

    // The bytes last put in; valid while the field shows them.
    std::string findBytes_;
    QString findBytesShown_;
};

// bytes cut to at most max bytes, never inside a double-byte character or
// between the CR and LF of a line end.
std::string cutAtCharacter(std::string bytes, size_t max);

} // namespace yb
