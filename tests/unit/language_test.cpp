// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/language.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include <gtest/gtest.h>

namespace zv::platform {
namespace {

TEST(Language, ComesFromTheFirstSetVariable)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {"", "", "", "ru_RU.UTF-8", Language::Russian},
        {"", "", "", "tr_TR.UTF-8", Language::Turkish},
        {"", "", "", "de_DE.UTF-8", Language::English},
        {"", "", "", "", Language::English},
        {"", "", "tr_TR", "ru_RU.UTF-8", Language::Turkish},
        {"", "ru_RU", "tr_TR", "en_US.UTF-8", Language::Russian},
        {"tr:ru", "ru_RU", "", "", Language::Turkish},
        {"", "C", "", "ru_RU.UTF-8", Language::English},
        {"", "", "", "ru_RU.KOI8-R@euro", Language::Russian},
    };
    const QByteArray saved[] = {qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    for (const Case& c : cases) {
        qputenv("LANGUAGE", c.language);
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(interfaceLanguage(), c.expected) << c.language << "|" << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
    qputenv("LANGUAGE", saved[0]);
    qputenv("LC_ALL", saved[1]);
    qputenv("LC_MESSAGES", saved[2]);
    qputenv("LANG", saved[3]);
    EXPECT_EQ(languageId(Language::English), 1033);
    EXPECT_EQ(languageId(Language::Russian), 1049);
    EXPECT_EQ(languageId(Language::Turkish), 1055);
}

TEST(Shell, NotepadAndExplorerOpenWithTheDesktopEverythingElseRunsInSh)
{
    EXPECT_EQ(desktopCommandFor(QStringLiteral("notepad /opt/z/whats_new_USA.txt")),
        (QStringList{QStringLiteral("xdg-open"), QStringLiteral("/opt/z/whats_new_USA.txt")}));
    EXPECT_EQ(desktopCommandFor(QStringLiteral("explorer https://example.org/a/")),
        (QStringList{QStringLiteral("xdg-open"), QStringLiteral("https://example.org/a/")}));
    EXPECT_EQ(desktopCommandFor(QStringLiteral("echo hi > /tmp/x")),
        (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo hi > /tmp/x")}));
    EXPECT_TRUE(desktopCommandFor(QStringLiteral("   ")).isEmpty());
}

TEST(Twips, FifteenPerPixelAtNinetySixDpi)
{
    // The offscreen platform reports 96 DPI.
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(pixelsToTwipsY(10), 150.0);
    EXPECT_DOUBLE_EQ(twipsToPixelsX(4455), 297.0);
}

} // namespace
} // namespace zv::platform
