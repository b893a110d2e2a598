#include "message_box_reports.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace ravelpin {

namespace {

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                 const std::string& text)
{
    QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

void MessageBoxReports::CheckFailure(const std::string& text)
{
    ShowMessage(parent_, QMessageBox::Critical, QStringLiteral("Erreur"), text);
}

void MessageBoxReports::Completion(const std::string& text)
{
    // The completion notice bears the application title, not the window caption.
    ShowMessage(parent_, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text);
}

} // namespace ravelpin
