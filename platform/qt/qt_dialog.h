// How the dialog-control and file-dialog seams find their Qt widgets. The dialog handle is the
// window itself (a QDialog, so that EndDialog can end its modal loop), and each control is a
// child widget whose object name carries its control id. A list box item keeps the bytes it was
// added with, so that LB_GETTEXT gives back exactly those, whatever their encoding.
#pragma once

#include <QString>
#include <Qt>

#include "platform/dialog_controls.h"

class QDialog;

namespace talvero::platform::qt {

// The item data role under which a list box item keeps its bytes (a QByteArray).
constexpr int kItemBytesRole = Qt::UserRole;

QString ControlObjectName(int controlId);
DialogHandle HandleOf(QDialog* dialog);
QDialog* DialogOf(DialogHandle dialog);

}  // namespace talvero::platform::qt
