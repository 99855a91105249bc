// Text from outside turned into Shift-JIS: characters it cannot hold become
// "〓", never "?", and are counted with the first of them named.
#include "common/qt_sjis.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(QtSjis, CharactersShiftJisCannotHoldAreMarkedAndCounted)
{
    struct Case {
        const char* name;
        QString text;
        std::string bytes;
        int unmappable;
        QString first;
    };
    // Each character that cannot be held, an emoji included, becomes one two-byte marker. A '?'
    // already in the text passes through as itself, so the marker can be told apart from it. Each
    // replaced character adds one to the count, and the first one is kept for reporting.
    const Case cases[] = {
        {"all mappable", QString::fromUtf8("日本ｱ?a"), "\x93\xfa\x96\x7b\xb1?a", 0, {}},
        {"hangul, emoji, accent, euro", QString::fromUtf8("A한😀Bé€"), "A\x81\xac\x81\xac" "B\x81\xac\x81\xac", 4,
         QString::fromUtf8("한")},
        {"a question mark of its own stays", QString::fromUtf8("?é?"), "?\x81\xac?", 1, QString::fromUtf8("é")},
        {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x"), "\x81\xacx", 1, QString(QChar(0xD800))},
        {"empty", QString(), "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SjisConversion r = toSjisMarkingUnmappable(c.text);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.unmappable, c.unmappable);
        EXPECT_EQ(r.firstUnmappable, c.first);
    }
}

TEST(QtSjis, TheQuestionNamesTheFirstCharacterItsCodeAndTheCount)
{
    // The question quotes the first unmappable character with its U+ code and gives the count, 3
    // here. When only one character is unmappable, as in "x😀", the count phrase is left out.
    const QString many = unmappableQuestion(toSjisMarkingUnmappable(QString::fromUtf8("A한😀Bé")));
    EXPECT_TRUE(many.contains(QString::fromUtf8("「한」(U+D55C)"))) << many.toStdString();
    EXPECT_TRUE(many.contains(QStringLiteral("3文字")));  // 한, 😀 and é
    const QString one = unmappableQuestion(toSjisMarkingUnmappable(QString::fromUtf8("x😀")));
    EXPECT_TRUE(one.contains(QString::fromUtf8("「😀」(U+1F600)"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("文字含まれ")));
}

} // namespace
} // namespace yb
