// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

namespace zv::platform {

/// The program's name as the title bar shows it.
inline constexpr const char* APP_TITLE = "Zarvello 4";
/// The maker's name.
inline constexpr const char* APP_COMPANY = "Keltraine Soft";
inline constexpr int APP_VERSION_MAJOR = 4;
inline constexpr int APP_VERSION_MINOR = 2;
inline constexpr int APP_VERSION_REVISION = 8;
/// The product page; the path is fixed, the site is the maker's.
inline constexpr const char* APP_WEB_PAGE = "https://www.keltraine-soft.example/myapps/zarvello/4/";

} // namespace zv::platform
