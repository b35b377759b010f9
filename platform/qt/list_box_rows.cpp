#include "platform/qt/list_box_rows.h"

#include <QFile>

#include <utility>

#include "platform/qt/qt_dialog.h"

namespace talvero::platform::qt {

ListBoxRows::ListBoxRows(QObject* parent) : QAbstractListModel(parent) {}

int ListBoxRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ListBoxRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const QByteArray& bytes = Bytes(index.row());
    if (role == Qt::DisplayRole) return QFile::decodeName(bytes);
    if (role == kItemBytesRole) return bytes;
    return QVariant();
}

void ListBoxRows::Insert(int row, QByteArray bytes) {
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(bytes));
    endInsertRows();
}

void ListBoxRows::Remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// A reset, not a removal and an insertion: the view then drops its selection and asks again
// for the rows it shows, and nothing else.
void ListBoxRows::Replace(std::vector<QByteArray> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

}  // namespace talvero::platform::qt
