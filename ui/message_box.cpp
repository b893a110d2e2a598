#include "message_box.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace ravelpin {

namespace {

// What a title bar needs beside its caption: the window's icon and its
// buttons, with their margins.
constexpr int kTitleBarExtras = 120;

// A title bar draws its caption bold and somewhat larger than the text.
int CaptionWidth(const QWidget& box, const QString& title)
{
    QFont font = box.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kTitleBarExtras;
}

} // namespace

void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                    const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box, title), 0, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace ravelpin
