/*
 * Checks the about box: its texts, layout, chip picture, closing rules and position on the screen.
 * The slots share the one Form2 that the application made, so what one slot does to it is still
 * there in the next. Slots that need the box open run it through the modal helper and note what
 * they see in local variables, which they check after it has closed.
 */
#include "modal_box.h"
#include "scratch_home.h"

#include "app/Ravelpin.h"
#include "ui/Unit1.h"
#include "ui/aproposde.h"
#include "ui/eprom_picture.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

using ravelpin::Form2;
using ravelpin::testing::HandleModalOpenedBy;

namespace {

// Stops the program when the name is unknown, so callers can use the result without a null check.
QLabel* Label(const QString& name)
{
    auto* label = Form2->findChild<QLabel*>(name);
    if (!label)
        qFatal("no label %s", qPrintable(name));
    return label;
}

// Shows the box as the menu does and hands it to look, which must close it.
bool ShowAbout(const std::function<void(QWidget*)>& look)
{
    return HandleModalOpenedBy([] { Form2->exec(); }, look);
}

} // namespace

class TstAproposde : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::activeModalWidget() == nullptr); }

    // Has to stay ahead of the other slots: Qt Test runs them in the order of declaration, and the
    // first painting of the shared box ends the state without a pixmap.
    void chipIsDrawnWhenTheBoxIsFirstPainted()
    {
        // Showing the main window polishes the box with it; the start of the
        // program does without the chip.
        ravelpin::Form1->ensurePolished();
        QVERIFY(Label("Image1")->pixmap().isNull());
        Form2->grab();
        QVERIFY(!Label("Image1")->pixmap().isNull());
    }

    void showsTheNameVersionAndContact()
    {
        QCOMPARE(Form2->windowTitle(), QStringLiteral("A propos de..."));
        QCOMPARE(Form2->size(), QSize(294, 191));
        // Equal limits mean that the user cannot resize the box.
        QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
        const Qt::WindowFlags flags = Form2->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));

        QCOMPARE(Label("Label1")->text(), QStringLiteral("Brisoline"));
        QCOMPARE(Label("Label1")->font().pixelSize(), 24);
        QCOMPARE(Label("Label1")->font().weight(), QFont::Black);
        QCOMPARE(Label("Label1")->pos(), QPoint(19, 10));
        QVERIFY(Label("Label2")->text().startsWith("V1.0  "));
        // The prefix "V1.0  " is 6 characters long, so a longer text proves that something follows
        // it.
        QVERIFY(Label("Label2")->text().size() > 6);
        QVERIFY(Label("Label3")->text().contains('@'));
        for (const char* name : {"Label1", "Label2", "Label3"})
            QVERIFY2(Form2->rect().contains(Label(name)->geometry()), name);
    }

    void textsStayClearOfTheFrames()
    {
        // The labels size themselves to their text; each must end at least
        // one pixel before the frame's right side at x = 291.
        for (const char* name : {"Label1", "Label2", "Label3"})
            QVERIFY2(Label(name)->geometry().right() < 290, name);
    }

    void chipStandsOnTheBoxColour()
    {
        const QImage picture = ravelpin::EpromPicture();
        QCOMPARE(picture.size(), QSize(183, 100));
        QCOMPARE(picture.pixelColor(0, 99), QColor(172, 171, 180));
        QCOMPARE(Label("Image1")->geometry(), QRect(59, 91, 177, 97));

        const QImage shown = Form2->grab().toImage();
        const QColor face = Form2->palette().color(QPalette::Window);
        // Takes chip coordinates and adds the label's place in the box: (2, 2) is read at (61,
        // 93).
        const auto at = [&](int x, int y) { return shown.pixelColor(59 + x, 91 + y); };
        QCOMPARE(at(2, 2), face);    // the grey corner is not drawn
        QCOMPARE(at(170, 50), face); // nor beside the chip's right end
        QVERIFY(at(40, 50) != face); // the chip itself is
        // An equal colour at equal coordinates shows the picture drawn from its top-left corner,
        // without scaling, though the label is smaller than the picture's 183 by 100.
        QCOMPARE(at(40, 50), picture.pixelColor(40, 50));
    }

    void escAndEnterLeaveItOpenAndTheCloseBoxClosesIt()
    {
        bool stayedOpen = false;
        QVERIFY(ShowAbout([&](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter);
            // Only recorded here. A QVERIFY failing inside the lambda would leave just the lambda,
            // before close(), and the box would stay open.
            stayedOpen = box->isVisible();
            box->close();
        }));
        QVERIFY(stayedOpen);
        QVERIFY(!Form2->isVisible());
    }

    void sameBoxEachTimeCentredFirstThenWhereItWasLeft()
    {
        const QRect desktop = Form2->screen()->virtualGeometry();
        QWidget* first = nullptr;
        QPoint centre;
        QVERIFY(ShowAbout([&](QWidget* box) {
            first = box;
            centre = box->frameGeometry().center();
            // Moves the box away from the centre, so that the second showing can tell a remembered
            // place from a new centring.
            box->move(box->pos() + QPoint(-40, 25));
            box->close();
        }));
        // One pixel is allowed for the rounding of centres in whole pixels.
        QVERIFY(qAbs(centre.x() - desktop.center().x()) <= 1);
        QVERIFY(qAbs(centre.y() - desktop.center().y()) <= 1);

        QWidget* second = nullptr;
        QPoint again;
        QVERIFY(ShowAbout([&](QWidget* box) {
            second = box;
            again = box->frameGeometry().center();
            box->close();
        }));
        QCOMPARE(second, first);
        QCOMPARE(again, centre + QPoint(-40, 25));
    }
};

int main(int argc, char** argv)
{
    return ravelpin::testing::RunWindowTests(argc, argv,
                                             [] { return std::make_unique<TstAproposde>(); });
}

#include "tst_aproposde.moc"
