// The file-dialog seam over QFileDialog. Like the open-file dialog without OFN_NOCHANGEDIR, a
// choice leaves the process in the chosen file's folder, which the folder scan relies on.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

#include "platform/file_dialog.h"

namespace talvero::platform {
namespace {

// "*.*" means every file on Windows, dot or not; on Linux that is "*".
QString NativePatterns(const char* patterns) {
    QStringList list = QString::fromLatin1(patterns).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    }
    return list.join(' ');
}

// The filter list's description/pattern pairs, each zero-terminated and the list ended by an
// empty text, as Qt's "Description (patterns)" filters.
QStringList NameFiltersFrom(const char* filter) {
    QStringList filters;
    if (filter == nullptr) return filters;
    const char* text = filter;
    while (*text != '\0') {
        const char* description = text;
        const char* patterns = description + strlen(description) + 1;
        if (*patterns == '\0') break;  // a description without patterns ends the list
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(description),
                                                 NativePatterns(patterns));
        text = patterns + strlen(patterns) + 1;
    }
    return filters;
}

}  // namespace

int GetOpenFileNameFor(OpenFileRequest& request) {
    QStringList filters = NameFiltersFrom(request.filter);
    QFileDialog chooser(static_cast<QWidget*>(request.owner), QStringLiteral("Open"),
                        QDir::currentPath());
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // OFN_FILEMUSTEXIST: only an existing file can be chosen.
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= static_cast<uint32_t>(filters.size())) {
        chooser.selectNameFilter(filters[static_cast<int>(request.filterIndex) - 1]);
    }
    if (chooser.exec() != QDialog::Accepted) return 0;
    QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty()) return 0;
    QByteArray path = QFile::encodeName(QFileInfo(chosen.first()).absoluteFilePath());
    // nMaxFile counts the terminator: a longer path fails, which the caller sees as a cancel.
    if (static_cast<uint64_t>(path.size()) + 1 > request.maxFile) return 0;
    memcpy(request.file, path.constData(), static_cast<size_t>(path.size()) + 1);
    QByteArray folder = QFile::encodeName(QFileInfo(chosen.first()).absolutePath());
    if (chdir(folder.constData()) != 0) return 0;
    return 1;
}

}  // namespace talvero::platform
