#include "top_level_report.h"

#include "remap/error_report.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace ravelpin {

void ShowTopLevelError(const std::string& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(TopLevelErrorText(message)), QMessageBox::Ok);
    box.exec();
}

} // namespace ravelpin
