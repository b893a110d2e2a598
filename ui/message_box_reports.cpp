#include "message_box_reports.h"

#include "message_box.h"

#include <QCoreApplication>

namespace ravelpin {

void MessageBoxReports::CheckFailure(const std::string& text)
{
    ShowMessageBox(parent_, QMessageBox::Critical, QStringLiteral("Erreur"),
                   QString::fromStdString(text));
}

void MessageBoxReports::Completion(const std::string& text)
{
    // The completion notice bears the application title, not the window caption.
    ShowMessageBox(parent_, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                   QString::fromStdString(text));
}

} // namespace ravelpin
