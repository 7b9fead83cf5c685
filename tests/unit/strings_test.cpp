// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/failure.h"
#include "app/strings.h"

#include <gtest/gtest.h>

namespace zv::app {
namespace {

using platform::Language;

const Language LANGUAGES[] = {Language::English, Language::Russian, Language::Turkish};

TEST(StringTables, HoldTheSameSeventyFiveIds)
{
    QList<int> expected;
    for (int id = 100; id <= 175; ++id) {
        if (id != 116)
            expected << id;
    }
    for (Language language : LANGUAGES)
        EXPECT_EQ(stringIds(language), expected) << platform::languageId(language);
}

TEST(StringTables, KeepTheRulesCallersRelyOn)
{
    const char* codes[] = {"USA", "RUS", "TUR"};
    int i = 0;
    for (Language language : LANGUAGES) {
        SCOPED_TRACE(platform::languageId(language));
        EXPECT_EQ(ResString(100, language), QString::fromLatin1(codes[i++]));
        for (int id : {102, 113, 114, 115})
            EXPECT_TRUE(ResString(id, language).startsWith(u'&')) << id;
        EXPECT_FALSE(ResString(119, language).contains(u'&'));
        for (int id : stringIds(language))
            EXPECT_FALSE(ResString(id, language).trimmed().isEmpty()) << id;
    }
    EXPECT_THROW(ResString(116, Language::English), Failure);
}

TEST(StringTables, EnglishTextsStandAsWrittenMisspellingsIncluded)
{
    EXPECT_EQ(ResString(131, Language::English), QStringLiteral("Input URL adres, or show local file, witch you want to open"));
    EXPECT_EQ(ResString(146, Language::English), QStringLiteral("Programm generated error"));
    EXPECT_EQ(ResString(154, Language::English), QStringLiteral("Transperent"));
    EXPECT_EQ(ResString(157, Language::English), QStringLiteral("Save postiton"));
    EXPECT_EQ(ResString(167, Language::English), QStringLiteral("Weight"));
    EXPECT_EQ(ResString(171, Language::English), QStringLiteral("Player's current"));
}

TEST(FlagIcon, ExistsInBothSizesForEachLanguage)
{
    for (Language language : LANGUAGES) {
        const QIcon icon = flagIcon(language);
        EXPECT_FALSE(icon.pixmap(32, 32).isNull());
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
    EXPECT_FALSE(appIcon().isNull());
}

} // namespace
} // namespace zv::app
