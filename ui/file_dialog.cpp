#include "file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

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
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    if (!fileName_.isEmpty())
        selectFile(fileName_);
    const bool chosen = exec() == QDialog::Accepted && !selectedFiles().isEmpty();
    // Enter in the name field closes the dialog but not the list of names it
    // was completing, which would keep the keyboard; the keyboard goes back
    // to the control that had it.
    for (QCompleter* completer : findChildren<QCompleter*>())
        if (completer->popup())
            completer->popup()->hide();
    if (active) {
        active->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (!chosen)
        return false;
    fileName_ = QDir::toNativeSeparators(selectedFiles().constFirst());
    // "tmp.001" and the help document follow the folder chosen last.
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}

} // namespace ravelpin
