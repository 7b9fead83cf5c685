// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/failure.h"
#include "app/settings.h"
#include "support/test_doubles.h"

#include <gtest/gtest.h>

#include <optional>

namespace zv::app {
namespace {

// Sets LC_ALL for one test and puts the old value back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
        : m_old(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", name);
    }
    ~ScopedLocale() { qputenv("LC_ALL", m_old); }

private:
    QByteArray m_old;
};

struct WholeNumberCase {
    const char* locale;
    const char* text;
    std::optional<int> value; // nullopt: failure
    int failure;
};

TEST(SettingsConversion, WholeNumbersRoundHalfToEvenAndReportFailures)
{
    const WholeNumberCase cases[] = {
        {"C", "0", 0, 0},
        {"C", " 2 ", 2, 0},
        {"C", "2.5", 2, 0},
        {"C", "3.5", 4, 0},
        {"C", "-2.5", -2, 0},
        {"C", "32767", 32767, 0},
        {"C", "-32768", -32768, 0},
        {"C", "32767.5", std::nullopt, FAILURE_OVERFLOW},
        {"C", "40000", std::nullopt, FAILURE_OVERFLOW},
        {"C", "abc", std::nullopt, FAILURE_TYPE_MISMATCH},
        {"C", "", std::nullopt, FAILURE_TYPE_MISMATCH},
        {"C", "1,5", std::nullopt, FAILURE_TYPE_MISMATCH},
        {"ru_RU.UTF-8", "1,5", 2, 0},
        {"ru_RU.UTF-8", "0,5", 0, 0},
        {"de_DE.UTF-8", "7,5", 8, 0},
    };
    for (const WholeNumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + c.text + "'");
        ScopedLocale locale(c.locale);
        if (c.value) {
            EXPECT_EQ(toWholeNumber(QString::fromUtf8(c.text)), *c.value);
        } else {
            try {
                toWholeNumber(QString::fromUtf8(c.text));
                ADD_FAILURE() << "no failure";
            } catch (const Failure& f) {
                EXPECT_EQ(f.number(), c.failure);
            }
        }
    }
}

TEST(SettingsConversion, TrueFalseAcceptsWordsInAnyCaseAndNumbers)
{
    ScopedLocale locale("C");
    EXPECT_TRUE(toTrueFalse(QStringLiteral("True")));
    EXPECT_TRUE(toTrueFalse(QStringLiteral("true")));
    EXPECT_TRUE(toTrueFalse(QStringLiteral("1")));
    EXPECT_TRUE(toTrueFalse(QStringLiteral("-1")));
    EXPECT_FALSE(toTrueFalse(QStringLiteral("FALSE")));
    EXPECT_FALSE(toTrueFalse(QStringLiteral("0")));
    EXPECT_THROW(toTrueFalse(QStringLiteral("yes")), Failure);
    EXPECT_THROW(toTrueFalse(QString()), Failure);
}

TEST(SettingsConversion, NumbersAndTwips)
{
    ScopedLocale locale("C");
    EXPECT_EQ(toNumber(QStringLiteral("1.0")), 1.0);
    EXPECT_NE(toNumber(QStringLiteral("2")), 1.0);
    EXPECT_FLOAT_EQ(toTwips(QStringLiteral("3585")), 3585.0f);
    EXPECT_THROW(toTwips(QStringLiteral("abc")), Failure);
    EXPECT_THROW(toNumber(QStringLiteral("inf")), Failure);
    EXPECT_THROW(toTwips(QStringLiteral("1e300")), Failure);
}

TEST(SettingsConversion, TwipsTextUsesTheUsersDecimalSeparator)
{
    {
        ScopedLocale locale("C");
        EXPECT_EQ(twipsText(150), QStringLiteral("150"));
        EXPECT_EQ(twipsText(-45), QStringLiteral("-45"));
        EXPECT_EQ(twipsText(1234.5), QStringLiteral("1234.5"));
    }
    {
        ScopedLocale locale("ru_RU.UTF-8");
        EXPECT_EQ(twipsText(1234.5), QStringLiteral("1234,5"));
        EXPECT_FLOAT_EQ(toTwips(twipsText(1234.5)), 1234.5f);
    }
}

TEST(SettingsStore, ReadGivesDefaultWhenAbsentAndStoredTextOtherwise)
{
    testing::InstalledDoubles doubles;
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("10")), QStringLiteral("10"));
    WriteSetting(QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("300"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("10")), QStringLiteral("300"));
    // Safety/Menu and Settings/Menu are different values.
    WriteSetting(QStringLiteral("Safety"), QStringLiteral("Menu"), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings"), QStringLiteral("Menu"), QStringLiteral("True")), QStringLiteral("True"));
}

TEST(SettingsTable, HoldsEveryKeyWithItsDefault)
{
    EXPECT_EQ(SETTINGS.size(), 25);
    const SettingDef* height = findSetting(QStringLiteral("settings"), QStringLiteral("height"));
    ASSERT_NE(height, nullptr);
    EXPECT_STREQ(height->defaultText, "3585");
    EXPECT_STREQ(findSetting(QStringLiteral("Safety"), QStringLiteral("Quit"))->defaultText, "1");
    EXPECT_EQ(findSetting(QStringLiteral("Safety"), QStringLiteral("Nothing")), nullptr);
}

TEST(WindowModeNameTest, NamesTheThreeModesAndNothingElse)
{
    EXPECT_EQ(WindowModeName(0), QStringLiteral("Window"));
    EXPECT_EQ(WindowModeName(1), QStringLiteral("Opaque"));
    EXPECT_EQ(WindowModeName(2), QStringLiteral("Transperent"));
    EXPECT_EQ(WindowModeName(5), QString());
    EXPECT_EQ(WindowModeName(-1), QString());
}

} // namespace
} // namespace zv::app
