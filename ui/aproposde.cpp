#include "aproposde.h"

namespace ravelpin {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("A propos de..."));
    setFixedSize(294, 191);
    Form2 = this;
}

TForm2::~TForm2()
{
    Form2 = nullptr;
}

} // namespace ravelpin
