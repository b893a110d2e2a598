#pragma once

#include <QFileDialog>

namespace ravelpin {

// A file dialog kept for the window's life: no filter, title, starting folder
// or default suffix; each use starts from the path its last OK returned.
class TFileDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class Kind { Open, Save };

    TFileDialog(Kind kind, QWidget* parent);

    // Shows the dialog modally; true on OK, with the chosen full path in
    // FileName() and the process's current directory moved to its folder.
    bool Execute();

    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

} // namespace ravelpin
