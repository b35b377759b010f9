// The Linux program's window over a fresh process state, and ways to reach its widgets as the
// user does.
#pragma once

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/qt/qt_dialog.h"
#include "playlist/playlist.h"
#include "ui/main_dialog.h"
#include "ui/qt/main_window.h"
#include "ui/window_state.h"

namespace talvero::testing {

inline void ResetWindowState() {
    ResetPlayerState();
    ResetWindowStateVariables();
    ClearPlaylist();
    ResetRandom();
}

inline PlaylistEntry EntryNamed(const char* path, const char* name) {
    PlaylistEntry entry{};
    strncpy(entry.path, path, sizeof entry.path - 1);
    strncpy(entry.name, name, sizeof entry.name - 1);
    return entry;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetWindowState(); }
    void TearDown() override {
        window.reset();
        ResetWindowState();
    }

    // Builds the window (its initialisation reads the options) and shows it.
    void OpenWindow() {
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename Widget>
    Widget* Control(int id) {
        auto* control = window->findChild<Widget*>(platform::qt::ControlObjectName(id));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    QListView* ListBox() { return Control<QListView>(IDC_PLAYLIST); }

    platform::DialogHandle Handle() { return window->Handle(); }

    // A menu command as the user gives it.
    void TriggerCommand(int command) {
        auto* action = window->findChild<QAction*>(platform::qt::ControlObjectName(command));
        ASSERT_NE(action, nullptr) << "no command " << command;
        action->trigger();
    }

    void ClickListItem(int row) {
        QListView* list = ListBox();
        QRect place = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Appends the entries and lets a tick show them, with nothing started.
    void ShowEntries(std::initializer_list<PlaylistEntry> entries) {
        for (const PlaylistEntry& entry : entries)
            AppendEntry(entry);
        g_listChanged = 1;
        HandleTimerTick(Handle());
    }

    static std::string NowPlayingPath() {
        char path[kPathBytes];
        CopyNowPlayingPath(path);
        return path;
    }

    std::unique_ptr<MainWindow> window;
};

}  // namespace talvero::testing
