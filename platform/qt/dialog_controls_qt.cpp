// The dialog-control seam over Qt widgets: the list box is a QListWidget kept in the sorted list
// box's order, the check boxes are QCheckBoxes, the static texts QLabels. The window's own
// timerEvent receives the timer that SetDialogTimer starts, as a dialog procedure receives
// WM_TIMER.
#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>

#include <cstring>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/list_box_order.h"
#include "platform/qt/qt_dialog.h"

namespace talvero::platform::qt {

QString ControlObjectName(int controlId) {
    return QStringLiteral("control%1").arg(controlId);
}

DialogHandle HandleOf(QDialog* dialog) {
    return static_cast<DialogHandle>(dialog);
}

QDialog* DialogOf(DialogHandle dialog) {
    return static_cast<QDialog*>(dialog);
}

namespace {

QWidget* FindControl(DialogHandle dialog, int controlId) {
    if (dialog == nullptr) return nullptr;
    return DialogOf(dialog)->findChild<QWidget*>(ControlObjectName(controlId));
}

QByteArray ItemBytes(const QListWidget* list, int index) {
    return list->item(index)->data(kItemBytesRole).toByteArray();
}

bool IsValidIndex(const QListWidget* list, uintptr_t index) {
    return index < static_cast<uintptr_t>(list->count());
}

intptr_t AddString(QListWidget* list, const char* text) {
    QByteArray bytes(text);
    int index =
        ListBoxInsertionIndex(std::string_view(bytes.constData(), bytes.size()), list->count(),
                              [list](int i) { return ItemBytes(list, i).toStdString(); });
    // Shown as the file system would name the file; matched by the bytes it came with.
    auto* item = new QListWidgetItem(QFile::decodeName(bytes));
    item->setData(kItemBytesRole, bytes);
    list->insertItem(index, item);
    return index;
}

intptr_t SendListBoxMessage(QListWidget* list, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
    switch (message) {
        case kLbAddString:
            return AddString(list, reinterpret_cast<const char*>(lParam));
        case kLbDeleteString:
            if (!IsValidIndex(list, wParam)) return kLbErr;
            delete list->takeItem(static_cast<int>(wParam));
            return list->count();
        case kLbGetCount:
            return list->count();
        case kLbGetText: {
            if (!IsValidIndex(list, wParam)) return kLbErr;
            // The caller's buffer holds the text and its terminator, as on Windows.
            QByteArray bytes = ItemBytes(list, static_cast<int>(wParam));
            memcpy(reinterpret_cast<char*>(lParam), bytes.constData(), bytes.size() + 1);
            return bytes.size();
        }
        case kLbGetSel:
            if (!IsValidIndex(list, wParam)) return kLbErr;
            return list->item(static_cast<int>(wParam))->isSelected() ? 1 : 0;
        default:
            return 0;
    }
}

intptr_t SendButtonMessage(QAbstractButton* button, uint32_t message, uintptr_t wParam) {
    switch (message) {
        case kBmSetCheck:
            button->setChecked(static_cast<intptr_t>(wParam) == kBstChecked);
            return 0;
        case kBmGetCheck:
            return button->isChecked() ? kBstChecked : kBstUnchecked;
        default:
            return 0;
    }
}

}  // namespace
}  // namespace talvero::platform::qt

namespace talvero::platform {

intptr_t SendDialogItemMessage(DialogHandle dialog, int controlId, uint32_t message,
                               uintptr_t wParam, intptr_t lParam) {
    QWidget* control = qt::FindControl(dialog, controlId);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        return qt::SendListBoxMessage(list, message, wParam, lParam);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return qt::SendButtonMessage(button, message, wParam);
    }
    return 0;  // no such control, as SendDlgItemMessageA answers
}

int SetDialogItemText(DialogHandle dialog, int controlId, const char* text) {
    QWidget* control = qt::FindControl(dialog, controlId);
    QString shown = QFile::decodeName(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(shown);
        return 1;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(shown);
        return 1;
    }
    return 0;
}

// The period alone matters: like the dialog procedure, the window does not look at the id.
uintptr_t SetDialogTimer(DialogHandle dialog, uintptr_t, uint32_t periodInMs) {
    if (dialog == nullptr) return 0;
    int id = qt::DialogOf(dialog)->startTimer(static_cast<int>(periodInMs));
    return id > 0 ? static_cast<uintptr_t>(id) : 0;
}

int EndDialogWith(DialogHandle dialog, intptr_t result) {
    if (dialog == nullptr) return 0;
    qt::DialogOf(dialog)->done(static_cast<int>(result));
    return 1;
}

}  // namespace talvero::platform
