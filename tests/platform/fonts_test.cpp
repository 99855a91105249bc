/*
 * Checks that the font substitutions map the Japanese face names stored in settings to installed
 * families. The mapping is checked both in Qt's substitution table and in the family a QFont
 * actually resolves to.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

using namespace yb;

TEST(Fonts, SettingsFacesResolveToInstalledIpaFamilies)
{
    // The substitutions must be installed before QFont::substitute or QFontInfo can see them. The
    // second test relies only on the list that fontSubstitutions returns.
    installFontSubstitutions();
    const QStringList installed = QFontDatabase::families();
    const struct { const char* face; const char* family; } cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf8(c.face);
        const QString family = QString::fromUtf8(c.family);
        EXPECT_TRUE(installed.contains(family)) << c.family << " is not installed";
        // Qt keeps substitutions in lower case.
        EXPECT_EQ(QFont::substitute(face).toLower().toStdString(), family.toLower().toStdString()) << c.face;
        // QFontInfo reports the family really used, so this catches a substitution that is
        // recorded but not applied.
        EXPECT_EQ(QFontInfo(QFont(face, 11)).family().toStdString(), c.family) << c.face << " is drawn with another face";
    }
}

TEST(Fonts, EveryTargetIsAnInstalledFamily)
{
    const QStringList installed = QFontDatabase::families();
    for (const auto& [face, family] : fontSubstitutions())
        EXPECT_TRUE(installed.contains(family)) << face.toStdString() << " -> " << family.toStdString();
}
