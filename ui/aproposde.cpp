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

// The chip, drawn when it is first painted, for showing or a picture of the
// box. Not when the box is polished: that happens at start-up, with the main
// window it belongs to (2.6 ms of the start on the machine measured).
class ChipPicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (pixmap().isNull())
            setPixmap(TransparentPicture(EpromPicture()));
        QLabel::paintEvent(event);
    }
};

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFont(FormFont());

    Image1 = new ChipPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(aproposde::kImage1);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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
