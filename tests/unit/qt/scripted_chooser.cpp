#include "tests/unit/qt/scripted_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace talvero::testing {
namespace {
constexpr int kLookIntervalInMs = 10;
}  // namespace

ScriptedChooser::ScriptedChooser(std::optional<QString> answer) : answer_(std::move(answer)) {
    look_.setInterval(kLookIntervalInMs);
    QObject::connect(&look_, &QTimer::timeout, [this] { AnswerWhenOpen(); });
    look_.start();
}

// Looks again and again while no dialog is open: the dialog runs its own event loop, in which
// a later look finds it.
void ScriptedChooser::AnswerWhenOpen() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    look_.stop();
    offered_ = OfferedChoice{dialog->nameFilters(), dialog->selectedNameFilter(),
                             dialog->directory().absolutePath()};
    if (!answer_) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameField == nullptr) {
        dialog->reject();
        return;
    }
    // Pasted rather than typed, so that no completion list opens to take the Enter key.
    nameField->setFocus();
    nameField->setText(*answer_);
    QTest::keyClick(nameField, Qt::Key_Return);
}

}  // namespace talvero::testing
