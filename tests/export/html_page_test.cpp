// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "html_page.h"
#include "mdl_funcions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace zv {
namespace {

// Splits only at CR LF. A trailing piece without CR LF is kept with a "<no CR LF>" marker, so a
// missing final line end shows up in comparisons. A page ending in CR LF gives no empty last
// entry.
std::vector<std::string> splitLines(const std::string& page)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < page.size()) {
        const std::size_t end = page.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(page.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Fills every text value, so each optional line is written. Alignment, quality, window mode and
// the flags keep the HtmlPageOptions defaults.
HtmlPageOptions defaults()
{
    HtmlPageOptions o;
    o.movieAddress = "/home/ann/Movies/intro.swf";
    o.pageName = "/home/ann/Web/intro.htm";
    o.title = "Zarvello 4 Movie";
    o.colour = "#FFFFFF";
    o.width = "400";
    o.height = "300";
    return o;
}

TEST(BoolText, ZeroIsFalseAnythingElseTrue)
{
    // Only zero gives "False". Any other value, negatives and both extremes of the 16-bit range
    // included, gives "True".
    EXPECT_EQ(mdlFuncions::BoolText(0), "False");
    for (std::int16_t v : { 1, -1, 2, 32767, -32768 })
        EXPECT_EQ(mdlFuncions::BoolText(v), "True") << v;
}

// The name is whatever follows the later of the last slash and the last backslash. A trailing
// separator gives an empty name, and an address with no separator is its own name.
TEST(MovieName, TakesTextAfterLastSlashOrBackslash)
{
    const struct
    {
        const char* address;
        const char* name;
    } cases[] = {
        { R"(C:\Movies\intro.swf)", "intro.swf" },
        { R"(C:\a\b\c.swf)", "c.swf" },
        { "/home/ann/Movies/intro.swf", "intro.swf" },
        { R"(/mnt/win\Movies/old\intro.swf)", "intro.swf" },
        { "http://example.org/swf/intro.swf", "intro.swf" },
        { "http://example.org/", "" },
        { R"(C:\Movies\)", "" },
        { "intro.swf", "intro.swf" }, // a bare name is its own name, not the previous export's
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(movieNameFromAddress(c.address), c.name) << c.address;
}

TEST(PageFolder, IsPageNameUpToLastSeparator)
{
    // The folder keeps its trailing separator, and a name without a separator has an empty folder.
    EXPECT_EQ(pageFolder(R"(C:\Web\intro.htm)"), R"(C:\Web\)");
    EXPECT_EQ(pageFolder("/srv/www/intro.htm"), "/srv/www/");
    EXPECT_EQ(pageFolder(R"(/srv/a\b.htm)"), R"(/srv/a\)");
    EXPECT_EQ(pageFolder("intro.htm"), "");
}

TEST(ComposePage, EveryLineEndsWithCrLfIncludingTheLast)
{
    const std::string page = composeHtmlPage(defaults(), "intro.swf");
    ASSERT_GE(page.size(), 2u);
    // "</html>" plus CR LF is 7 + 2 = 9 characters, so the page's final line is terminated too.
    EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
    // No bare LF and no bare CR anywhere.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\n') {
            ASSERT_TRUE(i > 0 && page[i - 1] == '\r') << "bare LF at " << i;
        }
        if (page[i] == '\r') {
            ASSERT_TRUE(i + 1 < page.size() && page[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // With every value filled, the page has 31 lines.
    EXPECT_EQ(splitLines(page).size(), 31u);
}

TEST(ComposePage, SelectionNamesGoIntoTheirLines)
{
    HtmlPageOptions o = defaults();
    o.alignment = 0;
    o.quality = 0;
    o.windowMode = 2;
    o.loop = true;
    o.menu = true;
    const auto lines = splitLines(composeHtmlPage(o, "intro.swf"));
    ASSERT_EQ(lines.size(), 31u);
    // Lines are counted from 0: index 9 holds the alignment div and index 20 the embed tag.
    EXPECT_EQ(lines[9], "<div align='Left'>");
    EXPECT_EQ(lines[15], "<param name='loop' value=True>");
    EXPECT_EQ(lines[16], "<param name='menu' value=True>");
    EXPECT_EQ(lines[17], "<param name='quality' value=AutoHigh>");
    EXPECT_EQ(lines[19], "<param name='wmode' value='transperent'>");
    EXPECT_EQ(lines[20], "<embed name='intro.swf' src='intro.swf' loop='True' menu='True' quality=AutoHigh "
                         "wmode='transperent' type='application/x-shockwave-flash'");
}

TEST(ComposePage, IndexesMapThroughTheTables)
{
    const struct
    {
        int index;
        const char *align, *quality, *wmode;
    } cases[] = {
        { 0, "Left", "AutoHigh", "window" },
        { 1, "Center", "High", "opaque" },
        { 2, "Right", "Medium", "transperent" },
        { 3, "Center", "Low", "window" }, // beyond the alignment and mode lists: their defaults
        { -1, "Center", "High", "window" },
    };
    // The quality table has four entries, and the alignment and mode tables have three.
    // Out-of-range indexes, -1 included, fall back to Center and window, and quality -1 falls back
    // to High.
    for (const auto& c : cases) {
        EXPECT_EQ(pageAlignmentName(c.index), c.align) << c.index;
        EXPECT_EQ(pageQualityName(c.index), c.quality) << c.index;
        EXPECT_EQ(pageWindowModeName(c.index), c.wmode) << c.index;
    }
}

TEST(ComposePage, ValuesAreWrittenUnchanged)
{
    // The title is written without escaping, and the width without trimming.
    HtmlPageOptions o = defaults();
    o.title = "Tom's <b>\"best\"</b> & Фильм";
    o.width = " 12x";
    const auto lines = splitLines(composeHtmlPage(o, "intro.swf"));
    EXPECT_EQ(lines[2], "<title>Tom's <b>\"best\"</b> & Фильм</title>");
    EXPECT_EQ(lines[11], " WIDTH= 12x");
}

TEST(ComposePage, EmptyMovieNameLeavesApostrophesEmpty)
{
    // An empty movie name leaves empty quotes in the id, the movie parameter and the embed tag.
    const auto lines = splitLines(composeHtmlPage(defaults(), ""));
    EXPECT_EQ(lines[13], " id=''>");
    EXPECT_EQ(lines[14], "<param name='movie' value=''>");
    EXPECT_EQ(lines[20].substr(0, 23), "<embed name='' src='' l");
}

TEST(ComposePage, SpaceOnlyValuesCountAsFilled)
{
    HtmlPageOptions o = defaults();
    o.title = " ";
    o.width = " ";
    o.height.clear();
    o.colour = " ";
    const auto lines = splitLines(composeHtmlPage(o, "m.swf"));
    // With the height line gone from the object part, the embed tag moves up from index 20 to 19.
    // Values of a single space are written as they are.
    ASSERT_EQ(lines.size(), 29u); // only the two height lines drop out
    EXPECT_EQ(lines[2], "<title> </title>");
    EXPECT_EQ(lines[11], " WIDTH= ");
    EXPECT_EQ(lines[19].substr(0, 7), "<embed ");
    EXPECT_EQ(lines[20], " bgcolor= ");
}

} // namespace
} // namespace zv
