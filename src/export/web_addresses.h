// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <string_view>

// The fixed web addresses an exported page carries. The hosts live here and nowhere else.
namespace zv::web {

/// Host of the program maker's site (the maker's page, the product page).
inline constexpr std::string_view MAKER_HOST = "www.keltrainesoft.example";
/// Host the Flash plug-in's installer cabinet is downloaded from.
inline constexpr std::string_view PLUGIN_DOWNLOAD_HOST = "download.macromedia.com";
/// Host of the Flash plug-in vendor's site, where the plug-in page lives.
inline constexpr std::string_view PLUGIN_VENDOR_HOST = "www.macromedia.com";

/// The maker's web address written into an exported page: "http://" + host + "/myapps/".
inline constexpr std::string_view MAKER_PAGE_PATH = "/myapps/";
/// Path of the plug-in cabinet on the download host; asks for Flash 5 at least.
inline constexpr std::string_view PLUGIN_CAB_PATH = "/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0";
/// Path of the plug-in download page on the vendor's host.
inline constexpr std::string_view PLUGIN_PAGE_PATH = "/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";

} // namespace zv::web
