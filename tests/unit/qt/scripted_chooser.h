// Answers the next open-file dialog as its user would: puts the path into its file name field
// and presses Enter, or presses Escape. It also notes what the dialog offered.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace talvero::testing {

struct OfferedChoice {
    QStringList nameFilters;
    QString selectedNameFilter;
    QString folder;
};

class ScriptedChooser {
  public:
    // The answer for the next dialog that opens: a path to choose, or nothing for a cancel.
    explicit ScriptedChooser(std::optional<QString> answer);
    // What the dialog offered, once it has been answered.
    std::optional<OfferedChoice> Offered() const { return offered_; }

  private:
    void AnswerWhenOpen();

    std::optional<QString> answer_;
    std::optional<OfferedChoice> offered_;
    QTimer look_;  // goes with the chooser, so no look outlives it
};

}  // namespace talvero::testing
