// The dialog-control seam over the window's Qt widgets: the list box is a QListWidget kept in the
// order the player hands in (a QListWidget does not sort by that rule itself), the check boxes are
// QCheckBoxes, the status line a QLabel. The window's own timerEvent receives the timer, as the
// dialog procedure receives the Windows timer.
#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/list_placement.h"
#include "platform/qt/qt_dialog.h"

namespace talvero::platform::qt {

DialogHandle HandleOf(DialogControls* controls) {
    return static_cast<DialogHandle>(controls);
}

QDialog* WindowOf(DialogHandle dialog) {
    return dialog != nullptr ? static_cast<DialogControls*>(dialog)->window : nullptr;
}

QString ControlObjectName(int controlId) {
    return QStringLiteral("control%1").arg(controlId);
}

namespace {

DialogControls& ControlsOf(DialogHandle dialog) {
    return *static_cast<DialogControls*>(dialog);
}

QListWidget* ListBoxOf(DialogHandle dialog) {
    return ControlsOf(dialog).listBox;
}

QByteArray RowBytes(const QListWidget* list, int row) {
    return list->item(row)->data(kItemBytesRole).toByteArray();
}

QAbstractButton* CheckBoxOf(DialogHandle dialog, int checkBoxId) {
    for (const CheckBoxControl& control : ControlsOf(dialog).checkBoxes) {
        if (control.id == checkBoxId) return control.box;
    }
    return nullptr;
}

}  // namespace
}  // namespace talvero::platform::qt

namespace talvero::platform {

using qt::ListBoxOf;

void AddListName(DialogHandle dialog, const char* name, ListNameOrder order) {
    QListWidget* list = ListBoxOf(dialog);
    QByteArray bytes(name);
    int row = ListInsertionRow(std::string_view(bytes.constData(), bytes.size()), list->count(),
                               order, [list](int i) { return qt::RowBytes(list, i); });
    // Shown as the file system would name the file; matched by the bytes it came with.
    auto* item = new QListWidgetItem(QFile::decodeName(bytes));
    item->setData(qt::kItemBytesRole, bytes);
    list->insertItem(row, item);
}

void ReplaceListNames(DialogHandle dialog, const char* const* names, int count,
                      ListNameOrder order) {
    QListWidget* list = ListBoxOf(dialog);
    list->clear();
    std::vector<QByteArray> rows(names, names + count);
    // Stable, so that equal names keep the order they came in, as one by one they would.
    std::stable_sort(rows.begin(), rows.end(), [order](const QByteArray& a, const QByteArray& b) {
        return order(std::string_view(a.constData(), a.size()),
                     std::string_view(b.constData(), b.size()));
    });
    QStringList shown;
    shown.reserve(count);
    for (const QByteArray& row : rows)
        shown << QFile::decodeName(row);
    list->insertItems(0, shown);
    // The bytes go under a role the view never shows, so it need not hear of each of them.
    QSignalBlocker quiet(list->model());
    for (int row = 0; row < count; row++)
        list->item(row)->setData(qt::kItemBytesRole, rows[static_cast<size_t>(row)]);
}

int ListRowCount(DialogHandle dialog) {
    return ListBoxOf(dialog)->count();
}

// Asked of the selection model by position: an item asked for itself must first find its own
// position, a walk over the rows whenever insertions moved it.
int IsListRowSelected(DialogHandle dialog, int row) {
    QListWidget* list = ListBoxOf(dialog);
    if (row < 0 || row >= list->count()) return 0;
    return list->selectionModel()->isSelected(list->model()->index(row, 0)) ? 1 : 0;
}

int SelectedListRow(DialogHandle dialog) {
    QModelIndexList selected = ListBoxOf(dialog)->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int GetListRowText(DialogHandle dialog, int row, char* text) {
    QListWidget* list = ListBoxOf(dialog);
    if (row < 0 || row >= list->count()) return 0;
    QByteArray bytes = qt::RowBytes(list, row);
    size_t length = std::min(static_cast<size_t>(bytes.size()),
                             static_cast<size_t>(kListRowTextBytes - 1));
    memcpy(text, bytes.constData(), length);
    text[length] = '\0';
    return 1;
}

void RemoveListRow(DialogHandle dialog, int row) {
    delete ListBoxOf(dialog)->takeItem(row);
}

void RemoveAllListRows(DialogHandle dialog) {
    ListBoxOf(dialog)->clear();
}

void SetCheckBoxTicked(DialogHandle dialog, int checkBoxId, int ticked) {
    if (QAbstractButton* box = qt::CheckBoxOf(dialog, checkBoxId)) box->setChecked(ticked != 0);
}

int IsCheckBoxTicked(DialogHandle dialog, int checkBoxId) {
    QAbstractButton* box = qt::CheckBoxOf(dialog, checkBoxId);
    return box != nullptr && box->isChecked() ? 1 : 0;
}

void ShowStatusLine(DialogHandle dialog, const char* text) {
    qt::ControlsOf(dialog).statusLine->setText(QFile::decodeName(text));
}

void StartDialogTimer(DialogHandle dialog, uint32_t periodInMs) {
    qt::ControlsOf(dialog).window->startTimer(static_cast<int>(periodInMs));
}

void CloseDialog(DialogHandle dialog) {
    qt::ControlsOf(dialog).window->accept();
}

}  // namespace talvero::platform
