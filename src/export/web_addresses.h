// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "platform/app_identity.h"

#include <string_view>

// The fixed web addresses an exported page carries. The plug-in hosts live here and nowhere
// else; the maker's host is the one of the product page.
namespace zv::web {

/// The host part of a web address ("www.example.org" of "https://www.example.org/a/").
constexpr std::string_view hostOf(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t end = address.find('/', start);
    return address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

/// Host of the program maker's site.
inline constexpr std::string_view MAKER_HOST = hostOf(platform::APP_WEB_PAGE);
/// Host the Flash plug-in's installer cabinet is downloaded from.
inline constexpr std::string_view PLUGIN_DOWNLOAD_HOST = "download.macromedia.com";
/// Host of the Flash plug-in vendor's site, where the plug-in page lives.
inline constexpr std::string_view PLUGIN_VENDOR_HOST = "www.macromedia.com";

/// The maker's page named in an exported page: "http://" + MAKER_HOST + this path.
inline constexpr std::string_view MAKER_PAGE_PATH = "/myapps/";
/// Path of the plug-in cabinet on the download host; asks for Flash 5 at least.
inline constexpr std::string_view PLUGIN_CAB_PATH = "/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0";
/// Path of the plug-in download page on the vendor's host.
inline constexpr std::string_view PLUGIN_PAGE_PATH = "/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";

} // namespace zv::web
