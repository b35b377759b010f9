// The Linux program's one window: what dialog 101 holds, laid out the same way, with the menu
// bar of menu 102. Like the dialog procedure on Windows, it only turns what happens to it into
// calls of the portable dialog logic (ui/main_dialog.h), which reaches the controls through the
// dialog-control seam.
#pragma once

#include <QDialog>

#include "platform/dialog_controls.h"

namespace talvero {

class MainWindow : public QDialog {
    Q_OBJECT

  public:
    MainWindow();

  signals:
    // After each timer tick, once the tick has acted on what the player thread changed.
    void TimerTicked();

  protected:
    // The close box and Alt+F4: the close sequence, which ends the window through EndDialog.
    void closeEvent(QCloseEvent* event) override;
    // Enter and Escape leave the window open; the list box and buttons take the other keys.
    void keyPressEvent(QKeyEvent* event) override;
    // The 200 ms timer that the initialisation started: the timer tick.
    void timerEvent(QTimerEvent* event) override;

  private:
    platform::DialogHandle Handle();
    void AddMenuBar();
    void AddControls(QWidget* client);
};

}  // namespace talvero
