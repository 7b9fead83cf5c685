// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "platform/app_identity.h"

#include <array>
#include <string>
#include <string_view>

namespace zv {

/// Everything the HTML page writer needs, filled by the export dialog from its controls.
/// Texts are UTF-8 and are written into the page exactly as they are.
struct HtmlPageOptions {
    std::string movieAddress; ///< path or web address of the current movie (the Open dialog's txtURL)
    std::string pageName; ///< file to write (txtFileName); relative names are taken from the current folder
    std::string title; ///< page title (txtTitle); the title line is left out when empty
    std::string colour; ///< background colour as typed (cmbBGCol)
    int alignment = 1; ///< cmbAlign index: 0 Left, 1 Center, 2 Right
    int quality = 1; ///< cmbQual index: 0 AutoHigh, 1 High, 2 Medium, 3 Low
    int windowMode = 0; ///< cmbWinMod index: 0 window, 1 opaque, 2 transperent
    std::string width; ///< txtMW; the size lines are left out when empty
    std::string height; ///< txtMH
    bool loop = false; ///< chkLoop
    bool menu = false; ///< chkMenu
    bool pageOnly = true; ///< chkHTMLOnly; when false the movie is copied beside the page
    std::string appTitle = platform::APP_TITLE; ///< written as the page's copyright and generator
    std::string appCompany = platform::APP_COMPANY; ///< written as the page's author
};

/// Alignment names by cmbAlign index.
inline constexpr std::array<std::string_view, 3> PAGE_ALIGNMENT_NAMES = { "Left", "Center", "Right" };
/// Quality names by cmbQual index; the first list entry ("Automatic") is written as AutoHigh.
inline constexpr std::array<std::string_view, 4> PAGE_QUALITY_NAMES = { "AutoHigh", "High", "Medium", "Low" };
/// Window-mode names by cmbWinMod index, spelt as the player has always written them.
inline constexpr std::array<std::string_view, 3> PAGE_WINDOW_MODE_NAMES = { "window", "opaque", "transperent" };

/// Alignment name for a list index; an index out of range gives the list's default, "Center".
std::string_view pageAlignmentName(int index);
/// Quality name for a list index; an index out of range gives the default, "High".
std::string_view pageQualityName(int index);
/// Window-mode name for a list index; an index out of range gives the default, "window".
std::string_view pageWindowModeName(int index);

/// The movie's file name as the page names it: the text after the last "/" or "\" of the address
/// (empty when the address ends with one), or the whole address when it holds neither.
std::string movieNameFromAddress(std::string_view address);

/// The page's folder: the page name up to and including its last "/" or "\", empty when it has neither.
std::string pageFolder(std::string_view pageName);

/// The complete page text, lines ended by CR LF, naming the movie by movName.
std::string composeHtmlPage(const HtmlPageOptions& options, std::string_view movName);

} // namespace zv
