/*
 * Checks the message boxes built from a MessageRequest. The kind sets the title and icon, and the
 * button set decides the captions, the default button and what Escape answers. The close box
 * always answers Cancel, and a requested focus picks the default button only when the set contains
 * it. messageAnswer reads the result once the box has been dismissed by a key, a click or close.
 * buildErrorBox gives a separate single-OK box with a critical icon under a given owner.
 */
#include "platform/message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <map>

using namespace yb;

namespace {

// Captions by standard button, as the box shows them.
std::map<QMessageBox::StandardButton, QString> captions(const QMessageBox& box)
{
    // Keyed by standard button, so the comparison ignores the order of the buttons in the box.
    std::map<QMessageBox::StandardButton, QString> out;
    for (QAbstractButton* b : box.buttons())
        out[box.standardButton(b)] = b->text();
    return out;
}

void pressKey(QWidget* w, int key)
{
    // sendEvent delivers the key at once, so the box's state and answer can be checked right
    // after.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// One button set: the captions its buttons must show, which button is the default, and what Escape
// answers.
struct SetCase {
    MsgButtons buttons;
    std::map<QMessageBox::StandardButton, QString> captions;
    QMessageBox::StandardButton first;
    MsgAnswer escapeAnswer;
};

const QString kOk = QStringLiteral("OK");
const QString kYes = QStringLiteral("はい(&Y)");
const QString kNo = QStringLiteral("いいえ(&N)");
const QString kCancel = QStringLiteral("キャンセル");

// Escape answers Cancel when the set has a Cancel button, No for Yes/No, and Ok for a lone OK.
const SetCase kSets[] = {
    {MsgButtons::Ok, {{QMessageBox::Ok, kOk}}, QMessageBox::Ok, MsgAnswer::Ok},
    {MsgButtons::YesNo, {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}}, QMessageBox::Yes, MsgAnswer::No},
    {MsgButtons::YesNoCancel, {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}},
     QMessageBox::Yes, MsgAnswer::Cancel},
    {MsgButtons::OkCancel, {{QMessageBox::Ok, kOk}, {QMessageBox::Cancel, kCancel}}, QMessageBox::Ok,
     MsgAnswer::Cancel},
};

// Defaults to the confirmation kind with a fixed question, and leaves focus at MessageRequest's
// default.
MessageRequest request(MsgButtons buttons, MsgKind kind = MsgKind::Confirmation)
{
    MessageRequest req;
    req.kind = kind;
    req.text = QStringLiteral("保存しますか?");
    req.buttons = buttons;
    return req;
}

} // namespace

TEST(MessageBoxes, TitleAndIconFollowTheKind)
{
    const struct { MsgKind kind; const char* title; QMessageBox::Icon icon; } cases[] = {
        {MsgKind::Warning, "警告", QMessageBox::Warning},
        {MsgKind::Information, "情報", QMessageBox::Information},
        {MsgKind::Confirmation, "確認", QMessageBox::Question},
    };
    for (const auto& c : cases) {
        MessageRequest req = request(MsgButtons::Ok, c.kind);
        // Tags and an ampersand in the text must come back unchanged, with the box kept in
        // plain-text format.
        req.text = QStringLiteral("<b>ファイル</b> & 名前");
        auto box = buildMessageBox(nullptr, req);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->text(), req.text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "message texts are never mark-up";
    }
}

TEST(MessageBoxes, ButtonSetsCaptionsDefaultAndEscape)
{
    for (const auto& c : kSets) {
        auto box = buildMessageBox(nullptr, request(c.buttons));
        EXPECT_EQ(captions(*box), c.captions) << int(c.buttons);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.first) << int(c.buttons);

        // Shown first, so that isVisible turning false proves Escape dismissed the box.
        box->show();
        pressKey(box.get(), Qt::Key_Escape);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(messageAnswer(*box), c.escapeAnswer) << int(c.buttons);
    }
}

TEST(MessageBoxes, CloseBoxAnswersCancelWhateverTheButtons)
{
    for (const auto& c : kSets) {
        auto box = buildMessageBox(nullptr, request(c.buttons));
        box->show();
        // Once close succeeds, the answer is Cancel even for the OK-only set, which has no Cancel
        // button.
        EXPECT_TRUE(box->close());
        EXPECT_EQ(messageAnswer(*box), MsgAnswer::Cancel) << int(c.buttons);
    }
}

TEST(MessageBoxes, EachButtonGivesItsAnswer)
{
    const struct { QMessageBox::StandardButton button; MsgAnswer answer; } cases[] = {
        {QMessageBox::Yes, MsgAnswer::Yes},
        {QMessageBox::No, MsgAnswer::No},
        {QMessageBox::Cancel, MsgAnswer::Cancel},
    };
    for (const auto& c : cases) {
        auto box = buildMessageBox(nullptr, request(MsgButtons::YesNoCancel));
        box->show();
        // A fresh box for each button, so each click is the only thing that decides messageAnswer.
        box->button(c.button)->click();
        EXPECT_EQ(messageAnswer(*box), c.answer);
    }
    auto ok = buildMessageBox(nullptr, request(MsgButtons::OkCancel));
    ok->show();
    ok->button(QMessageBox::Ok)->click();
    EXPECT_EQ(messageAnswer(*ok), MsgAnswer::Ok);
}

TEST(MessageBoxes, FocusChoosesTheButtonThatEnterAnswers)
{
    MessageRequest req = request(MsgButtons::YesNoCancel);
    // A focus the set contains becomes the default button, so Return answers No.
    req.focus = MsgAnswer::No;
    auto box = buildMessageBox(nullptr, req);
    EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
    box->show();
    pressKey(box.get(), Qt::Key_Return);
    EXPECT_EQ(messageAnswer(*box), MsgAnswer::No);

    // A focus the set does not have leaves the first button.
    req = request(MsgButtons::YesNo);
    req.focus = MsgAnswer::Cancel;
    auto yesNo = buildMessageBox(nullptr, req);
    EXPECT_EQ(yesNo->standardButton(yesNo->defaultButton()), QMessageBox::Yes);
}

TEST(MessageBoxes, ErrorBoxHasStopIconOneOkAndTheGivenTitle)
{
    QWidget owner;
    // The error box takes the owner as its parent and the given title as it is.
    auto box = buildErrorBox(&owner, QStringLiteral("Yamabuki"), QStringLiteral("ファイル \"x\". y を作成できません"));
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Yamabuki"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    // A single OK button, which Escape also dismisses below.
    EXPECT_EQ(captions(*box), (std::map<QMessageBox::StandardButton, QString>{{QMessageBox::Ok, kOk}}));
    box->show();
    pressKey(box.get(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
}
