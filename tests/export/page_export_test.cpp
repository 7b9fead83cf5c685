// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "page_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode through stream-buffer iterators, so bytes such as zero or a
// carriage return come back unchanged; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Binary mode keeps the bytes exactly as given. The unnamed stream is destroyed at the end of the
// statement, which flushes and closes the file before the caller's next line reads it.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The explicit length makes the string keep the bytes after the embedded zero byte, where the
// constructor from a plain C string would stop.
const std::string MOVIE_BYTES("FWS\x05\x00\x01\x02 movie bytes", 18);

/// A scratch folder holding Movies/intro.swf and an empty Web/ folder.
class PageExport : public ::testing::Test {
protected:
    // Each test gets its own fresh folder: mkdtemp replaces the XXXXXX in place, which is why it
    // is given the string's writable buffer. A failed ASSERT here stops the test before any export
    // runs.
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "zv_export_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "Movies");
        fs::create_directories(m_root / "Web");
        writeFile(m_root / "Movies" / "intro.swf", MOVIE_BYTES);
    }

    // Gives the owner full rights on Web again first, because one test removes its write right and
    // remove_all could otherwise fail to empty it. The error_code overloads keep cleanup from
    // throwing.
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_root / "Web", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }

    /// The worked example: defaults, "Player's current" 400 x 300, Loop ticked, movie copied.
    HtmlPageOptions workedExample() const
    {
        // These values produce the fixture intro.htm. With pageOnly false, the export also copies
        // the movie beside the page, into Web.
        HtmlPageOptions o;
        o.movieAddress = (m_root / "Movies" / "intro.swf").string();
        o.pageName = (m_root / "Web" / "intro.htm").string();
        o.title = "Zarvello 4 Movie";
        o.colour = "#FFFFFF";
        o.width = "400";
        o.height = "300";
        o.loop = true;
        o.pageOnly = false;
        return o;
    }

    /// Names in folder that are not the given ones: leftovers such as temporary files.
    std::vector<std::string> strayFiles(const fs::path& folder, std::vector<std::string> expected) const
    {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                stray.push_back(name);
        }
        return stray;
    }

    fs::path m_root;
};

TEST_F(PageExport, WorkedExampleByteForByteAndMovieCopied)
{
    // movName is the movie's file name without its folder, here intro.swf taken from the full
    // path.
    const ExportResult r = exportHtmlPage(workedExample());
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_EQ(r.movName, "intro.swf");
    EXPECT_TRUE(r.pageWritten);
    EXPECT_TRUE(r.movieCopied);
    // EXPORT_FIXTURES must be a string literal, because it is joined to "/intro.htm" at compile
    // time; the page has to match the fixture byte for byte.
    EXPECT_EQ(readFile(m_root / "Web" / "intro.htm"), readFile(EXPORT_FIXTURES "/intro.htm"));
    EXPECT_EQ(readFile(m_root / "Web" / "intro.swf"), MOVIE_BYTES);
    // Only the page and the copied movie may exist in Web afterwards, so no working file is left.
    EXPECT_EQ(strayFiles(m_root / "Web", { "intro.htm", "intro.swf" }), std::vector<std::string> {});
    // A successful result describes itself as an empty string.
    EXPECT_EQ(describeExportFailure(r), "");
}

TEST_F(PageExport, EmptyTitleSizesAndColourGiveTwentyFiveLines)
{
    // All four text fields are cleared, and the page must equal the second fixture; pageOnly turns
    // the copy off, so no intro.swf may appear.
    HtmlPageOptions o = workedExample();
    o.title.clear();
    o.width.clear();
    o.height.clear();
    o.colour.clear();
    o.pageOnly = true;
    const ExportResult r = exportHtmlPage(o);
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_EQ(readFile(m_root / "Web" / "intro.htm"), readFile(EXPORT_FIXTURES "/intro_25.htm"));
    EXPECT_FALSE(r.movieCopied);
    EXPECT_FALSE(fs::exists(m_root / "Web" / "intro.swf"));
}

// The old page is 5000 bytes and longer than the new one, so an exact match with the fixture shows
// that no old tail survives. The 0600 mode must still be in place after two exports in a row, and
// no working file may be left in Web.
TEST_F(PageExport, SecondExportReplacesThePageAndKeepsItsPermissions)
{
    const fs::path page = m_root / "Web" / "intro.htm";
    writeFile(page, std::string(5000, 'x'));
    fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write);
    HtmlPageOptions o = workedExample();
    o.pageOnly = true;
    ASSERT_TRUE(exportHtmlPage(o).ok());
    ASSERT_TRUE(exportHtmlPage(o).ok());
    EXPECT_EQ(readFile(page), readFile(EXPORT_FIXTURES "/intro.htm"));
    EXPECT_EQ(fs::status(page).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(strayFiles(m_root / "Web", { "intro.htm" }), std::vector<std::string> {});
}

// A file that already carries the movie's name beside the page is not overwritten. The export
// still counts as ok, with movieCopied false.
TEST_F(PageExport, FileOfMovieNameBesideThePageIsLeftAlone)
{
    writeFile(m_root / "Web" / "intro.swf", "someone else's");
    const ExportResult r = exportHtmlPage(workedExample());
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_TRUE(r.pageWritten);
    EXPECT_FALSE(r.movieCopied);
    EXPECT_EQ(readFile(m_root / "Web" / "intro.swf"), "someone else's");
}

// The copy target would be the movie itself, so nothing is copied and the original bytes must stay
// as they were.
TEST_F(PageExport, PageInTheMoviesOwnFolderCopiesNothing)
{
    HtmlPageOptions o = workedExample();
    o.pageName = (m_root / "Movies" / "intro.htm").string();
    const ExportResult r = exportHtmlPage(o);
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_FALSE(r.movieCopied);
    EXPECT_EQ(readFile(m_root / "Movies" / "intro.swf"), MOVIE_BYTES);
}

// A page name without a folder is resolved against the current folder. The folder is restored
// before the ASSERT, because a failing ASSERT returns from the test and would otherwise leave the
// process inside the scratch folder.
TEST_F(PageExport, PageNameWithoutFolderGoesToCurrentFolderWithItsMovie)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "Web");
    HtmlPageOptions o = workedExample();
    o.pageName = "intro.htm";
    const ExportResult r = exportHtmlPage(o);
    fs::current_path(before);
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_EQ(readFile(m_root / "Web" / "intro.htm"), readFile(EXPORT_FIXTURES "/intro.htm"));
    EXPECT_EQ(readFile(m_root / "Web" / "intro.swf"), MOVIE_BYTES);
}

// The bare movie name is resolved against the current folder, Movies, and the page still names it
// as intro.swf.
TEST_F(PageExport, BareMovieNameNamesItselfInThePage)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "Movies");
    HtmlPageOptions o = workedExample();
    o.movieAddress = "intro.swf";
    const ExportResult r = exportHtmlPage(o);
    fs::current_path(before);
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_EQ(r.movName, "intro.swf");
    EXPECT_EQ(readFile(m_root / "Web" / "intro.swf"), MOVIE_BYTES);
}

// For a web address the movie name is the text after the last slash. The page must equal the
// fixture, so it depends only on that name and not on the rest of the address.
TEST_F(PageExport, WebAddressNamesTheMovieAfterLastSlash)
{
    HtmlPageOptions o = workedExample();
    o.movieAddress = "http://example.org/swf/intro.swf";
    o.pageOnly = true;
    const ExportResult r = exportHtmlPage(o);
    ASSERT_TRUE(r.ok()) << describeExportFailure(r);
    EXPECT_EQ(r.movName, "intro.swf");
    EXPECT_EQ(readFile(m_root / "Web" / "intro.htm"), readFile(EXPORT_FIXTURES "/intro.htm"));
}

// Each case must report the given failure, write no page, copy no movie, and give a message that
// contains both "Nothing was written" and the page name as it was passed in.
TEST_F(PageExport, PageThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    writeFile(m_root / "plain.txt", "not a folder");
    const struct
    {
        const char* label;
        std::string pageName;
        ExportFailure failure;
    } cases[] = {
        { "empty name", "", ExportFailure::EmptyPageName },
        { "missing folder", (m_root / "Nowhere" / "intro.htm").string(), ExportFailure::PageNotWritten },
        { "folder is a file", (m_root / "plain.txt" / "intro.htm").string(), ExportFailure::PageNotWritten },
        { "name is a folder", (m_root / "Web").string(), ExportFailure::PageNotWritten },
        { "name ends in slash", (m_root / "Web").string() + "/", ExportFailure::PageNotWritten },
    };
    for (const auto& c : cases) {
        HtmlPageOptions o = workedExample();
        o.pageName = c.pageName;
        const ExportResult r = exportHtmlPage(o);
        EXPECT_EQ(r.failure, c.failure) << c.label;
        EXPECT_FALSE(r.pageWritten) << c.label;
        EXPECT_FALSE(r.movieCopied) << c.label;
        const std::string message = describeExportFailure(r);
        EXPECT_NE(message.find("Nothing was written"), std::string::npos) << c.label << ": " << message;
        EXPECT_NE(message.find(c.pageName), std::string::npos) << c.label << ": " << message;
    }
    // After all cases, the export has created nothing anywhere: no page, no working file and no
    // movie copy, since the copy never runs once the page has failed.
    EXPECT_EQ(strayFiles(m_root, { "Movies", "Web", "plain.txt" }), std::vector<std::string> {});
    EXPECT_EQ(strayFiles(m_root / "Web", {}), std::vector<std::string> {});
    EXPECT_EQ(strayFiles(m_root / "Movies", { "intro.swf" }), std::vector<std::string> {});
}

// As root the folder would stay writable despite its mode, so the test would prove nothing.
// Removing only owner_write from Web keeps the old page readable for the last check.
TEST_F(PageExport, FolderWithoutWriteRightIsReportedAndOldPageKept)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const fs::path page = m_root / "Web" / "intro.htm";
    writeFile(page, "old page");
    fs::permissions(m_root / "Web", fs::perms::owner_write, fs::perm_options::remove);
    const ExportResult r = exportHtmlPage(workedExample());
    EXPECT_EQ(r.failure, ExportFailure::PageNotWritten);
    // Searching for "ermission" matches the reason whether it writes the word with a capital or a
    // small first letter.
    EXPECT_NE(r.reason.find("ermission"), std::string::npos) << r.reason;
    EXPECT_EQ(readFile(page), "old page");
}

// A folder named folder.swf gives a movie address that exists but cannot be read as a file.
TEST_F(PageExport, CopyThatCannotBeDoneWritesNothing)
{
    fs::create_directories(m_root / "Movies" / "folder.swf");
    const struct
    {
        const char* label;
        std::string address;
        ExportFailure failure;
    } cases[] = {
        { "web address", "http://example.org/swf/intro.swf", ExportFailure::MovieNotReadable },
        { "missing movie", (m_root / "Movies" / "gone.swf").string(), ExportFailure::MovieNotReadable },
        { "movie is a folder", (m_root / "Movies" / "folder.swf").string(), ExportFailure::MovieNotReadable },
        { "address ends in slash", (m_root / "Movies").string() + "/", ExportFailure::NoMovieToCopy },
    };
    // Each copy problem is found before the page is written: pageWritten stays false and Web stays
    // empty. An address that ends in a slash has no file name, so it reports NoMovieToCopy rather
    // than MovieNotReadable.
    for (const auto& c : cases) {
        HtmlPageOptions o = workedExample();
        o.movieAddress = c.address;
        const ExportResult r = exportHtmlPage(o);
        EXPECT_EQ(r.failure, c.failure) << c.label;
        EXPECT_FALSE(r.pageWritten) << c.label;
        EXPECT_NE(describeExportFailure(r).find("Nothing was written"), std::string::npos) << c.label;
        EXPECT_EQ(strayFiles(m_root / "Web", {}), std::vector<std::string> {}) << c.label;
    }
}

TEST_F(PageExport, FailedCopyAfterPageIsReportedAsSuch)
{
    // The movie is called like the page, so the page itself takes the copy's place.
    writeFile(m_root / "Movies" / "intro.htm", MOVIE_BYTES);
    HtmlPageOptions o = workedExample();
    o.movieAddress = (m_root / "Movies" / "intro.htm").string();
    const ExportResult r = exportHtmlPage(o);
    EXPECT_EQ(r.failure, ExportFailure::MovieNotCopied);
    EXPECT_TRUE(r.pageWritten);
    EXPECT_FALSE(r.movieCopied);
    // When the failure comes after the page was written, path names the page.
    EXPECT_EQ(r.path, o.pageName);
    const std::string message = describeExportFailure(r);
    EXPECT_NE(message.find("page was written, but the movie could not be copied"), std::string::npos) << message;
    EXPECT_NE(readFile(o.pageName).find("<html>"), std::string::npos);
}

TEST_F(PageExport, PageNamedLikeTheMovieIsRefused)
{
    // The page would overwrite the movie, so the export refuses it, and the movie's bytes must be
    // untouched.
    HtmlPageOptions o = workedExample();
    o.pageName = o.movieAddress;
    const ExportResult r = exportHtmlPage(o);
    EXPECT_EQ(r.failure, ExportFailure::PageIsMovie);
    EXPECT_EQ(readFile(o.movieAddress), MOVIE_BYTES);
}

// With pageOnly set, a web address, an empty address and a local file all give ok with no copy,
// and Web holds only the page.
TEST_F(PageExport, PageOnlyCopiesNothingWhateverTheAddress)
{
    for (const std::string& address : { std::string("http://example.org/a.swf"), std::string(""),
             (m_root / "Movies" / "intro.swf").string() }) {
        HtmlPageOptions o = workedExample();
        o.movieAddress = address;
        o.pageOnly = true;
        const ExportResult r = exportHtmlPage(o);
        EXPECT_TRUE(r.ok()) << address << ": " << describeExportFailure(r);
        EXPECT_FALSE(r.movieCopied);
        EXPECT_EQ(strayFiles(m_root / "Web", { "intro.htm" }), std::vector<std::string> {}) << address;
    }
}

// The page name is a symbolic link. The export must leave the link in place and write the new page
// into the file it points to.
TEST_F(PageExport, WritingThroughALinkReplacesItsTarget)
{
    const fs::path real = m_root / "Web" / "real.htm";
    writeFile(real, "old");
    fs::create_symlink(real, m_root / "Web" / "intro.htm");
    HtmlPageOptions o = workedExample();
    o.pageOnly = true;
    ASSERT_TRUE(exportHtmlPage(o).ok());
    EXPECT_TRUE(fs::is_symlink(m_root / "Web" / "intro.htm"));
    EXPECT_EQ(readFile(real), readFile(EXPORT_FIXTURES "/intro.htm"));
}

} // namespace
} // namespace zv
