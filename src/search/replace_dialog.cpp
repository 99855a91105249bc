#include "search/replace_dialog.h"

#include "common/qt_sjis.h"
#include "sjis/sjis.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace yb {

std::string cutAtCharacter(std::string bytes, size_t max)
{
    if (bytes.size() <= max)
        return bytes;
    size_t cut = max;
    if (sjis::isTrailByte(bytes, cut) || (bytes[cut - 1] == '\r' && bytes[cut] == '\n'))
        --cut;
    bytes.resize(cut);
    return bytes;
}

namespace {

// text cut to the characters whose Shift-JIS form fits max bytes.
QString cutTyped(const QString& text, size_t max)
{
    size_t bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        bytes += toSjis(text.mid(i, n)).size();
        if (bytes > max)
            break;
        i += n;
    }
    return text.left(i);
}

} // namespace

ReplaceDialog::ReplaceDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("置換"));
    setModal(false);

    TXT_FIND = new QLineEdit(this);
    TXT_FIND->setObjectName(QStringLiteral("TXT_FIND"));
    TXT_REPLACE = new QLineEdit(this);
    TXT_REPLACE->setObjectName(QStringLiteral("TXT_REPLACE"));
    auto* findLabel = new QLabel(QStringLiteral("検索する文字列:"), this);
    findLabel->setBuddy(TXT_FIND);
    auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列:"), this);
    replaceLabel->setBuddy(TXT_REPLACE);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BTN_FIND = button("BTN_FIND", QStringLiteral("次を検索"));
    BTN_REPLACE = button("BTN_REPLACE", QStringLiteral("置換"));
    BTN_REPLACE_ALL = button("BTN_REPLACE_ALL", QStringLiteral("すべて置換"));
    BTN_CLOSE = button("BTN_CLOSE", QStringLiteral("閉じる"));
    BTN_FIND->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(TXT_FIND, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(TXT_REPLACE, 1, 1);
    fields->setColumnMinimumWidth(1, 220);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BTN_FIND, BTN_REPLACE, BTN_REPLACE_ALL, BTN_CLOSE})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(TXT_FIND, &QLineEdit::textChanged, this, &ReplaceDialog::findEdited);
    connect(BTN_FIND, &QPushButton::clicked, this, &ReplaceDialog::findNextClicked);
    connect(BTN_REPLACE, &QPushButton::clicked, this, [this] { emit replaceClicked(false); });
    connect(BTN_REPLACE_ALL, &QPushButton::clicked, this, [this] { emit replaceClicked(true); });
    connect(BTN_CLOSE, &QPushButton::clicked, this, &QDialog::close);
    updateButtons();
}

void ReplaceDialog::findEdited(const QString& text)
{
    if (text != findBytesShown_) {
        const QString fitting = cutTyped(text, MaxFindBytes);
        if (fitting != text) {
            TXT_FIND->setText(fitting); // comes back here
            return;
        }
    }
    updateButtons();
}

void ReplaceDialog::updateButtons()
{
    const bool any = !TXT_FIND->text().isEmpty();
    BTN_FIND->setEnabled(any);
    BTN_REPLACE->setEnabled(any);
    BTN_REPLACE_ALL->setEnabled(any);
}

SearchText ReplaceDialog::findText() const
{
    const QString shown = TXT_FIND->text();
    if (!findBytesShown_.isNull() && shown == findBytesShown_)
        return {shown, findBytes_};
    return SearchText::fromTyped(shown);
}

SearchText ReplaceDialog::replaceText() const { return SearchText::fromTyped(TXT_REPLACE->text()); }

void ReplaceDialog::setFindBytes(std::string bytes)
{
    findBytes_ = cutAtCharacter(std::move(bytes), MaxFindBytes);
    findBytesShown_ = toQString(findBytes_);
    TXT_FIND->setText(findBytesShown_);
}

} // namespace yb
