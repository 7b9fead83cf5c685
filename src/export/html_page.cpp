// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "html_page.h"

#include "mdl_funcions.h"
#include "web_addresses.h"

namespace zv {

namespace {

template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int index, int fallback)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        index = fallback;
    return names[static_cast<std::size_t>(index)];
}

std::size_t lastSeparator(std::string_view text)
{
    return text.find_last_of("/\\");
}

class PageText {
public:
    /// Appends one line made of the given pieces, ended by CR LF.
    template <typename... Pieces>
    void line(const Pieces&... pieces)
    {
        (m_text.append(pieces), ...);
        m_text.append("\r\n");
    }

    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace

std::string_view pageAlignmentName(int index)
{
    return nameAt(PAGE_ALIGNMENT_NAMES, index, 1);
}

std::string_view pageQualityName(int index)
{
    return nameAt(PAGE_QUALITY_NAMES, index, 1);
}

std::string_view pageWindowModeName(int index)
{
    return nameAt(PAGE_WINDOW_MODE_NAMES, index, 0);
}

std::string movieNameFromAddress(std::string_view address)
{
    // Local paths here use "/", typed Windows paths and old settings "\", web addresses "/": the
    // name is whatever follows the last of either. A bare file name is its own movie name.
    const std::size_t cut = lastSeparator(address);
    if (cut == std::string_view::npos)
        return std::string(address);
    return std::string(address.substr(cut + 1));
}

std::string pageFolder(std::string_view pageName)
{
    const std::size_t cut = lastSeparator(pageName);
    if (cut == std::string_view::npos)
        return {};
    return std::string(pageName.substr(0, cut + 1));
}

std::string composeHtmlPage(const HtmlPageOptions& o, std::string_view movName)
{
    const std::string_view align = pageAlignmentName(o.alignment);
    const std::string_view quality = pageQualityName(o.quality);
    const std::string_view wmode = pageWindowModeName(o.windowMode);
    const std::string_view loop = mdlFuncions::BoolText(o.loop ? 1 : 0);
    const std::string_view menu = mdlFuncions::BoolText(o.menu ? 1 : 0);

    PageText page;
    page.line("<html>");
    page.line("<head>");
    if (!o.title.empty())
        page.line("<title>", o.title, "</title>");
    page.line("<meta name='author' content='", o.appCompany, "'>");
    page.line("<meta name='copyright' content='", o.appTitle, "'>");
    page.line("</head>");
    page.line("<!-- Created by ", o.appTitle, " -->");
    page.line("<!-- http://", web::MAKER_HOST, web::MAKER_PAGE_PATH, " -->");
    page.line("<body bgcolor='", o.colour, "'>");
    page.line("<div align='", align, "'>");
    page.line("<OBJECT classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000' codebase='http://",
        web::PLUGIN_DOWNLOAD_HOST, web::PLUGIN_CAB_PATH, "'");
    if (!o.width.empty())
        page.line(" WIDTH=", o.width);
    if (!o.height.empty())
        page.line(" HEIGHT=", o.height);
    page.line(" id='", movName, "'>");
    page.line("<param name='movie' value='", movName, "'>");
    page.line("<param name='loop' value=", loop, ">");
    page.line("<param name='menu' value=", menu, ">");
    page.line("<param name='quality' value=", quality, ">");
    // The colour goes into the body and the OBJECT unconditionally, even when empty; only the
    // embed's attribute is left out then.
    page.line("<param name='bgcolor' value=", o.colour, ">");
    page.line("<param name='wmode' value='", wmode, "'>");
    page.line("<embed name='", movName, "' src='", movName, "' loop='", loop, "' menu='", menu,
        "' quality=", quality, " wmode='", wmode, "' type='application/x-shockwave-flash'");
    if (!o.colour.empty())
        page.line(" bgcolor=", o.colour);
    page.line("pluginspage='http://", web::PLUGIN_VENDOR_HOST, web::PLUGIN_PAGE_PATH, "'");
    if (!o.width.empty())
        page.line(" width=", o.width);
    if (!o.height.empty())
        page.line(" height=", o.height);
    page.line(">");
    page.line("</embed>");
    page.line("</OBJECT>");
    page.line("</div>");
    page.line("</body>");
    page.line("</html>");
    return page.take();
}

} // namespace zv
