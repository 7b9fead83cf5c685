// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player_window_fixture.h"

#include "platform/twips.h"
#include "player/scene_border.h"

#include <QImage>
#include <QMenuBar>

#include <array>

namespace zv::testing {
namespace {

using player::COLOR_3D_HIGHLIGHT;
using player::COLOR_BUTTON_FACE;
using player::COLOR_BUTTON_SHADOW;

// One pixel is 15 twips at 96 dpi; sizes round to whole pixels.
constexpr double PIXEL = 15;

// The fixture's host records calls such as Move=x,y,w,h, and the window keeps its four border
// lines in Ln.
class LayoutTest : public PlayerWindowTest {
protected:
    // settle lets the resulting resize events reach the Resize handler before the test looks at
    // the result.
    void resizeOuter(double widthTwips, double heightTwips)
    {
        window->setOuterWidthTwips(widthTwips);
        window->setOuterHeightTwips(heightTwips);
        settle();
    }
    // The host and the lines as the Resize handler places them on the current client size.
    void expectLaidOut()
    {
        // For a client area of 6000 x 4500 twips, the host must get Move=20,20,5960,4460 and the
        // right line must lie at x 5980.
        const double w = window->clientWidthTwips();
        const double h = window->clientHeightTwips();
        ASSERT_FALSE(calls().isEmpty());
        EXPECT_EQ(calls().last(), QStringLiteral("Move=20,20,%1,%2").arg(w - 40).arg(h - 40));
        // Ln(0) is left, Ln(1) is top, Ln(2) is right and Ln(3) is bottom. Each stops 20 twips
        // short of the client's right and bottom edges, where the movie begins.
        const std::array<std::array<double, 4>, 4> expected = {{
            {0, 0, 0, h - 20},
            {0, 0, w - 20, 0},
            {w - 20, 0, w - 20, h - 20},
            {0, h - 20, w - 20, h - 20},
        }};
        for (int i = 0; i < 4; ++i) {
            const auto& line = window->Ln[i];
            EXPECT_EQ((std::array<double, 4>{line.x1, line.y1, line.x2, line.y2}), expected[i]) << "Ln(" << i << ")";
        }
    }
    std::array<quint32, 4> colours() const
    {
        return {window->Ln[0].color, window->Ln[1].color, window->Ln[2].color, window->Ln[3].color};
    }
};

// The minimum is 3330 x 2220 twips, which is 222 x 148 pixels at 15 twips each. The tolerance is
// one pixel, because sizes round to whole pixels.
TEST_F(LayoutTest, TooSmallWindowSnapsBackToTheMinimumOneLimitAtATime)
{
    const struct {
        double width, height;
        double expectedWidth, expectedHeight;
    } cases[] = {
        {6000, 1500, 6000, 2220}, // wide but low: only the height is raised
        {2000, 4000, 3330, 4000}, // high but narrow: only the width
        {100, 100, 3330, 2220},
        {3330, 2220, 3330, 2220}, // exactly the minimum stays
        {5000, 4000, 5000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        // Each case starts from a large window and an empty log, so the shrink really happens and
        // the last Move comes from this resize.
        resizeOuter(8000, 6000);
        window->swfPlayer().clearCallLog();
        resizeOuter(c.width, c.height);
        EXPECT_NEAR(window->outerWidthTwips(), c.expectedWidth, PIXEL);
        EXPECT_NEAR(window->outerHeightTwips(), c.expectedHeight, PIXEL);
        expectLaidOut();
    }
}

TEST_F(LayoutTest, MaximisedHostFillsTheClientAreaLessTheMargin)
{
    window->showMaximized();
    settle();
    ASSERT_TRUE(window->isMaximized());
    expectLaidOut();
    // On screen: at most a pixel or two of margin on every side.
    const QRect host = window->swfPlayer().geometry();
    const QRect client = window->centralWidget()->rect();
    EXPECT_LE(host.left(), 2);
    EXPECT_LE(host.top(), 2);
    EXPECT_LE(client.right() - host.right(), 2);
    EXPECT_LE(client.bottom() - host.bottom(), 2);
    EXPECT_GT(host.width(), client.width() - 5);
}

TEST_F(LayoutTest, MinimisingLaysNothingOutButShowsFourMenus)
{
    window->setTopMenusVisible(false);
    // The lines are copied before minimising so the test can show that the minimised window moves
    // none of them.
    const auto lines = window->Ln;
    window->swfPlayer().clearCallLog();
    window->showMinimized();
    settle();
    ASSERT_TRUE(window->isMinimized());
    EXPECT_TRUE(calls().filter(QStringLiteral("Move=")).isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->Ln[i].y2, lines[i].y2);
    EXPECT_EQ(menusVisible(), MENUS_BUT_OPTIONS);
}

TEST_F(LayoutTest, ResizeAfterTheMenusWereHiddenShowsAllButOptions)
{
    // After showmenu false no menu is visible, and a later resize shows all of them except
    // Options.
    window->FSCommand(QStringLiteral("showmenu"), QStringLiteral("false"));
    EXPECT_EQ(menusVisible(), NO_MENUS);
    resizeOuter(6000, 4500);
    EXPECT_EQ(menusVisible(), MENUS_BUT_OPTIONS);
    EXPECT_TRUE(window->menuBar()->isVisible());
    expectLaidOut();
}

TEST_F(LayoutTest, SceneBorderColoursForEachStyleFromAnyPreviousOne)
{
    const std::array<quint32, 4> threeD = {COLOR_BUTTON_SHADOW, COLOR_BUTTON_SHADOW, COLOR_3D_HIGHLIGHT, COLOR_3D_HIGHLIGHT};
    const std::array<quint32, 4> flat = {0, 0, 0, 0};
    const std::array<quint32, 4> none = {COLOR_BUTTON_FACE, COLOR_BUTTON_FACE, COLOR_BUTTON_FACE, COLOR_BUTTON_FACE};
    // byStyle is indexed by the style number: 0 is 3D, 1 is flat black and 2 is the button face
    // colour.
    const std::array<quint32, 4> byStyle[] = {threeD, flat, none};
    EXPECT_EQ(colours(), threeD); // the lines as created
    for (qint16 before : {0, 1, 2}) {
        for (qint16 style : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 after %2").arg(style).arg(before).toStdString());
            // Setting the previous style first shows that each result depends only on the style
            // now set.
            player::SetSBrdCol(*window, before);
            player::SetSBrdCol(*window, style);
            EXPECT_EQ(colours(), byStyle[style]);
        }
    }
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
}

TEST_F(LayoutTest, BadSceneBorderStyleSaysSoAndKeepsTheColours)
{
    // Style 1 first makes all four lines black, which the bad styles must then leave unchanged.
    player::SetSBrdCol(*window, 1);
    for (qint16 style : {3, -1, 32767}) {
        SCOPED_TRACE(style);
        doubles.messageBox.shown.clear();
        // A style outside 0 to 2 shows one box with style 48 and keeps the player running.
        player::SetSBrdCol(*window, style);
        ASSERT_EQ(doubles.messageBox.shown.size(), 1);
        const auto& box = doubles.messageBox.shown.first();
        EXPECT_EQ(box.text, QStringLiteral("Bug! Please don't change settings from Registry!"));
        EXPECT_EQ(box.title, QStringLiteral("Zarvello 4"));
        EXPECT_EQ(box.style, 48);
        EXPECT_EQ(colours(), (std::array<quint32, 4>{0, 0, 0, 0}));
        EXPECT_FALSE(doubles.lifetime.ended());
    }
}

TEST_F(LayoutTest, BorderIsPaintedInItsColoursAndResizeKeepsThem)
{
    resizeOuter(6000, 4500);
    // The client area is grabbed as an image, and twips are turned into pixel positions for each
    // sample.
    const auto pixelAt = [&](double xTwips, double yTwips) {
        const QImage image = window->centralWidget()->grab().toImage();
        return image.pixel(int(platform::twipsToPixelsX(xTwips)), int(platform::twipsToPixelsY(yTwips)));
    };
    const double w = window->clientWidthTwips();
    const double h = window->clientHeightTwips();
    const QRgb shadow = window->lineColor(COLOR_BUTTON_SHADOW).rgb();
    const QRgb highlight = window->lineColor(COLOR_3D_HIGHLIGHT).rgb();
    // If the two colours were equal, the checks below could not tell the shadowed edges from the
    // highlighted ones.
    ASSERT_NE(shadow, highlight);

    player::SetSBrdCol(*window, 0);
    EXPECT_EQ(pixelAt(0, h / 2), shadow);          // left
    EXPECT_EQ(pixelAt(w / 2, 0), shadow);          // top
    EXPECT_EQ(pixelAt(w - 20, h / 2), highlight);  // right, along the movie's edge
    EXPECT_EQ(pixelAt(w / 2, h - 20), highlight);  // bottom

    player::SetSBrdCol(*window, 1);
    for (const auto& [x, y] : {std::pair{0.0, h / 2}, {w / 2, 0.0}, {w - 20, h / 2}, {w / 2, h - 20}})
        EXPECT_EQ(pixelAt(x, y), qRgb(0, 0, 0));

    // Resizing keeps the flat colours and paints the right line again at the new client width,
    // less 20 twips.
    resizeOuter(7000, 5000);
    EXPECT_EQ(colours(), (std::array<quint32, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(window->clientWidthTwips() - 20, window->clientHeightTwips() / 2), qRgb(0, 0, 0));
}

} // namespace
} // namespace zv::testing
