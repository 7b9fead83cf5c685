// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/error_reporter.h"
#include "support/test_doubles.h"

#include <gtest/gtest.h>

namespace zv::app {
namespace {

class ErrorReporterTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("LANGUAGE", "en"); }
    void TearDown() override { setMainWindowCloser({}); }
    testing::InstalledDoubles doubles;
};

TEST_F(ErrorReporterTest, ComposesSevenLinesSeparatedByCrLf)
{
    EXPECT_EQ(errorReportText(QStringLiteral("Sub_Main"), 13, QStringLiteral("Zarvello"), QStringLiteral("Type mismatch")),
        QStringLiteral("Programm generated error\r\n\r\nAt module:\tSub_Main\r\nError code:\t13\r\n"
                       "Source:\tZarvello\r\n\r\nDescribe:\tType mismatch"));
    EXPECT_EQ(errorReportText(QStringLiteral("SetSBrdCol"), -5, QString(), QString()),
        QStringLiteral("Programm generated error\r\n\r\nAt module:\tSetSBrdCol\r\nError code:\t-5\r\n"
                       "Source:\t\r\n\r\nDescribe:\t"));
}

TEST_F(ErrorReporterTest, ShowsOneExclamationBoxThenClosesTheWindowAndEnds)
{
    int closes = 0;
    setMainWindowCloser([&] {
        ++closes;
        doubles.lifetime.endProgram();
        return true;
    });
    ReportError(QStringLiteral("frmAbout_Load"), 5, QStringLiteral("src"), QStringLiteral("desc"));
    ASSERT_EQ(doubles.messageBox.shown.size(), 1);
    EXPECT_EQ(doubles.messageBox.shown[0].style, 48);
    EXPECT_EQ(doubles.messageBox.shown[0].title, QStringLiteral("Programm generated error"));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(doubles.lifetime.ended());
}

TEST_F(ErrorReporterTest, EndsTheProgramWhenThereIsNoWindow)
{
    ReportError(QStringLiteral("Sub_Main"), 13, QString(), QString());
    EXPECT_EQ(doubles.lifetime.endCount, 1);
}

TEST_F(ErrorReporterTest, TrapTurnsFailuresIntoOneReportAndSkipsTheRest)
{
    bool after = false;
    const bool ok = trapFailures("dlgOpen_Load", [&] {
        throw Failure(75, QStringLiteral("SettingsStore"), QStringLiteral("Cannot write"));
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    ASSERT_EQ(doubles.messageBox.shown.size(), 1);
    EXPECT_TRUE(doubles.messageBox.shown[0].text.contains(QStringLiteral("At module:\tdlgOpen_Load\r\nError code:\t75")));
    EXPECT_TRUE(trapFailures("x", [] {}));
}

} // namespace
} // namespace zv::app
