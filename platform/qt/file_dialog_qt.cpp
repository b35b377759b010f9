// The file-chooser seam over QFileDialog. Like the Windows dialog, each chooser opens where the
// last choice was made; unlike it, the process's current folder is left alone (the program has
// several threads, and Add Path is handed the chosen file's folder).
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

#include "platform/file_dialog.h"
#include "platform/qt/qt_dialog.h"

namespace talvero::platform {
namespace {

// "*.*" means every file on Windows, dot or not; on Linux that is "*". Several patterns of one
// kind are separated by ';'.
QString NativePatterns(const char* patterns) {
    QStringList list = QString::fromLatin1(patterns).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    }
    return list.join(' ');
}

// The kinds as Qt's "Name (patterns)" filters.
QStringList NameFiltersFrom(const FileChoiceRequest& request) {
    QStringList filters;
    for (uint32_t i = 0; i < request.kindCount; i++) {
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(request.kinds[i].name),
                                                 NativePatterns(request.kinds[i].pattern));
    }
    return filters;
}

// The folder of the file chosen last; the current folder at start until then.
QString& FolderOfLastChoice() {
    static QString folder = QDir::currentPath();
    return folder;
}

}  // namespace

int ChooseFileToOpen(const FileChoiceRequest& request) {
    QStringList filters = NameFiltersFrom(request);
    QFileDialog chooser(qt::WindowOf(request.owner), QStringLiteral("Open"), FolderOfLastChoice());
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setNameFilters(filters);
    if (request.firstKind < static_cast<uint32_t>(filters.size())) {
        chooser.selectNameFilter(filters[static_cast<int>(request.firstKind)]);
    }
    if (chooser.exec() != QDialog::Accepted) return 0;
    QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty()) return 0;
    QByteArray path = QFile::encodeName(QFileInfo(chosen.first()).absoluteFilePath());
    // The capacity counts the terminator: a longer path fails, which the caller sees as a cancel.
    if (static_cast<uint64_t>(path.size()) + 1 > request.pathCapacity) return 0;
    memcpy(request.path, path.constData(), static_cast<size_t>(path.size()) + 1);
    FolderOfLastChoice() = QFileInfo(chosen.first()).absolutePath();
    return 1;
}

}  // namespace talvero::platform
