#include "ui/qt/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/list_box_rows.h"
#include "platform/qt/qt_dialog.h"
#include "ui/main_dialog.h"

// The images live in the library's resources, which a static library registers only when asked.
static void RegisterImages() {
    Q_INIT_RESOURCE(talvero);
}

namespace talvero {
namespace {

constexpr char kTitle[] = "TALVERO Media Player";
constexpr int kNoId = -1;          // IDC_STATIC
constexpr int kCancelCommand = 2;  // what the Escape key gives

// The dialog's size in dialog units.
constexpr int kDialogWidthInDlu = 174;
constexpr int kDialogHeightInDlu = 153;

enum class ControlKind { ListBox, Logo, Status, CheckBox, PushButton, Label, GroupBox };

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text;
    int x, y, width, height;  // dialog units
};

// Dialog 101's controls. The group box comes first so that it lies beneath the controls it
// frames; the rest follow the template's order, which is also the tab order.
constexpr ControlTemplate kControls[] = {
    {ControlKind::GroupBox, kNoId, "", 117, 54, 53, 76},
    {ControlKind::ListBox, IDC_PLAYLIST, "", 4, 2, 112, 99},
    {ControlKind::Logo, kNoId, "", 4, 103, 111, 30},
    {ControlKind::Status, IDC_STATUS, "Static", 4, 135, 166, 11},
    {ControlKind::CheckBox, IDC_RANDOM, "Random", 122, 35, 48, 10},
    {ControlKind::CheckBox, IDC_AUTOPLAY, "Auto Play", 122, 21, 48, 10},
    {ControlKind::CheckBox, IDC_LOOP, "Loop", 122, 7, 48, 10},
    {ControlKind::PushButton, IDC_VOLUMEUP, "/\\", 121, 89, 45, 10},
    {ControlKind::PushButton, IDC_VOLUMEDOWN, "\\/", 121, 106, 45, 10},
    {ControlKind::Label, kNoId, "Volume", 123, 65, 40, 10},
};

struct MenuItem {
    int command;  // 0 for a separator
    const char* text;
};

// Menu 102's "File" pop-up; "Play" and "Stop" are commands on the bar itself.
constexpr MenuItem kFileMenu[] = {
    {ID_OPENFILE, "OpenFile"},
    {ID_OPENLIST, "OpenList"},
    {0, nullptr},
    {ID_ADDFILE, "Add File"},
    {ID_ADDPATH, "Add Path"},
    {0, nullptr},
    {ID_REMOVELIST, "Remove List"},
    {ID_REMOVEFILE, "Remove File"},
    {0, nullptr},
    {ID_QUIT, "Quit"},
};

// Dialog units in pixels, as the window system converts them: the base units are the average
// width of the letters and the height of the window's font, a unit being a quarter of the one
// and an eighth of the other. Qt's fonts follow the screen's DPI, and so does the layout.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font) {
        QFontMetrics metrics(font);
        int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        baseWidth_ = (letters / 26 + 1) / 2;
        baseHeight_ = metrics.height();
    }
    int X(int dlu) const { return dlu * baseWidth_ / 4; }
    int Y(int dlu) const { return dlu * baseHeight_ / 8; }
    QRect Rect(const ControlTemplate& c) const {
        return QRect(X(c.x), Y(c.y), X(c.width), Y(c.height));
    }

  private:
    int baseWidth_;
    int baseHeight_;
};

QWidget* MakeControl(const ControlTemplate& c, QWidget* parent) {
    QString text = QString::fromLatin1(c.text);
    switch (c.kind) {
        case ControlKind::ListBox: {
            auto* list = new QListView(parent);
            list->setModel(new platform::qt::ListBoxRows(list));
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // Every row is one line of the same font: the view need not measure each of them.
            list->setUniformItemSizes(true);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return list;
        }
        case ControlKind::Logo: {
            auto* logo = new QLabel(parent);
            logo->setPixmap(QPixmap(QStringLiteral(":/talvero/logo.bmp")));
            logo->setAlignment(Qt::AlignCenter);
            logo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            return logo;
        }
        case ControlKind::Status:
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            return label;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, parent);
            // No default button: Enter clicks a button only while it has the focus.
            button->setAutoDefault(true);
            button->setDefault(false);
            return button;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(parent);
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow() {
    RegisterImages();
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/talvero/talvero.png")));
    // A caption with a close box only: no minimize or maximize box, no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    DialogUnits units(client->font());
    client->setFixedSize(units.X(kDialogWidthInDlu), units.Y(kDialogHeightInDlu));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client);
    AddMenuBar();
    AddControls(client);

    InitializeMainDialog(Handle());
    controls_.listBox->setFocus();
}

platform::DialogHandle MainWindow::Handle() {
    return platform::qt::HandleOf(&controls_);
}

void MainWindow::AddMenuBar() {
    auto* bar = new QMenuBar(this);
    auto addCommand = [this](QWidget* menu, int command, const char* text) {
        auto* action = new QAction(QString::fromLatin1(text), menu);
        action->setObjectName(platform::qt::ControlObjectName(command));
        connect(action, &QAction::triggered, this,
                [this, command] { HandleMainDialogCommand(Handle(), command); });
        menu->addAction(action);
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    for (const MenuItem& item : kFileMenu) {
        if (item.command == 0) {
            file->addSeparator();
        } else {
            addCommand(file, item.command, item.text);
        }
    }
    addCommand(bar, ID_PLAY, "Play");
    addCommand(bar, ID_STOP, "Stop");
    layout()->setMenuBar(bar);
}

void MainWindow::AddControls(QWidget* client) {
    DialogUnits units(client->font());
    controls_.window = this;
    int checkBoxes = 0;
    for (const ControlTemplate& c : kControls) {
        QWidget* control = MakeControl(c, client);
        control->setGeometry(units.Rect(c));
        if (c.id == kNoId) continue;
        control->setObjectName(platform::qt::ControlObjectName(c.id));
        if (c.kind == ControlKind::ListBox) {
            controls_.listBox = static_cast<QListView*>(control);
            controls_.listRows =
                static_cast<platform::qt::ListBoxRows*>(controls_.listBox->model());
        }
        if (c.kind == ControlKind::Status) controls_.statusLine = static_cast<QLabel*>(control);
        if (c.kind == ControlKind::CheckBox) {
            controls_.checkBoxes[checkBoxes++] = {c.id, static_cast<QCheckBox*>(control)};
        }
        if (c.kind == ControlKind::PushButton) {
            // A button's click is its command; check box clicks and list box notifications
            // are none, as on Windows.
            connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this,
                    [this, id = c.id] { HandleMainDialogCommand(Handle(), id); });
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close sequence decides; it ends the window itself through EndDialog.
    event->ignore();
    CloseMainDialog(Handle());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            HandleMainDialogCommand(Handle(), kEnterKeyCommand);
            return;
        case Qt::Key_Escape:
            HandleMainDialogCommand(Handle(), kCancelCommand);
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void MainWindow::timerEvent(QTimerEvent*) {
    HandleTimerTick(Handle());
    emit TimerTicked();
}

}  // namespace talvero
