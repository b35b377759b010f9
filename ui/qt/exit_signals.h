// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in a terminal, the terminal going away)
// end the program the way closing its window does, so that the options and the playlist are
// saved. The handler only writes a byte to a pipe; the window's thread reads it and closes the
// window. A second SIGINT, or a second signal a few seconds after the first, ends the process at
// once: the user insists.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace talvero {

// Installs the handlers. Call it once, before anything the user would lose is loaded; a signal
// that comes before a window watches for it waits in the pipe.
void InstallExitSignalHandlers();

// While it exists, closes the window when an exit signal has come, from the window's own loop;
// a dialog running modally above the window (a file chooser) is cancelled first, so that the
// command that opened it returns and the window's loop can end.
class ExitSignalWatcher : public QObject {
  public:
    explicit ExitSignalWatcher(QWidget* window);

  private:
    void CloseWindow();

    QWidget* window_;
    QSocketNotifier* notifier_;
};

// The exit status that tells the parent which signal ended the program: 128 + the first exit
// signal received, or 0 when none came.
int ExitStatusAfterSignals();
// At the very end of a program that an exit signal closed: ends the process by that signal's
// default action, as the parent expects of a program that the signal ended. Returns when none
// came.
void EndByTheExitSignal();

}  // namespace talvero
