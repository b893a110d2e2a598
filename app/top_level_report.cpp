/*
 * Reports failures in parentless critical boxes, both wording the message through
 * TopLevelErrorText; one is given the text, the other draws kind and message from an exception.
 */
#include "top_level_report.h"

#include "remap/error_report.h"
#include "remap/exception.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QWidget>

namespace ravelpin {

void ShowTopLevelError(const std::string& message)
{
    // A widget still grabbing the mouse would receive the clicks meant for the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowMessageBox(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(),
                   QString::fromStdString(TopLevelErrorText(message)));
}

void ShowApplicationError(const std::exception_ptr& failure)
{
    ShowMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Erreur d'application"),
                   QString::fromStdString("Exception " + FailureKind(failure) +
                                          " dans le module Ravelpin.\n\n" +
                                          TopLevelErrorText(FailureMessage(failure))));
}

} // namespace ravelpin
