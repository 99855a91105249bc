#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QCoreApplication>
#include <QVBoxLayout>

using namespace yb;

namespace {

// A small dialog of the kind the program runs: an edit field and OK/Cancel,
// remembering what its accept and reject did.
class NameDialog : public QDialog {
public:
    explicit NameDialog(QWidget* parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("環境設定"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("EDT_NAME"));
        layout->addWidget(edit);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(this, &QDialog::finished, this, [this](int) { ++finishedCount; });
    }
    void accept() override
    {
        saved = edit->text();
        QDialog::accept();
    }
    void reject() override
    {
        ++rejects;
        QDialog::reject();
    }

    QLineEdit* edit;
    QDialogButtonBox* buttons;
    QString saved;
    int rejects = 0;
    int finishedCount = 0;
};

MessageRequest msg(const char* text, MsgButtons buttons = MsgButtons::YesNoCancel)
{
    MessageRequest req;
    req.kind = MsgKind::Confirmation;
    req.text = QString::fromUtf8(text);
    req.buttons = buttons;
    return req;
}

} // namespace

TEST(ScriptedUi, AnswersInOrderPerKindAndRecordsEveryRequestInOrder)
{
    ScriptedUi ui;
    QWidget owner;
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerMessage(MsgAnswer::No);
    ui.answerSaveFile(QStringLiteral("/tmp/a.txt"), 2);
    ui.answerFolder(QStringLiteral("/home/"));
    ui.answerOpenFile(std::nullopt);

    EXPECT_EQ(ui.message(&owner, msg("一つ目")), MsgAnswer::Yes);
    FileDialogRequest save;
    save.fileName = QStringLiteral("*.txt");
    save.filters = {QStringLiteral("*.txt"), QStringLiteral("*.txt"), QStringLiteral("*.*"), QStringLiteral("*.*"),
                    QStringLiteral("*.log"), QStringLiteral("*.log")};
    EXPECT_EQ(ui.saveFile(&owner, save), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(save.filterIndex, 2) << "the chosen filter is reported back";
    EXPECT_EQ(ui.message(nullptr, msg("二つ目", MsgButtons::YesNo)), MsgAnswer::No);
    ui.error(&owner, QStringLiteral("Yamabuki"), QStringLiteral("だめ"));
    FileDialogRequest open;
    open.filterIndex = 1;
    EXPECT_EQ(ui.openFile(&owner, open), std::nullopt);
    EXPECT_EQ(open.filterIndex, 1) << "cancelling keeps the filter";
    EXPECT_EQ(ui.browseFolder(&owner, QStringLiteral("選んで"), QStringLiteral("/tmp/")), QStringLiteral("/home/"));

    const auto& asked = ui.asked();
    ASSERT_EQ(asked.size(), 6u);
    const QStringList kinds = {QStringLiteral("message"), QStringLiteral("saveFile"), QStringLiteral("message"),
                               QStringLiteral("error"), QStringLiteral("openFile"), QStringLiteral("browseFolder")};
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i].kind, kinds[int(i)]) << i;
    EXPECT_EQ(asked[0].text, QStringLiteral("一つ目"));
    EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[1].file.fileName, QStringLiteral("*.txt"));
    EXPECT_EQ(asked[1].file.filterIndex, 0) << "recorded as asked, before the answer";
    EXPECT_EQ(asked[2].message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked[3].title, QStringLiteral("Yamabuki"));
    EXPECT_EQ(asked[3].text, QStringLiteral("だめ"));
    EXPECT_EQ(asked[5].title, QStringLiteral("選んで"));
    EXPECT_EQ(asked[5].initial, QStringLiteral("/tmp/"));
    EXPECT_EQ(ui.asked(QStringLiteral("message")).size(), 2u);
    EXPECT_TRUE(ui.unexpected().empty());
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

TEST(ScriptedUi, UnscriptedRequestsAreRecordedAndAnsweredWithNothing)
{
    ScriptedUi ui;
    ui.answerMessage(MsgAnswer::Ok);
    EXPECT_EQ(ui.message(nullptr, msg("ok")), MsgAnswer::Ok);
    EXPECT_EQ(ui.message(nullptr, msg("one too many")), MsgAnswer::Cancel);
    FileDialogRequest req;
    EXPECT_EQ(ui.openFile(nullptr, req), std::nullopt);
    EXPECT_EQ(ui.saveFile(nullptr, req), std::nullopt);
    EXPECT_EQ(ui.chooseFont(nullptr, QFont(), 8, 22), std::nullopt);
    EXPECT_EQ(ui.browseFolder(nullptr, {}, {}), std::nullopt);
    QString error;
    EXPECT_FALSE(ui.openExternally(QStringLiteral("http://example.com/"), &error));
    EXPECT_FALSE(error.isEmpty());
    NameDialog dialog;
    EXPECT_EQ(ui.exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.rejects, 1) << "closed as its Cancel would close it";

    const auto& unexpected = ui.unexpected();
    ASSERT_EQ(unexpected.size(), 7u);
    EXPECT_EQ(unexpected[0].text, QStringLiteral("one too many"));
    EXPECT_EQ(unexpected[1].kind, QStringLiteral("openFile"));
    EXPECT_EQ(unexpected[6].kind, QStringLiteral("exec"));
    EXPECT_EQ(ui.asked().size(), 8u);
}

TEST(ScriptedUi, FontRequestIsRecordedWithItsRange)
{
    ScriptedUi ui;
    QFont chosen(QStringLiteral("IPAGothic"), 14);
    ui.answerFont(chosen);
    QFont initial(QStringLiteral("ＭＳ Ｐゴシック"), 11);
    EXPECT_EQ(ui.chooseFont(nullptr, initial, 8, 22), chosen);
    const auto& a = ui.asked().at(0);
    EXPECT_EQ(a.kind, QStringLiteral("chooseFont"));
    EXPECT_EQ(a.font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(a.minSize, 8);
    EXPECT_EQ(a.maxSize, 22);
}

TEST(ScriptedUi, ExecLetsTheScriptWorkTheShownDialog)
{
    ScriptedUi ui;
    QWidget owner;
    bool sawVisible = false;
    ui.answerExec([&](QDialog* d) {
        auto* dialog = static_cast<NameDialog*>(d);
        sawVisible = dialog->isVisible();
        dialog->findChild<QLineEdit*>(QStringLiteral("EDT_NAME"))->setText(QStringLiteral("新しい名前"));
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return QDialog::Accepted;
    });

    NameDialog dialog(&owner);
    EXPECT_EQ(ui.exec(&dialog), QDialog::Accepted);
    EXPECT_TRUE(sawVisible);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.saved, QStringLiteral("新しい名前")) << "the dialog's own accept ran";
    EXPECT_EQ(dialog.finishedCount, 1) << "closed once, not again by the script's result";
    const auto& a = ui.asked().at(0);
    EXPECT_EQ(a.kind, QStringLiteral("exec"));
    EXPECT_EQ(a.title, QStringLiteral("環境設定"));
    EXPECT_EQ(a.owner, &owner);
}

TEST(ScriptedUi, ExecClosesTheDialogWithTheReturnedResult)
{
    ScriptedUi ui;
    ui.answerExec(QDialog::Accepted);
    ui.answerExec([](QDialog* d) {
        d->reject();
        return QDialog::Accepted;  // ignored: the dialog closed itself
    });
    NameDialog first;
    EXPECT_EQ(ui.exec(&first), QDialog::Accepted);
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_EQ(first.finishedCount, 1);
    EXPECT_FALSE(first.isVisible());
    NameDialog second;
    EXPECT_EQ(ui.exec(&second), QDialog::Rejected);
    EXPECT_EQ(second.rejects, 1);
    EXPECT_EQ(second.finishedCount, 1);
}

TEST(ScriptedUi, ExecOfADialogThatDeletesItselfOnClosing)
{
    ScriptedUi ui;
    ui.answerExec([](QDialog* d) {
        d->accept();
        return QDialog::Accepted;
    });
    auto* dialog = new NameDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EXPECT_EQ(ui.exec(dialog), QDialog::Accepted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ScriptedUi, OpenExternallyAndTheClock)
{
    ScriptedUi ui;
    ui.answerOpenExternally(true);
    ui.answerOpenExternally(false, QStringLiteral("開けません"));
    QString error;
    EXPECT_TRUE(ui.openExternally(QStringLiteral("mailto:a@example.com"), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(ui.openExternally(QStringLiteral("/tmp/readme09.txt"), &error));
    EXPECT_EQ(error, QStringLiteral("開けません"));
    ASSERT_EQ(ui.asked().size(), 2u);
    EXPECT_EQ(ui.asked()[0].text, QStringLiteral("mailto:a@example.com"));

    const QDateTime fixed(QDate(2019, 5, 1), QTime(9, 30, 0));
    ui.setNow(fixed);
    EXPECT_EQ(ui.now(), fixed);
    EXPECT_EQ(ui.now(), fixed);
    EXPECT_TRUE(ui.unexpected().empty());
    EXPECT_EQ(ui.asked().size(), 2u) << "reading the clock is no request";

    ScriptedUi unset;
    unset.now();
    ASSERT_EQ(unset.unexpected().size(), 1u);
    EXPECT_EQ(unset.unexpected()[0].kind, QStringLiteral("now"));
}

TEST(ScriptedUi, PendingAnswersAndClearRecords)
{
    ScriptedUi ui;
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerFolder(std::nullopt);
    ui.answerExec(QDialog::Rejected);
    EXPECT_EQ(ui.pendingAnswers(), 3u);
    EXPECT_EQ(ui.browseFolder(nullptr, {}, {}), std::nullopt);
    EXPECT_EQ(ui.pendingAnswers(), 2u);
    ui.clearRecords();
    EXPECT_TRUE(ui.asked().empty());
    EXPECT_EQ(ui.pendingAnswers(), 2u) << "scripted answers stay";
}
