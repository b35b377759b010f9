// The Linux program's window says the dialog-control seam with its own widgets: it keeps them in
// a DialogControls, whose address is the dialog handle. A list box row keeps the bytes it was
// added with (list_box_rows.h), so that its text comes back exactly as given, whatever its
// encoding.
#pragma once

#include <QString>
#include <Qt>

#include "platform/dialog_controls.h"

class QAbstractButton;
class QDialog;
class QLabel;
class QListView;

namespace talvero::platform::qt {

class ListBoxRows;

// The item data role under which a list box row keeps its bytes (a QByteArray).
constexpr int kItemBytesRole = Qt::UserRole;

struct CheckBoxControl {
    int id;  // IDC_LOOP, IDC_AUTOPLAY or IDC_RANDOM
    QAbstractButton* box;
};

// Owned by the window, which made the widgets; every pointer lives as long as the window.
struct DialogControls {
    QDialog* window;  // a QDialog, so that closing ends its modal run
    QListView* listBox;
    ListBoxRows* listRows;  // the list box's model
    QLabel* statusLine;
    CheckBoxControl checkBoxes[3];
};

DialogHandle HandleOf(DialogControls* controls);
QDialog* WindowOf(DialogHandle dialog);
// The object name a control or command of the window carries, so that tests and the end-to-end
// driver find it as a user would by its place.
QString ControlObjectName(int controlId);

}  // namespace talvero::platform::qt
