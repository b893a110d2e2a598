#include "aproposde.h"

#include "aproposde_layout.h"
#include "bevel.h"
#include "desktop_centre.h"
#include "eprom_picture.h"
#include "form_font.h"
#include "transparent_picture.h"

#include <QKeyEvent>
#include <QLabel>

namespace ravelpin {

TForm2* Form2 = nullptr;

namespace {

// A label that sizes itself to its text from its top-left corner and paints
// its own background.
QLabel* Label(const QString& name, const QString& text, const QPoint& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFont(FormFont());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(aproposde::kImage1);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The chip is drawn when the box is first polished, for showing or a
    // picture of it: the start of the program does without it.

    Bevel1 = new Bevel(aproposde::kBevel1, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel2 = new Bevel(aproposde::kBevel2, this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));

    Label1 = Label(QStringLiteral("Label1"), QStringLiteral("Brisoline"), aproposde::kLabel1, this);
    QFont heading;
    heading.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    heading.setStyleHint(QFont::SansSerif);
    heading.setWeight(QFont::Black);
    heading.setPixelSize(24);
    Label1->setFont(heading);
    Label1->adjustSize();
    Label2 = Label(QStringLiteral("Label2"), QStringLiteral("V1.0  Écrit par l'équipe Ravelpin"),
                   aproposde::kLabel2, this);
    Label3 = Label(QStringLiteral("Label3"), QStringLiteral("contact@ravelpin.example"),
                   aproposde::kLabel3, this);

    setWindowTitle(QStringLiteral("A propos de..."));
    setFixedSize(aproposde::kClientArea);
    CentreOnFirstShow(this);
    Form2 = this;
}

TForm2::~TForm2()
{
    Form2 = nullptr;
}

bool TForm2::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && Image1->pixmap().isNull())
        Image1->setPixmap(TransparentPicture(EpromPicture()));
    return QDialog::event(event);
}

// Esc and Enter leave the box open: it has no cancel or default button.
void TForm2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace ravelpin
