// The dialog-control seam over the window's Qt widgets: the list box is a QListView over rows kept
// in the order the player hands in (a Qt view does not sort by that rule itself), the check boxes
// are QCheckBoxes, the status line a QLabel. The window's own timerEvent receives the timer, as the
// dialog procedure receives the Windows timer.
#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/list_placement.h"
#include "platform/qt/list_box_rows.h"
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

QListView* ListBoxOf(DialogHandle dialog) {
    return ControlsOf(dialog).listBox;
}

ListBoxRows& RowsOf(DialogHandle dialog) {
    return *ControlsOf(dialog).listRows;
}

bool IsRow(const ListBoxRows& rows, int row) {
    return row >= 0 && row < rows.rowCount();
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
using qt::RowsOf;

void AddListName(DialogHandle dialog, const char* name, ListNameOrder order) {
    qt::ListBoxRows& rows = RowsOf(dialog);
    QByteArray bytes(name);
    int row = ListInsertionRow(std::string_view(bytes.constData(), bytes.size()), rows.rowCount(),
                               order, [&rows](int i) { return rows.Bytes(i); });
    rows.Insert(row, bytes);
}

void ReplaceListNames(DialogHandle dialog, const char* const* names, int count,
                      ListNameOrder order) {
    // The names are gathered side by side first: sorting them where they lie (one in each
    // playlist record, 1280 bytes apart) would miss the cache at nearly every comparison.
    std::string gathered;
    std::vector<size_t> ends;
    ends.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        gathered += names[i];
        ends.push_back(gathered.size());
    }
    std::vector<std::string_view> sorted;
    sorted.reserve(ends.size());
    for (size_t i = 0, start = 0; i < ends.size(); start = ends[i++])
        sorted.emplace_back(gathered.data() + start, ends[i] - start);
    // Stable, so that equal names keep the order they came in, as one by one they would.
    std::stable_sort(sorted.begin(), sorted.end(), order);
    std::vector<QByteArray> rows;
    rows.reserve(sorted.size());
    for (std::string_view name : sorted)
        rows.emplace_back(name.data(), static_cast<qsizetype>(name.size()));
    RowsOf(dialog).Replace(std::move(rows));
}

int ListRowCount(DialogHandle dialog) {
    return RowsOf(dialog).rowCount();
}

int IsListRowSelected(DialogHandle dialog, int row) {
    if (!qt::IsRow(RowsOf(dialog), row)) return 0;
    QListView* list = ListBoxOf(dialog);
    return list->selectionModel()->isSelected(list->model()->index(row, 0)) ? 1 : 0;
}

int SelectedListRow(DialogHandle dialog) {
    QModelIndexList selected = ListBoxOf(dialog)->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int GetListRowText(DialogHandle dialog, int row, char* text) {
    const qt::ListBoxRows& rows = RowsOf(dialog);
    if (!qt::IsRow(rows, row)) return 0;
    const QByteArray& bytes = rows.Bytes(row);
    size_t length =
        std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(kListRowTextBytes - 1));
    memcpy(text, bytes.constData(), length);
    text[length] = '\0';
    return 1;
}

void RemoveListRow(DialogHandle dialog, int row) {
    qt::ListBoxRows& rows = RowsOf(dialog);
    if (qt::IsRow(rows, row)) rows.Remove(row);
}

void RemoveAllListRows(DialogHandle dialog) {
    RowsOf(dialog).Replace({});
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
