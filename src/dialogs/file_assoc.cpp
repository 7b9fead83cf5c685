// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/file_assoc.h"

#include "app/failure.h"
#include "app/strings.h"
#include "platform/file_association.h"
#include "platform/ini_file.h"

#include <QCoreApplication>

#include <functional>

namespace zv::dialogs {
namespace {

// One registry default value: the key path it goes under and a function that produces its text.
struct AssociationEntry {
    const char* keyPath;
    // Computed just before its write: the texts and the executable path are fetched afresh.
    std::function<QString()> value;
};

} // namespace

QString associationExecutablePath()
{
    // A backslash joins folder and base name whatever the platform's own separator is, matching
    // the registry path form the values use.
    return QCoreApplication::applicationDirPath() + QLatin1Char('\\') + platform::executableBaseName();
}

void writeFileAssociation(platform::FileTypeRegistry& registry)
{
    // The "%1" is kept literal in the stored command, after ".exe" and a space; both verb command
    // keys share this one function.
    const std::function<QString()> command = [] { return associationExecutablePath() + QStringLiteral(".exe %1"); };
    const AssociationEntry entries[] = {
        {"HKCR\\.swf\\", [] { return QStringLiteral("ShockwaveFlash.ShockwaveFlash"); }},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\", [] { return QStringLiteral("Zarvello Movie"); }},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\DefaultIcon\\",
            [] { return associationExecutablePath() + QStringLiteral(".exe,1"); }},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\", [] { return QStringLiteral("Open"); }},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\", [] { return app::ResString(102); }},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\", [] { return app::ResString(122); }},
        // The Play key is spelt "Command" and the Open key "command".
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Play\\Command\\", command},
        {"HKCR\\ShockwaveFlash.ShockwaveFlash\\Shell\\Open\\command\\", command},
    };
    for (const AssociationEntry& entry : entries) {
        const QString keyPath = QString::fromLatin1(entry.keyPath);
        QString error;
        // The value is computed only here, so each text is fetched at its own write; the
        // registry's message fills `error` and goes into the Failure, and the throw stops the
        // loop.
        if (!registry.RegWrite(keyPath, entry.value(), &error))
            throw app::Failure(app::FAILURE_FILE_ACCESS, QStringLiteral("FileTypeRegistry.RegWrite"), error);
    }
}

} // namespace zv::dialogs
