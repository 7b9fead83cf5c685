// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

namespace zv::platform {
class FileTypeRegistry;
}

namespace zv::dialogs {

/// The program's executable path as the file-type registry records it: the executable's folder,
/// one "\" and its base name (the registry's values add ".exe" after it).
QString associationExecutablePath();

/// Makes the program the opener of .swf files: eight default values written through `registry`
/// in a fixed order (texts 102 and 122 in the interface language). Throws Failure at the first
/// refused write; the writes before it stay.
void writeFileAssociation(platform::FileTypeRegistry& registry);

} // namespace zv::dialogs
