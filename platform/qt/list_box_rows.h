// The rows of the Linux program's list box: the bytes each name came with, in the list box's
// order. The view asks only for the rows it shows, so a long list costs one short byte string per
// row and nothing more: no item object, and a row's shown text is decoded when it is drawn.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>

#include <vector>

namespace talvero::platform::qt {

class ListBoxRows : public QAbstractListModel {
  public:
    explicit ListBoxRows(QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The shown text (Qt::DisplayRole), as the file system would name the file, and the bytes
    // (kItemBytesRole).
    QVariant data(const QModelIndex& index, int role) const override;

    const QByteArray& Bytes(int row) const { return rows_[static_cast<size_t>(row)]; }
    void Insert(int row, QByteArray bytes);
    void Remove(int row);
    // Every row replaced by rows, in their order.
    void Replace(std::vector<QByteArray> rows);

  private:
    std::vector<QByteArray> rows_;
};

}  // namespace talvero::platform::qt
