// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "html_page.h"

#include <string>

namespace zv {

/// Why an export stopped; None when the page (and the movie copy, if asked for) is in place.
enum class ExportFailure {
    None,
    EmptyPageName, ///< no page name was given; nothing written
    PageIsMovie, ///< the page name names the movie file itself; nothing written
    NoMovieToCopy, ///< a copy was asked for but the address names no file; nothing written
    MovieNotReadable, ///< a copy was asked for but the movie is no readable local file; nothing written
    PageNotWritten, ///< the page file could not be created or written; any older page is untouched
    MovieNotCopied, ///< the page was written but copying the movie beside it failed
};

/// What an export did. pageWritten and movieCopied say only what really happened.
struct ExportResult {
    ExportFailure failure = ExportFailure::None;
    std::string movName; ///< the movie's name as the page names it
    std::string path; ///< the file the failure concerns
    std::string reason; ///< the system's reason, when it gave one
    bool pageWritten = false; ///< the page file now holds the new page
    bool movieCopied = false; ///< the movie was copied beside the page (false also when a file of its name was there)

    /// True when everything asked for was done.
    bool ok() const { return failure == ExportFailure::None; }
};

/// Writes the page (replacing any file of that name only once the new one is complete) and,
/// unless options.pageOnly, copies the movie beside it when no file of the movie's name is there.
/// The checks that need no writing run first, so most failures leave the disk untouched.
ExportResult exportHtmlPage(const HtmlPageOptions& options);

/// A message for the user saying what went wrong and what was (not) written; empty when ok.
std::string describeExportFailure(const ExportResult& result);

} // namespace zv
