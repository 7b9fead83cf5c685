// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The main window as start-up leaves it, with every desktop service replaced by a double.
#pragma once

#include "app/mdl_settings.h"
#include "app/shared_state.h"
#include "host/swf_player.h"
#include "player/frm_main.h"
#include "support/test_doubles.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zv::testing {

/// The five menus of the menu bar, in order.
inline const QStringList TOP_MENUS = {QStringLiteral("mnuFile"), QStringLiteral("mnuView"),
    QStringLiteral("mnuOptions"), QStringLiteral("mnuCtrl"), QStringLiteral("mnuHelp")};

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "en");
        qputenv("LC_ALL", "C");
        app::SBrd = app::SCENE_BORDER_3D;
        window = app::Main(QString());
        ASSERT_FALSE(doubles.lifetime.ended());
        window->showModal = [this](QDialog& dialog) {
            shownDialogs << dialog.objectName();
            callsAtShow = window->swfPlayer().callLog();
            if (failModal)
                throw std::runtime_error("dialog failed");
            return int(QDialog::Rejected);
        };
        settle();
        window->swfPlayer().clearCallLog();
    }
    void TearDown() override
    {
        window.reset();
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
    }

    /// Lets queued window-system events (geometry, state) arrive.
    static void settle() { QTest::qWait(50); }

    QAction* item(const char* name) const { return window->menuItem(QString::fromLatin1(name)); }
    void trigger(const char* name) const { item(name)->trigger(); }
    const QStringList& calls() const { return window->swfPlayer().callLog(); }
    /// Visibility of the five menus, in menu-bar order.
    QList<bool> menusVisible() const
    {
        QList<bool> out;
        for (const QString& name : TOP_MENUS)
            out << window->menuItem(name)->isVisible();
        return out;
    }
    bool borderless() const { return window->windowFlags().testFlag(Qt::FramelessWindowHint); }

    InstalledDoubles doubles;
    std::unique_ptr<player::frmMain> window;
    QStringList shownDialogs;
    QStringList callsAtShow;
    bool failModal = false;
};

inline const QList<bool> ALL_MENUS = {true, true, true, true, true};
inline const QList<bool> NO_MENUS = {false, false, false, false, false};
/// What a resize leaves after the menus were hidden: all but mnuOptions.
inline const QList<bool> MENUS_BUT_OPTIONS = {true, true, false, true, true};

} // namespace zv::testing
