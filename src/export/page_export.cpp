// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "page_export.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err)
{
    return std::error_code(err, std::generic_category()).message();
}

/// Removes a file we created and no longer want; failures to remove are of no interest.
void discard(const std::string& path)
{
    ::unlink(path.c_str());
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Puts bytes into the file at path so that the file holds either its old text or the complete
/// new one: the text goes to a temporary file in the same folder, which is then renamed over it.
/// On failure returns false with the system's reason and leaves no temporary file behind.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason)
{
    fs::path target(path);
    std::error_code ec;
    // Writing through a link replaces the file it points at, not the link itself.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    std::string base = target.filename().string();
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat old { };
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (base.empty() || (existed && S_ISDIR(old.st_mode))) {
        reason = errnoText(EISDIR);
        return false;
    }

    // Keep the temporary name within NAME_MAX whatever the page's own name length.
    if (base.size() > 200)
        base.resize(200);
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        temp = (folder / ("." + base + suffix + ".tmp")).string();
        // Mode 0666 lets the umask decide, as for any new file; O_EXCL never reuses someone's file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    if (existed)
        ::fchmod(fd, old.st_mode & 07777);

    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        reason = errnoText(written ? errno : writeError);
        discard(temp);
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        reason = errnoText(errno);
        discard(temp);
        return false;
    }
    return true;
}

/// Checks that path names a local file we can read; fills reason when not.
bool readableFile(const std::string& path, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    struct stat info { };
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        reason = S_ISDIR(info.st_mode) ? errnoText(EISDIR) : std::string("Not a regular file");
        return false;
    }
    return true;
}

bool entryExists(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0;
}

ExportResult fail(ExportResult result, ExportFailure failure, std::string path, std::string reason = {})
{
    result.failure = failure;
    result.path = std::move(path);
    result.reason = std::move(reason);
    return result;
}

} // namespace

ExportResult exportHtmlPage(const HtmlPageOptions& o)
{
    ExportResult result;
    result.movName = movieNameFromAddress(o.movieAddress);

    if (o.pageName.empty())
        return fail(std::move(result), ExportFailure::EmptyPageName, {});

    // A typed page name may be the movie's own; writing it would destroy the movie.
    std::error_code ec;
    if (!o.movieAddress.empty() && fs::equivalent(o.pageName, o.movieAddress, ec))
        return fail(std::move(result), ExportFailure::PageIsMovie, o.pageName);

    // Everything the copy needs is checked before the page is written, so that a request that
    // cannot be carried out writes nothing at all.
    std::string copyTarget;
    if (!o.pageOnly) {
        if (result.movName.empty())
            return fail(std::move(result), ExportFailure::NoMovieToCopy, o.movieAddress);
        const std::string target = pageFolder(o.pageName) + result.movName;
        // A file of the movie's name beside the page is kept as it is (typically the page was
        // written into the movie's own folder).
        if (!entryExists(target)) {
            std::string reason;
            if (!readableFile(o.movieAddress, reason))
                return fail(std::move(result), ExportFailure::MovieNotReadable, o.movieAddress, reason);
            copyTarget = target;
        }
    }

    std::string reason;
    if (!replaceFile(o.pageName, composeHtmlPage(o, result.movName), reason))
        return fail(std::move(result), ExportFailure::PageNotWritten, o.pageName, reason);
    result.pageWritten = true;

    if (!copyTarget.empty()) {
        fs::copy_file(o.movieAddress, copyTarget, fs::copy_options::none, ec);
        if (ec) {
            // A half-copied movie is worse than none; a file that turned up meanwhile is not ours.
            if (ec != std::errc::file_exists)
                discard(copyTarget);
            return fail(std::move(result), ExportFailure::MovieNotCopied, copyTarget, ec.message());
        }
        result.movieCopied = true;
    }
    return result;
}

std::string describeExportFailure(const ExportResult& r)
{
    const std::string because = r.reason.empty() ? std::string(".") : ": " + r.reason + ".";
    switch (r.failure) {
    case ExportFailure::None:
        return {};
    case ExportFailure::EmptyPageName:
        return "Please enter a file name for the HTML page. Nothing was written.";
    case ExportFailure::PageIsMovie:
        return "The page name \"" + r.path + "\" names the movie itself. Choose another name for the page. "
                                             "Nothing was written.";
    case ExportFailure::NoMovieToCopy:
        return "The movie address \"" + r.path + "\" names no movie file to copy beside the page. "
                                                 "Nothing was written.";
    case ExportFailure::MovieNotReadable:
        return "The movie \"" + r.path + "\" cannot be copied beside the page" + because + " Only a local movie file can be copied. Nothing was written.";
    case ExportFailure::PageNotWritten:
        return "The page \"" + r.path + "\" could not be written" + because + " Nothing was written.";
    case ExportFailure::MovieNotCopied:
        return "The page was written, but the movie could not be copied to \"" + r.path + "\"" + because;
    }
    return {};
}

} // namespace zv
