#pragma once

#include <QMessageBox>

namespace ravelpin {

// Shows a modal message box with one OK button, default and escape button
// alike. The text is shown as it stands, never as markup, and the box is
// wide enough for its caption to be read whole in a title bar.
void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                    const QString& text);

} // namespace ravelpin
