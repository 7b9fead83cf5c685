// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialog_fixture.h"

#include "dialogs/frm_about.h"
#include "dialogs/label_button.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace zv::testing {
namespace {

using dialogs::frmAbout;

// Adds a helper that turns a twips offset on the credits into a click point, so the tests can aim
// at the credits whatever their pixel scale.
class AboutBoxTest : public DialogTest {
protected:
    // Mouse positions on the credits, in pixels for a twips offset from the credits' top.
    QPoint onCredits(const frmAbout& box, double twips) const
    {
        // Pixels per twip of the credits label. For example, a label 300 px tall with nfoHeight
        // 4500 twips maps 90 twips to y = 6, with x at the middle of the label.
        const double scale = double(box.nfo->height()) / box.nfoHeight();
        return QPoint(box.nfo->width() / 2, qRound(twips * scale));
    }
};

TEST_F(AboutBoxTest, the_version_line_and_its_white_twin)
{
    frmAbout box(window.get());
    EXPECT_EQ(frmAbout::versionLine(), QStringLiteral("Keltraine Soft - Zarvello 4.2.8"));
    EXPECT_EQ(box.lblAbout->text(), frmAbout::versionLine());
    EXPECT_EQ(box.lblAboutSh->text(), frmAbout::versionLine());
    // The twin label draws the same text in white to form a shadow.
    EXPECT_EQ(box.lblAboutSh->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The twin lies beneath, a little right and down.
    EXPECT_LT(box.children().indexOf(box.lblAboutSh), box.children().indexOf(box.lblAbout));
    EXPECT_GT(box.lblAboutSh->x(), box.lblAbout->x());
    EXPECT_GT(box.lblAboutSh->y(), box.lblAbout->y());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("&OK"));
}

TEST_F(AboutBoxTest, the_credits_text)
{
    const QStringList lines = frmAbout::creditsText().split(QStringLiteral("\r\n"));
    // Lines are joined by CR LF. Blank lines keep the fixed indices, so the count pins the whole
    // layout.
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], QStringLiteral("Zarvello 4"));
    EXPECT_EQ(lines[2], QStringLiteral("Product of Keltraine Soft"));
    EXPECT_EQ(lines[4], QStringLiteral("Legal Copyrights:"));
    for (int separator : {7, 14, 18, 23})
        EXPECT_EQ(lines[separator], QString(18, QLatin1Char('_')));
    EXPECT_EQ(lines[16], QStringLiteral("Keltraine Soft's Web page:"));
    EXPECT_TRUE(lines[17].endsWith(QStringLiteral("/myapps/")));
    EXPECT_EQ(lines[20], QStringLiteral("Greeting: "));
    EXPECT_EQ(lines[25], QStringLiteral("Thanks for using Zarvello 4"));
    // A trailing CR LF would make split return an empty 27th line.
    EXPECT_FALSE(frmAbout::creditsText().endsWith(QStringLiteral("\r\n")));

    // The fixture set English; this scope switches to Turkish and restores English at the end of
    // the test. Only the last line, built from resource string 172, changes.
    ScopedEnv turkish("LANGUAGE", "tr");
    EXPECT_EQ(frmAbout::creditsText().split(QStringLiteral("\r\n")).last(),
        app::ResString(172, platform::Language::Turkish) + QStringLiteral(" Zarvello 4"));
}

TEST_F(AboutBoxTest, the_credits_scroll_up_ten_twips_a_tick_and_wrap_below_the_box)
{
    frmAbout box(window.get());
    EXPECT_TRUE(box.tmrFX->isActive());
    // The timer fires every 30 ms, and each tick lowers the top by 10 twips, as 1305 becomes 1295.
    EXPECT_EQ(box.tmrFX->interval(), 30);
    EXPECT_EQ(box.nfoTop(), 1305);
    box.tmrFX_Timer();
    EXPECT_EQ(box.nfoTop(), 1295);

    // The wrap happens on the first tick after which the top lies below -(height + 273.75).
    const double limit = -box.nfoHeight() - frmAbout::PICN_HEIGHT / 4;
    // ceil(limit) is the first whole value at or above the fractional limit. One tick lands
    // exactly on it, still not past it, and the next 10-twip step goes below it.
    box.setNfoTop(std::ceil(limit) + 10);
    box.tmrFX_Timer();
    EXPECT_EQ(box.nfoTop(), std::ceil(limit));
    // The loop stops once the wrap has moved the top back to 1000 or more. Without the < 1000
    // guard it would keep ticking after the wrap.
    while (box.nfoTop() >= limit && box.nfoTop() < 1000)
        box.tmrFX_Timer();
    EXPECT_EQ(box.nfoTop(), 1095);
}

TEST_F(AboutBoxTest, the_left_button_drags_the_credits_and_other_buttons_only_pause_them)
{
    frmAbout box(window.get());
    box.show();
    const double start = box.nfoTop();

    // Right button: the scroll stops and the hand closes, but moving does not drag.
    QTest::mousePress(box.nfo, Qt::RightButton, {}, onCredits(box, 90));
    EXPECT_FALSE(box.tmrFX->isActive());
    EXPECT_EQ(box.nfo->cursor().shape(), Qt::ClosedHandCursor);
    // The move event is built by hand so its buttons state carries the held right button.
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(onCredits(box, 300)), box.nfo->mapToGlobal(QPointF(onCredits(box, 300))),
        Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(box.nfo, &rightMove);
    EXPECT_EQ(box.nfoTop(), start);
    QTest::mouseRelease(box.nfo, Qt::RightButton, {}, onCredits(box, 300));
    EXPECT_TRUE(box.tmrFX->isActive());
    EXPECT_EQ(box.nfo->cursor().shape(), Qt::PointingHandCursor);

    // Left button: the grabbed point follows the mouse, without bounds.
    QTest::mousePress(box.nfo, Qt::LeftButton, {}, onCredits(box, 90));
    // The grab point is stored in twips. The 16-twip tolerance absorbs the rounding from twips to
    // whole pixels in onCredits.
    EXPECT_NEAR(box.grabOffset(), 90, 16);
    const qint16 grab = box.grabOffset();
    QMouseEvent leftMove(QEvent::MouseMove, QPointF(onCredits(box, 2000)), box.nfo->mapToGlobal(QPointF(onCredits(box, 2000))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.nfo, &leftMove);
    // The new top puts the grabbed point under the mouse: start + 2000 - grab, about start + 1910
    // for a grab near 90, with no clamp to the box.
    EXPECT_NEAR(box.nfoTop(), start + 2000 - grab, 16);
    QTest::mouseRelease(box.nfo, Qt::LeftButton, {}, onCredits(box, 0));
    // Dragged far below the box, the credits scroll up from there without a jump.
    const double dropped = box.nfoTop();
    box.tmrFX_Timer();
    // A top far below the box is not reset; the next tick just subtracts 10.
    EXPECT_EQ(box.nfoTop(), dropped - 10);
}

TEST_F(AboutBoxTest, double_click_colours_round_half_to_even)
{
    // creditsColor scales each fraction by 255, rounds half to even and packs r + 256 g + 65536 b;
    // 0.999 * 255 = 254.745 rounds to 255 in every channel.
    EXPECT_EQ(frmAbout::creditsColor(0.999, 0.999, 0.999), 0x00FFFFFFu);
    EXPECT_EQ(frmAbout::boxColor(0x00FFFFFFu), 0x00800000u); // 8388607.5 rounds to the even 8388608
    EXPECT_EQ(frmAbout::creditsColor(1.0 / 255, 0, 0), 1u);
    EXPECT_EQ(frmAbout::boxColor(1), 0u); // 0.5 rounds to 0
    EXPECT_EQ(frmAbout::boxColor(3), 2u); // 1.5 rounds to 2
    // 0.5, 2.5 and 1.5 round to 0, 2 and 2, so ties go to the even neighbour rather than away from
    // zero.
    EXPECT_EQ(frmAbout::creditsColor(0.5 / 255, 2.5 / 255, 1.5 / 255), 0u + 256u * 2u + 65536u * 2u);

    frmAbout box(window.get());
    EXPECT_EQ(box.nfoColor(), 0x00FF0000u);
    QList<double> draws = {0.999, 0.0, 0.5};
    // The injected source replaces the random draws and hands out 0.999, 0.0 and 0.5 in the order
    // they are requested.
    box.random = [&draws] { return draws.takeFirst(); };
    QTest::mouseDClick(box.nfo, Qt::LeftButton, {}, onCredits(box, 10));
    EXPECT_EQ(box.nfoColor(), 255u + 65536u * 128u); // 127.5 rounds to 128
    EXPECT_EQ(box.picnColor(), frmAbout::boxColor(box.nfoColor()));
    // The low byte is red, so the packed value 255 + 65536 * 128 shows as red 255, green 0, blue
    // 128.
    EXPECT_EQ(box.nfo->palette().color(QPalette::WindowText), QColor(255, 0, 128));
    // boxColor halves the whole packed number: (255 + 8388608) / 2 = 4194431.5 rounds to the even
    // 4194432, which is red 128, green 0, blue 64.
    EXPECT_EQ(box.picn->palette().color(QPalette::Window), QColor(128, 0, 64));
    // The release after the double-click resumes the scroll.
    EXPECT_TRUE(box.tmrFX->isActive());
}

TEST_F(AboutBoxTest, ok_and_any_key_close_the_box_with_the_timer_off)
{
    {
        frmAbout box(window.get());
        box.show();
        QTest::mousePress(box.cmdOK, Qt::LeftButton);
        // While pressed, the OK label shows a box frame.
        EXPECT_EQ(box.cmdOK->frameShape(), QFrame::Box);
        QTest::mouseRelease(box.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(box.tmrFX->isActive());
    }
    {
        frmAbout box(window.get());
        box.show();
        QTest::keyClick(&box, Qt::Key_X);
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(box.tmrFX->isActive());
    }
    // showAbout runs a modal loop and returns only when the box closes. The single shot fires
    // inside that loop, finds the box as the active modal widget and presses Escape.
    player::frmMain* owner = window.get();
    QTimer::singleShot(0, owner, [] {
        auto* shown = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    dialogs::showAbout(*owner);
    // After showAbout returns, no modal widget is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace zv::testing
