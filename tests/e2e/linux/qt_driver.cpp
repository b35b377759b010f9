// Drives the Linux program from inside its own process, through its widgets, as a user's
// clicks would: loaded into the real `talvero` with LD_PRELOAD, it starts with the program's
// QApplication and then takes actions from the pipe named by TALVERO_E2E_DRIVER_IN, one a line,
// words separated by tabs. Each action is answered on the pipe TALVERO_E2E_DRIVER_OUT with its
// output lines and a last line "ok", or "fail" after a line that says why. The actions and
// their output are those of the Windows program's driver (tests/e2e/win32/ui_driver.cpp):
//
//   wait                 waits until the main window is on the screen
//   close                closes the main window as its close box does
//   command ID           clicks the menu command ID (on the bar or in "File"); prints "at <time>"
//   click ID...          clicks the buttons or check boxes with these ids in a row; prints
//                        "at <time>" of the first click
//   checks               prints the states of Loop, Auto Play and Random, e.g. "010"
//   status               prints the status line
//   items                prints the list box items, one a line, in list-box order
//   select NAME          clicks the list box item NAME
//   choose ID TEXT...    clicks the menu command ID, which opens the open-file dialog, then for
//                        each TEXT puts it into the dialog's file name box and presses Enter:
//                        folders to go into, then the file to choose
//   count                prints the number of list box items
//   trigger ID           gives the menu command ID at once (no menu is opened), returns when the
//                        command has returned and prints "took <microseconds>" (benchmarks)
//
// Times are microseconds since 1970 on the host's clock, the clock the recorder stamps with.
// Without TALVERO_E2E_DRIVER_IN the library does nothing.
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "tests/e2e/driver_controls.h"

namespace {

using namespace talvero::e2e;

constexpr int kPollInMs = 20;

long long NowInMicroseconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "talvero::MainWindow") == 0 &&
            widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The windows on screen, for a failed wait's message: a wait that times out says what was
// showing instead (a message box over the file dialog, say).
QString VisibleWindows() {
    QStringList shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        QString text;
        if (auto* label = widget->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            text = QStringLiteral(": ") + label->text().simplified();
        }
        shown << QStringLiteral("%1 \"%2\"%3")
                     .arg(QString::fromLatin1(widget->metaObject()->className()),
                          widget->windowTitle(), text);
    }
    return shown.join(QStringLiteral(", "));
}

QFileDialog* OpenFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

class Driver : public QObject {
  public:
    Driver(int input, std::FILE* output) : input_(input), output_(output) {
        notifier_ = new QSocketNotifier(input_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadInput(); });
    }

  private:
    void ReadInput() {
        char bytes[4096];
        ssize_t got = read(input_, bytes, sizeof bytes);
        if (got <= 0) {
            notifier_->setEnabled(false);  // the test has gone
            return;
        }
        pending_.append(bytes, static_cast<int>(got));
        for (int end; (end = pending_.indexOf('\n')) >= 0;) {
            queue_.push_back(QString::fromUtf8(pending_.left(end)).split('\t'));
            pending_.remove(0, end + 1);
        }
        RunNext();
    }

    void RunNext() {
        if (busy_ || queue_.empty()) return;
        busy_ = true;
        QStringList words = queue_.front();
        queue_.pop_front();
        // Later, from the event loop: an action may open a window with a loop of its own.
        QTimer::singleShot(0, this, [this, words] { Run(words); });
    }

    void Answer(const QString& output, bool ok) {
        if (!output.isEmpty()) std::fprintf(output_, "%s\n", output.toUtf8().constData());
        std::fputs(ok ? "ok\n" : "fail\n", output_);
        std::fflush(output_);
        busy_ = false;
        RunNext();
    }
    void Succeed(const QString& output = {}) { Answer(output, true); }
    void Fail(const QString& why) { Answer(why, false); }

    // Calls `then` once `ready` holds, looking every kPollInMs; fails the action after kWaitInMs.
    void WhenReady(std::function<bool()> ready, std::function<void()> then, QString waitingFor) {
        auto* look = new QTimer(this);
        auto* clock = new QElapsedTimer;
        clock->start();
        connect(look, &QTimer::timeout, this, [=, this] {
            bool isReady = ready();
            if (!isReady && clock->elapsed() < kWaitInMs) return;
            look->stop();
            look->deleteLater();
            delete clock;
            if (isReady) {
                then();
            } else {
                Fail(QStringLiteral("waited in vain for ") + waitingFor +
                     QStringLiteral(" (on screen: ") + VisibleWindows() + QStringLiteral(")"));
            }
        });
        look->start(kPollInMs);
    }

    template <typename Widget>
    Widget* Control(int id) {
        QWidget* window = MainWindow();
        return window != nullptr ? window->findChild<Widget*>(ControlName(id)) : nullptr;
    }

    QAction* Command(int id) {
        QWidget* window = MainWindow();
        return window != nullptr ? window->findChild<QAction*>(ControlName(id)) : nullptr;
    }

    QMenuBar* MenuBar() {
        QWidget* window = MainWindow();
        return window != nullptr ? window->findChild<QMenuBar*>() : nullptr;
    }

    QMenu* FileMenu() {
        QMenuBar* bar = MenuBar();
        return bar != nullptr ? bar->actions().value(0)->menu() : nullptr;
    }

    // Clicks a command where the user finds it: on the bar, or in "File" once it has opened.
    // `atClick` runs just before the click that gives the command.
    void ClickCommand(int id, std::function<void()> atClick, std::function<void()> then) {
        QAction* action = Command(id);
        QMenuBar* bar = MenuBar();
        QMenu* file = FileMenu();
        if (action == nullptr || bar == nullptr || file == nullptr) {
            Fail(QStringLiteral("no command %1").arg(id));
            return;
        }
        if (!file->actions().contains(action)) {
            atClick();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            then();
            return;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
        WhenReady([file] { return file->isVisible(); },
                  [=, this] {
                      atClick();
                      QPoint place = file->actionGeometry(action).center();
                      // Queued: a command that opens a dialog returns only when it closes.
                      QTimer::singleShot(0, file, [file, place] {
                          QTest::mouseClick(file, Qt::LeftButton, {}, place);
                      });
                      then();
                  },
                  QStringLiteral("the File menu"));
    }

    void Run(const QStringList& words) {
        const QString& action = words.value(0);
        int argc = static_cast<int>(words.size());
        if (action != QLatin1String("wait") && MainWindow() == nullptr) {
            Fail(QStringLiteral("the main window is not on the screen"));
            return;
        }
        if (action == QLatin1String("wait") && argc == 1) {
            WhenReady([] { return MainWindow() != nullptr; }, [this] { Succeed(); },
                      QStringLiteral("the main window"));
        } else if (action == QLatin1String("close") && argc == 1) {
            MainWindow()->close();
            Succeed();
        } else if (action == QLatin1String("command") && argc == 2) {
            auto at = std::make_shared<long long>(0);
            ClickCommand(
                words[1].toInt(), [at] { *at = NowInMicroseconds(); },
                [this, at] { Succeed(QStringLiteral("at %1").arg(*at)); });
        } else if (action == QLatin1String("click") && argc >= 2) {
            ClickControls(words.mid(1));
        } else if (action == QLatin1String("checks") && argc == 1) {
            QString states;
            for (int id : kCheckBoxesInPrintOrder) {
                auto* box = Control<QAbstractButton>(id);
                states += box != nullptr && box->isChecked() ? '1' : '0';
            }
            Succeed(states);
        } else if (action == QLatin1String("status") && argc == 1) {
            auto* status = Control<QLabel>(kStatusId);
            Succeed(status != nullptr ? status->text() : QString());
        } else if (action == QLatin1String("items") && argc == 1) {
            QStringList items;
            if (auto* list = Control<QListView>(kPlaylistId)) {
                for (int row = 0; row < list->model()->rowCount(); row++)
                    items << list->model()->index(row, 0).data().toString();
            }
            Succeed(items.join('\n'));
        } else if (action == QLatin1String("select") && argc == 2) {
            SelectItem(words[1]);
        } else if (action == QLatin1String("count") && argc == 1) {
            auto* list = Control<QListView>(kPlaylistId);
            Succeed(QString::number(list != nullptr ? list->model()->rowCount() : 0));
        } else if (action == QLatin1String("trigger") && argc == 2) {
            TriggerCommand(words[1].toInt());
        } else if (action == QLatin1String("choose") && argc >= 3) {
            ChooseFile(words[1].toInt(), words.mid(2));
        } else {
            Fail(QStringLiteral("unknown action: ") + words.join(' '));
        }
    }

    void ClickControls(const QStringList& ids) {
        long long at = NowInMicroseconds();
        for (const QString& id : ids) {
            auto* button = Control<QAbstractButton>(id.toInt());
            if (button == nullptr) {
                Fail(QStringLiteral("no button or check box ") + id);
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton);
        }
        Succeed(QStringLiteral("at %1").arg(at));
    }

    void SelectItem(const QString& name) {
        auto* list = Control<QListView>(kPlaylistId);
        QAbstractItemModel* rows = list->model();
        QModelIndexList found =
            rows->match(rows->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.isEmpty()) {
            Fail(QStringLiteral("no item ") + name);
            return;
        }
        list->scrollTo(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(found.first()).center());
        if (!list->selectionModel()->isSelected(found.first())) {
            Fail(QStringLiteral("the item did not become selected: ") + name);
            return;
        }
        Succeed();
    }

    void TriggerCommand(int id) {
        QAction* action = Command(id);
        if (action == nullptr) {
            Fail(QStringLiteral("no command %1").arg(id));
            return;
        }
        auto start = std::chrono::steady_clock::now();
        action->trigger();
        auto took = std::chrono::steady_clock::now() - start;
        Succeed(QStringLiteral("took %1").arg(
            std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    }

    void ChooseFile(int command, const QStringList& texts) {
        ClickCommand(
            command, [] {},
            [this, texts] {
                WhenReady([] { return OpenFileDialog() != nullptr; },
                          [this, texts] { TypeIntoFileDialog(texts, 0); },
                          QStringLiteral("the open-file dialog"));
            });
    }

    // Puts text `index` into the file name box and presses Enter; a folder is gone into (the
    // dialog then shows it), the last text is the file chosen (the dialog closes).
    void TypeIntoFileDialog(const QStringList& texts, int index) {
        QFileDialog* dialog = OpenFileDialog();
        auto* nameBox = dialog != nullptr
                            ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                            : nullptr;
        if (nameBox == nullptr) {
            Fail(QStringLiteral("the open-file dialog has no file name box"));
            return;
        }
        nameBox->setFocus();
        nameBox->setText(texts[index]);
        QTest::keyClick(nameBox, Qt::Key_Return);
        if (index + 1 == texts.size()) {
            WhenReady([] { return OpenFileDialog() == nullptr; }, [this] { Succeed(); },
                      QStringLiteral("the open-file dialog to close"));
            return;
        }
        QString folder = QDir(texts[index]).absolutePath();
        WhenReady(
            [folder] {
                QFileDialog* open = OpenFileDialog();
                return open != nullptr && open->directory().absolutePath() == folder;
            },
            [this, texts, index] { TypeIntoFileDialog(texts, index + 1); },
            QStringLiteral("the open-file dialog to show ") + folder);
    }

    int input_;
    std::FILE* output_;
    QSocketNotifier* notifier_;
    QByteArray pending_;
    std::deque<QStringList> queue_;
    bool busy_ = false;
};

void StartDriver() {
    const char* inputPath = std::getenv("TALVERO_E2E_DRIVER_IN");
    const char* outputPath = std::getenv("TALVERO_E2E_DRIVER_OUT");
    if (inputPath == nullptr || outputPath == nullptr) return;
    int input = open(inputPath, O_RDONLY | O_CLOEXEC);
    std::FILE* output = std::fopen(outputPath, "we");
    if (input < 0 || output == nullptr) {
        std::fprintf(stderr, "e2e driver: cannot open %s or %s\n", inputPath, outputPath);
        return;
    }
    // Once the program's event loop runs: the application is still being built now.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [input, output] { new Driver(input, output); },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
