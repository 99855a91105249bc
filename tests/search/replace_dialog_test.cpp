// The replace dialog's texts: the 255-byte limit cut at a character's start,
// bytes put in kept exactly until the field is edited, the buttons that
// search enabled only with a find text.
#include "search/replace_dialog.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace yb {
namespace {

using yb::testing::J;

// Traced: 254 a's plus a 2-byte kanji is 256 bytes, and the kanji would span bytes 254 and 255, so
// it goes whole, giving 254; with 253 a's the kanji fits at 253..254 and only the b goes; a CRLF
// at 254..255 goes as one unit.
TEST(ReplaceDialogText, CutAtACharactersStart)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string want;
    };
    const std::string kanji = J("検");
    const Case cases[] = {
        {"short texts stay", "abc", "abc"},
        {"255 bytes stay", std::string(255, 'a'), std::string(255, 'a')},
        {"256 single bytes: 255", std::string(256, 'a'), std::string(255, 'a')},
        {"a double-byte character across the limit goes whole", std::string(254, 'a') + kanji,
         std::string(254, 'a')},
        {"double-byte characters up to the limit", std::string(253, 'a') + kanji + "b",
         std::string(253, 'a') + kanji},
        {"a line end is not split", std::string(254, 'a') + "\r\n", std::string(254, 'a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutAtCharacter(c.bytes, ReplaceDialog::MaxFindBytes), c.want) << c.name;
}

TEST(ReplaceDialogText, BytesPutInAreKeptUntilTheFieldIsEdited)
{
    ReplaceDialog dialog(nullptr);
    // ED 40 is one of two codes of its character; the other is FA 5C.
    dialog.setFindBytes("x\xED\x40");
    EXPECT_EQ(*dialog.findText().bytes, "x\xED\x40");
    dialog.findEdit->setText(dialog.findEdit->text() + QStringLiteral("y"));
    // Any edit reads the bytes anew from the shown text.
    EXPECT_EQ(*dialog.findText().bytes, "x\xFA\x5Cy") << "edited text is taken as it reads";

    dialog.setFindBytes("x\x85\x40");   // no character
    EXPECT_EQ(*dialog.findText().bytes, "x\x85\x40");
    dialog.findEdit->setText(dialog.findEdit->text() + QStringLiteral("y"));
    // An empty result means there are no bytes to search with.
    EXPECT_FALSE(dialog.findText().bytes) << "what the field shows has no Shift-JIS form";

    dialog.setFindBytes("a\r\nb");
    EXPECT_EQ(*dialog.findText().bytes, "a\r\nb");
}

// Each typed character is 2 bytes, so 127 of them make 254 and a 128th would reach 256, over the
// 255 limit.
TEST(ReplaceDialogText, TypedTextIsHeldTo255Bytes)
{
    ReplaceDialog dialog(nullptr);
    dialog.findEdit->setFocus();
    for (int i = 0; i < 130; ++i)
        QTest::sendKeyEvent(QTest::Click, dialog.findEdit, Qt::Key_unknown, QStringLiteral("あ"), Qt::NoModifier);
    EXPECT_EQ(dialog.findEdit->text(), QString(127, QChar(u'あ')));
    EXPECT_EQ(dialog.findText().bytes->size(), 254u);
}

// The three searching buttons follow whether the find field is empty; Close is always enabled, and
// the dialog is modeless.
TEST(ReplaceDialogText, SearchingButtonsNeedAFindText)
{
    ReplaceDialog dialog(nullptr);
    for (QPushButton* b : {dialog.findNextButton, dialog.replaceButton, dialog.replaceAllButton})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(dialog.closeButton->isEnabled());
    dialog.findEdit->setText(QStringLiteral("a"));
    for (QPushButton* b : {dialog.findNextButton, dialog.replaceButton, dialog.replaceAllButton})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(dialog.isModal());
}

} // namespace
} // namespace yb
