// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialog_fixture.h"

#include "dialogs/file_assoc.h"
#include "dialogs/frm_pref.h"
#include "platform/file_association.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace zv::testing {
namespace {

using platform::RecordingFileTypeRegistry;
using platform::XdgFileTypeRegistry;

// Formats each recorded write as "keyPath = value" in recording order, so comparing lists checks
// order, count and text at once.
QStringList recorded(const RecordingFileTypeRegistry& registry)
{
    QStringList out;
    for (const auto& write : registry.writes)
        out << write.keyPath + QStringLiteral(" = ") + write.value;
    return out;
}

// Gives an empty string for a missing or unreadable file, so such files fail the later contains
// checks instead of throwing.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FileAssociationTest : public DialogTest {
protected:
    // The recording registry is installed for the dialogs. The destructor clears it before the
    // member is destroyed, so no later test can reach a dead registry.
    FileAssociationTest() { platform::setFileTypeRegistry(&registry); }
    ~FileAssociationTest() override { platform::setFileTypeRegistry(nullptr); }

    QStringList expectedWrites(const QString& openText, const QString& playText) const
    {
        // The expected executable is this test binary's folder plus a backslash, its name and
        // ".exe". Comparisons are exact, including the differing case of Command and command.
        const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("\\dialogs_test");
        return {
            QStringLiteral("HKCR\\.swf\\ = ShockwaveFlash.ShockwaveFlash"),
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\ = Zarvello Movie"),
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\DefaultIcon\\ = ") + exe + QStringLiteral(".exe,1"),
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\ = Open"),
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\ = ") + openText,
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\ = ") + playText,
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\Command\\ = ") + exe + QStringLiteral(".exe %1"),
            QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\command\\ = ") + exe + QStringLiteral(".exe %1"),
        };
    }

    RecordingFileTypeRegistry registry;
};

TEST_F(FileAssociationTest, the_button_writes_eight_values_in_order_and_twice_writes_them_again)
{
    dialogs::frmPref dialog(*window);
    dialog.show();
    QTest::mouseClick(dialog.cmdSetFileAssoc, Qt::LeftButton);
    // One click records exactly the eight writes in this order, and the dialog stays open.
    EXPECT_EQ(recorded(registry), expectedWrites(QStringLiteral("&Open"), QStringLiteral("&Play")));
    EXPECT_TRUE(dialog.isVisible());

    dialog.cmdSetFileAssoc_Click();
    const QStringList twice = expectedWrites(QStringLiteral("&Open"), QStringLiteral("&Play"))
        + expectedWrites(QStringLiteral("&Open"), QStringLiteral("&Play"));
    EXPECT_EQ(recorded(registry), twice);
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
    // A successful write shows no message box and saves no settings.
    EXPECT_TRUE(doubles.store.writes.isEmpty());
}

TEST_F(FileAssociationTest, the_verb_texts_follow_the_interface_language)
{
    ScopedEnv russian("LANGUAGE", "ru");
    dialogs::writeFileAssociation(registry);
    // Only the Open and Play verb texts follow the language; keys, the type name and the command
    // lines stay the same.
    EXPECT_EQ(recorded(registry), expectedWrites(QStringLiteral("&Открыть"), QStringLiteral("&Воспроизвести")));
}

TEST_F(FileAssociationTest, a_refused_write_reports_the_failure_and_keeps_the_earlier_writes)
{
    struct Case {
        int refuseAt;
        int kept;
    };
    // refuseAt is the zero-based attempt the registry refuses. With 4, writes 0 to 3 are kept, the
    // fifth is refused, and the last three are never tried.
    for (const Case c : {Case {0, 0}, Case {4, 4}, Case {7, 7}}) {
        SCOPED_TRACE(c.refuseAt);
        // The fixture is shared across iterations, so the recorded writes, the attempt count, the
        // refusal index and the shown messages are reset each time.
        registry.writes.clear();
        registry.attempts = 0;
        registry.refuseAt = c.refuseAt;
        doubles.messageBox.shown.clear();
        dialogs::frmPref dialog(*window);
        dialog.cmdSetFileAssoc_Click();
        EXPECT_EQ(registry.writes.size(), c.kept);
        EXPECT_EQ(registry.attempts, c.refuseAt + 1); // nothing after the refused write
        ASSERT_EQ(doubles.messageBox.shown.size(), 1);
        // The one message names the click handler where the failure happened.
        EXPECT_TRUE(doubles.messageBox.shown[0].text.contains(QStringLiteral("cmdSetFileAssoc_Click")));
        // After reporting the failure, the handler also ends the lifetime recorded by the doubles.
        EXPECT_TRUE(doubles.lifetime.ended());
    }
}

// The desktop layer, writing into temporary XDG folders.
class XdgRegistryTest : public ::testing::Test {
protected:
    // The XDG data and config homes point into a fresh temporary folder. m_root is declared first,
    // so it exists before the environment is set and is removed only after both variables are
    // restored.
    XdgRegistryTest()
        : m_data("XDG_DATA_HOME", (m_root.path() + QStringLiteral("/data")).toUtf8())
        , m_config("XDG_CONFIG_HOME", (m_root.path() + QStringLiteral("/config")).toUtf8())
    {
    }
    // Performs the same eight writes as writeFileAssociation, with a fixed executable path. ASSERT
    // leaves the helper at the first refused write and prints the registry's error text.
    void writeAll(platform::FileTypeRegistry& registry)
    {
        const std::pair<const char*, const char*> writes[] = {
            {"HKCR\\.swf\\", "ShockwaveFlash.ShockwaveFlash"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\", "Zarvello Movie"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\DefaultIcon\\", "/x\\zarvello.exe,1"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\", "Open"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\", "&Open"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\", "&Play"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\Command\\", "/x\\zarvello.exe %1"},
            {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\command\\", "/x\\zarvello.exe %1"},
        };
        for (const auto& [key, value] : writes) {
            QString error;
            ASSERT_TRUE(registry.RegWrite(QString::fromLatin1(key), QString::fromLatin1(value), &error))
                << error.toStdString();
        }
    }

    QTemporaryDir m_root;
    ScopedEnv m_data;
    ScopedEnv m_config;
};

TEST_F(XdgRegistryTest, the_writes_make_a_desktop_entry_a_mime_type_and_the_default_application)
{
    // A non-null picture makes the registry save an icon file and name it in the entry.
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // The space in the path exercises the quoting of Exec lines.
    XdgFileTypeRegistry registry(QStringLiteral("/opt/My Player/zarvello"), icon);
    writeAll(registry);

    const QString data = m_root.path() + QStringLiteral("/data");
    // desktopEntryPath follows XDG_DATA_HOME, so the entry lands inside the temporary folder.
    EXPECT_EQ(XdgFileTypeRegistry::desktopEntryPath(), data + QStringLiteral("/applications/zarvello.desktop"));
    const QString entry = readFile(XdgFileTypeRegistry::desktopEntryPath());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/My Player/zarvello\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-shockwave-flash;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nComment=Zarvello Movie\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + data + QStringLiteral("/icons/hicolor/48x48/apps/zarvello.png\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nActions=Open;Play;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("[Desktop Action Open]\nName=Open\nExec=\"/opt/My Player/zarvello\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("[Desktop Action Play]\nName=Play\nExec=\"/opt/My Player/zarvello\" %f\n")));
    EXPECT_FALSE(QImage(XdgFileTypeRegistry::iconPath()).isNull());

    // The .swf glob and the comment text go into a MIME package under the data home.
    const QString mime = readFile(data + QStringLiteral("/mime/packages/zarvello-swf.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-shockwave-flash\">")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.swf\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Zarvello Movie</comment>")));

    // mimeapps.list receives both a default-application line and an added-association line, the
    // latter ending with a semicolon.
    const QString apps = readFile(m_root.path() + QStringLiteral("/config/mimeapps.list"));
    EXPECT_TRUE(apps.contains(QStringLiteral("[Default Applications]\napplication/x-shockwave-flash=zarvello.desktop\n")))
        << apps.toStdString();
    EXPECT_TRUE(apps.contains(QStringLiteral("[Added Associations]\napplication/x-shockwave-flash=zarvello.desktop;\n")));

    // Writing everything again changes nothing.
    XdgFileTypeRegistry again(QStringLiteral("/opt/My Player/zarvello"), icon);
    writeAll(again);
    EXPECT_EQ(readFile(XdgFileTypeRegistry::desktopEntryPath()), entry);
    EXPECT_EQ(readFile(m_root.path() + QStringLiteral("/config/mimeapps.list")), apps);
}

TEST_F(XdgRegistryTest, the_users_other_default_applications_are_kept)
{
    const QString list = m_root.path() + QStringLiteral("/config/mimeapps.list");
    QDir().mkpath(m_root.path() + QStringLiteral("/config"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds a comment, another default for the same type and a Removed Associations
    // group, all of which must survive.
    file.write("# mine\n[Default Applications]\ntext/plain=editor.desktop\napplication/x-shockwave-flash=other.desktop\n"
               "\n[Removed Associations]\nimage/png=viewer.desktop;\n");
    file.close();
    XdgFileTypeRegistry registry(QStringLiteral("/usr/bin/zarvello"), QImage());
    writeAll(registry);
    // Only the line for the .swf type is replaced, in place; other lines and their order stay, and
    // the Added Associations group is appended after a blank line.
    EXPECT_EQ(readFile(list),
        QStringLiteral("# mine\n[Default Applications]\ntext/plain=editor.desktop\n"
                       "application/x-shockwave-flash=zarvello.desktop\n\n[Removed Associations]\nimage/png=viewer.desktop;\n"
                       "\n[Added Associations]\napplication/x-shockwave-flash=zarvello.desktop;\n"));
    // Without an icon picture the entry names none.
    EXPECT_FALSE(readFile(XdgFileTypeRegistry::desktopEntryPath()).contains(QStringLiteral("Icon=")));
    // A path without spaces or special characters goes into Exec unquoted.
    EXPECT_TRUE(readFile(XdgFileTypeRegistry::desktopEntryPath()).contains(QStringLiteral("\nExec=/usr/bin/zarvello %f\n")));
}

TEST_F(XdgRegistryTest, a_folder_that_cannot_be_written_refuses_the_write)
{
    // A file where the applications folder should be.
    QDir().mkpath(m_root.path() + QStringLiteral("/data"));
    // A plain file at data/applications makes it impossible to create the folder for the desktop
    // entry.
    QFile blocker(m_root.path() + QStringLiteral("/data/applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgFileTypeRegistry registry(QStringLiteral("/usr/bin/zarvello"), QImage());
    QString error;
    // The extension write only needs the MIME package, so it still succeeds.
    EXPECT_TRUE(registry.RegWrite(QStringLiteral("HKCR\\.swf\\"), QStringLiteral("ShockwaveFlash.ShockwaveFlash"), &error));
    // The open command needs the desktop entry, so this write fails and fills error.
    EXPECT_FALSE(registry.RegWrite(
        QStringLiteral("HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\command\\"), QStringLiteral("x %1"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The MIME type written before stays.
    EXPECT_TRUE(QFile::exists(XdgFileTypeRegistry::mimePackagePath()));
}

// Runs a desktop tool; nullopt when it is not installed.
std::optional<QString> runTool(const QString& tool, const QStringList& arguments)
{
    // findExecutable searches PATH; an empty result means the tool is absent and the caller skips.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    // Merged channels capture error output as well, so a validator's complaints appear in the
    // result.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // After 20 seconds a marker string is returned, which fails the comparison instead of hanging
    // the test.
    if (!process.waitForFinished(20000))
        return QStringLiteral("(timed out)");
    // trimmed drops the trailing newline the tools print.
    return QString::fromUtf8(process.readAll()).trimmed();
}

TEST_F(XdgRegistryTest, the_desktop_tools_accept_the_entry_and_name_it_the_default)
{
    XdgFileTypeRegistry registry(QCoreApplication::applicationFilePath(), QImage());
    // The real eight writes, aimed at this test binary, go through the XDG layer into the
    // temporary homes.
    dialogs::writeFileAssociation(registry);
    const auto query = runTool(QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-shockwave-flash")});
    if (!query)
        GTEST_SKIP() << "xdg-mime is not installed";
    EXPECT_EQ(*query, QStringLiteral("zarvello.desktop"));
    // desktop-file-validate prints nothing for a valid entry. When the tool is absent, that check
    // is silently left out.
    if (const auto problems = runTool(QStringLiteral("desktop-file-validate"), {XdgFileTypeRegistry::desktopEntryPath()})) {
        EXPECT_EQ(*problems, QString());
    }
}

TEST(XdgExecArgument, quotes_only_what_needs_quoting)
{
    EXPECT_EQ(XdgFileTypeRegistry::execArgument(QStringLiteral("/usr/bin/zarvello")), QStringLiteral("/usr/bin/zarvello"));
    // A space triggers double quotes around the whole argument.
    EXPECT_EQ(XdgFileTypeRegistry::execArgument(QStringLiteral("/a b/z")), QStringLiteral("\"/a b/z\""));
    // Inside quotes, $ and " are escaped with a backslash.
    EXPECT_EQ(XdgFileTypeRegistry::execArgument(QStringLiteral("/a$b/\"z\"")), QStringLiteral("\"/a\\$b/\\\"z\\\"\""));
    // % is the Exec field-code prefix, so it is doubled even when no quotes are needed.
    EXPECT_EQ(XdgFileTypeRegistry::execArgument(QStringLiteral("/100%/z")), QStringLiteral("/100%%/z"));
}

} // namespace
} // namespace zv::testing
