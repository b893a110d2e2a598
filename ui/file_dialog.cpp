#include "file_dialog.h"

#include <QDir>
#include <QFileInfo>

namespace ravelpin {

TFileDialog::TFileDialog(Kind kind, QWidget* parent) : QFileDialog(parent)
{
    // Qt's own dialog behaves alike on every desktop.
    setOption(QFileDialog::DontUseNativeDialog);
    if (kind == Kind::Open) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::AnyFile); // a name that does not exist is accepted
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setOption(QFileDialog::DontConfirmOverwrite);
    }
}

bool TFileDialog::Execute()
{
    if (!fileName_.isEmpty())
        selectFile(fileName_);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return false;
    fileName_ = QDir::toNativeSeparators(selectedFiles().constFirst());
    // "tmp.001" and the help document follow the folder chosen last.
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}

} // namespace ravelpin
