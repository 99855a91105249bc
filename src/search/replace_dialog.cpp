/*
 * Builds the replace dialog and keeps its find text within MaxFindBytes of Shift-JIS. setFindBytes
 * remembers the bytes it puts in together with their decoded form, and findText returns those
 * exact bytes as long as the field still shows that form; any other field text is converted as
 * typed. findEdited cuts typed text by writing a shorter text back, and the textChanged signal
 * this raises then updates the buttons.
 */
#include "search/replace_dialog.h"

#include "common/qt_sjis.h"
#include "sjis/sjis.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace yb {

// Keeps the first max bytes, or max - 1 when the first dropped byte would split a character or a
// CR LF. Example: max 255 with a double-byte character at bytes 254 and 255 (counting from 1)
// keeps 254 bytes.
std::string cutAtCharacter(std::string bytes, size_t max)
{
    if (bytes.size() <= max)
        return bytes;
    // One step back is enough, since a character and a CR LF line end are each at most two bytes.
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
    // Adds up each character's Shift-JIS length and stops before the first one that would pass
    // max. Example: with max 255, 127 two-byte characters make 254 bytes; a further two-byte
    // character would make 256, so 127 characters are kept.
    size_t bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair counts as one character; a high surrogate at the end without its low
        // half counts alone.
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

    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("TXT_FIND"));
    replaceEdit = new QLineEdit(this);
    replaceEdit->setObjectName(QStringLiteral("TXT_REPLACE"));
    auto* findLabel = new QLabel(QStringLiteral("検索する文字列:"), this);
    findLabel->setBuddy(findEdit);
    auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列:"), this);
    replaceLabel->setBuddy(replaceEdit);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    findNextButton = button("BTN_FIND", QStringLiteral("次を検索"));
    replaceButton = button("BTN_REPLACE", QStringLiteral("置換"));
    replaceAllButton = button("BTN_REPLACE_ALL", QStringLiteral("すべて置換"));
    closeButton = button("BTN_CLOSE", QStringLiteral("閉じる"));
    // Enter in either field presses 次を検索.
    findNextButton->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replaceEdit, 1, 1);
    fields->setColumnMinimumWidth(1, 220);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findNextButton, replaceButton, replaceAllButton, closeButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(findEdit, &QLineEdit::textChanged, this, &ReplaceDialog::findEdited);
    connect(findNextButton, &QPushButton::clicked, this, &ReplaceDialog::findNextClicked);
    connect(replaceButton, &QPushButton::clicked, this, [this] { emit replaceClicked(false); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { emit replaceClicked(true); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Run once here so that the buttons start disabled, since the find field starts empty.
    updateButtons();
}

void ReplaceDialog::findEdited(const QString& text)
{
    // The text setFindBytes put in is not cut again; cutAtCharacter has already cut its bytes.
    if (text != findBytesShown_) {
        const QString fitting = cutTyped(text, MaxFindBytes);
        // The cut text is set back into the field; the textChanged this raises comes back with
        // text that fits, and that call updates the buttons.
        if (fitting != text) {
            findEdit->setText(fitting); // comes back here
            return;
        }
    }
    updateButtons();
}

void ReplaceDialog::updateButtons()
{
    const bool any = !findEdit->text().isEmpty();
    findNextButton->setEnabled(any);
    replaceButton->setEnabled(any);
    replaceAllButton->setEnabled(any);
}

SearchText ReplaceDialog::findText() const
{
    const QString shown = findEdit->text();
    // Before any setFindBytes, findBytesShown_ is null, and Qt compares a null string equal to an
    // empty field; the isNull test keeps that case on the typed path.
    if (!findBytesShown_.isNull() && shown == findBytesShown_)
        return {shown, findBytes_};
    return SearchText::fromTyped(shown);
}

SearchText ReplaceDialog::replaceText() const { return SearchText::fromTyped(replaceEdit->text()); }

void ReplaceDialog::setFindBytes(std::string bytes)
{
    // findBytesShown_ is set before setText, so the findEdited that setText raises recognises the
    // shown form and leaves it uncut.
    findBytes_ = cutAtCharacter(std::move(bytes), MaxFindBytes);
    findBytesShown_ = toQString(findBytes_);
    findEdit->setText(findBytesShown_);
}

} // namespace yb
