/*
 * Drives the main window as a user would, with keys, clicks, menus and file dialogs, and checks
 * its layout, pictures, texts and the files it writes. The slots share one Form1: init runs its
 * creation handler again and moves into a fresh scratch folder, and cleanup leaves and deletes
 * that folder. Blocking dialogs are answered through the modal helpers while the click that opened
 * them is still running. Layout and picture tests grab widgets into images and measure pixels, and
 * the typing tests replace the clock so that pauses take no real time.
 */
#include "modal_box.h"
#include "scratch_home.h"

#include "app/Ravelpin.h"
#include "ui/Unit1.h"
#include "ui/aproposde.h"
#include "ui/list_selector.h"
#include "ui/wiring_picture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using ravelpin::Form1;
using ravelpin::testing::CloseBoxOpenedBy;
using ravelpin::testing::HandleModalOpenedBy;

namespace {

// Looks a control up by object name and type, and stops the program when there is none, so callers
// need no null check. The default type is enough where only geometry, focus or painting matters.
template <class T = QWidget> T* Control(const QString& name)
{
    auto* control = Form1->findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

QComboBox* Selector(const QString& name)
{
    return Control<QComboBox>(name);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so callers compare
    // the size or the content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncates an existing file, and counts a short write as a failure. Relative names land in
    // the scratch folder, which init makes the current directory.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A 32 KiB image that starts with 01 02 03 80.
QByteArray SourceImage()
{
    QByteArray bytes(32768, '\0');
    // The cast keeps the low 8 bits, so the pattern repeats after 256 bytes: n = 4 gives 31 and n
    // = 260 gives 31 again. Exchanging two address lines from A8 up therefore leaves this image
    // unchanged; a test of the address wiring has to move a lower line.
    for (int n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<char>(n * 7 + 3);
    bytes[0] = '\x01';
    bytes[1] = '\x02';
    bytes[2] = '\x03';
    bytes[3] = '\x80';
    return bytes;
}

// Chooses a file in the file dialog the action opens, or cancels it when path
// is empty. False when no file dialog opened.
bool ChooseInDialog(const std::function<void()>& action, const QString& path)
{
    // Kept apart from the helper's result, which is also true when a message box or another window
    // opened instead.
    bool fileDialog = false;
    const bool opened = HandleModalOpenedBy(action, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        fileDialog = dialog != nullptr;
        if (!dialog) {
            // A window of another kind is closed as well, or the action would block for good.
            modal->close();
        } else if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept(); // as the OK button does
        }
    });
    return opened && fileDialog;
}

void Click(const QString& button)
{
    QTest::mouseClick(Control(button), Qt::LeftButton);
}

// Alt+<menu> then <entry>, as typed on the keyboard; false when no menu
// opened.
bool ChooseFromMenu(Qt::Key menu, Qt::Key entry)
{
    QTest::keyClick(Form1, menu, Qt::AltModifier);
    // The menu may open only after some events have been handled, so this runs the loop until a
    // popup exists or the wait times out.
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        return false;
    QTest::keyClick(QApplication::activePopupWidget(), entry);
    return true;
}

// The rows of a column of the wiring picture, in its own coordinates, where a
// horizontal wire crosses: black with the window's colour above and below.
QList<int> WireRows(const QImage& picture, int x)
{
    QList<int> rows;
    const QColor black(Qt::black);
    // Leaves out the first and last row, which lack a neighbour on one side. A line two pixels
    // thick is not counted, nor is the inside of a vertical line. The rows come from top to
    // bottom, so entry k of the result is the k-th wire.
    for (int y = 1; y + 1 < picture.height(); ++y)
        if (picture.pixelColor(x, y) == black && picture.pixelColor(x, y - 1) != black &&
            picture.pixelColor(x, y + 1) != black)
            rows << y;
    return rows;
}

// The columns of a picture's region that hold black ink.
QList<int> InkColumns(const QImage& picture, const QRect& region)
{
    QList<int> columns;
    for (int x = region.left(); x <= region.right(); ++x)
        for (int y = region.top(); y <= region.bottom(); ++y)
            if (picture.pixelColor(x, y) == QColor(Qt::black)) {
                // One black pixel is enough, and leaving the inner loop keeps a column from being
                // listed twice. The result is in ascending order.
                columns << x;
                break;
            }
    return columns;
}

// The time the selectors' type-ahead reads, moved by the tests.
qint64 typingNow = 0;

// Records what the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public slots:
    // Has to be a slot taking a QUrl, because QDesktopServices calls it by the name "open".
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

ravelpin::Ravelpin& Application()
{
    // The cast holds because RunWindowTests makes a Ravelpin before it builds this test object.
    return *static_cast<ravelpin::Ravelpin*>(qApp);
}

} // namespace

class TstUnit1 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The window outlives the single test, so its creation handler runs again to bring back
        // the default choices, paths and focus that an earlier slot may have changed.
        Form1->FormCreate(Form1);
        Form1->show();
        // The offscreen platform leaves a closed dialog active; a desktop would not.
        QApplication::setActiveWindow(Form1);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        // Creating an image leaves a tmp.001 in the current directory, so each slot gets a
        // directory of its own to look for it in.
        QDir::setCurrent(scratch->path());
    }

    void cleanup()
    {
        // Catches a dialog or menu left open here, where it can be traced to the slot that opened
        // it, before it takes the input of the next one.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Leaves the scratch folder before it is deleted, so that the process does not stay in a
        // directory that is gone.
        QDir::setCurrent(QDir::rootPath());
        scratch.reset();
    }

    void defaultsAndFocusAfterStart()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Change l'adressage d'une memoire."));
        QCOMPARE(Form1->centralWidget()->size(), QSize(399, 544));
        QCOMPARE(Selector("Mem")->currentText(), QStringLiteral("32Ko"));
        for (int k = 0; k < 16; ++k)
            QCOMPARE(Selector(QStringLiteral("A%1List").arg(k))->currentText(),
                     QStringLiteral("A%1").arg(k));
        for (int j = 0; j < 8; ++j)
            QCOMPARE(Selector(QStringLiteral("D%1List").arg(j))->currentText(),
                     QStringLiteral("D%1").arg(j));
        // The home path is the scratch home, as RunWindowTests sets HOME before the application
        // starts.
        QCOMPARE(Control<QLineEdit>("Source")->text(), QDir::homePath() + "/");
        QCOMPARE(Control<QLineEdit>("Destination")->text(), QDir::homePath() + "/test.bin");
        QCOMPARE(QApplication::focusWidget(), Selector("Mem"));
    }

    void selectorsLieAcrossTheirWires()
    {
        auto* picture = Control("Image1");
        const QImage image = picture->grab().toImage();
        // Column 80 lies just left of the address selectors, which begin at 86, and column 265
        // left of the data selectors, which begin at 275, so the wires are seen there without the
        // boxes.
        const QList<int> addressWires = WireRows(image, 80);
        const QList<int> dataWires = WireRows(image, 265);
        QCOMPARE(addressWires.size(), 16);
        QCOMPARE(dataWires.size(), 8);
        const QPoint origin = picture->pos(); // picture to client coordinates
        for (int k = 0; k < 16; ++k) {
            const QRect box = Selector(QStringLiteral("A%1List").arg(k))->geometry();
            QCOMPARE(box.left() - origin.x(), 86);
            QCOMPARE(box.right() - origin.x(), 130);
            // The selectors sit at an even 24 pixels, while the wires twice step by 23. Wires 4
            // and 5 are at rows 130 and 153: 130 - 10 = 120 and 153 - 9 = 144, again 24 apart. The
            // second short step comes between wires 10 and 11.
            const int below = k <= 4 ? 10 : k <= 10 ? 9 : 8;
            QCOMPARE(addressWires[k] + origin.y() - box.top(), below);
        }
        for (int j = 0; j < 8; ++j) {
            const QRect box = Selector(QStringLiteral("D%1List").arg(j))->geometry();
            QCOMPARE(box.left() - origin.x(), 275);
            QCOMPARE(box.right() - origin.x(), 314);
            // The same effect with one short step: data wires 2 and 3 are at rows 178 and 201, and
            // 178 - 12 = 166 and 201 - 11 = 190 are 24 apart.
            QCOMPARE(dataWires[j] + origin.y() - box.top(), j <= 2 ? 12 : 11);
        }
    }

    void pathRowsAndButtonsFillTheWidth()
    {
        const int width = Form1->centralWidget()->width();
        QCOMPARE(width, 399);
        QCOMPARE(Form1->centralWidget()->height(), 544);
        const auto row = [](const QString& edit, const QString& button) {
            return std::pair{Control(edit)->geometry(), Control(button)->geometry()};
        };
        // BoutonDest stands beside the Source box and BoutonSource beside Destination. The dialog
        // tests below use the same pairing: a click on BoutonDest fills Source.
        for (const auto& [edit, button] :
             {row("Source", "BoutonDest"), row("Destination", "BoutonSource")}) {
            QCOMPARE(edit.left(), 0);
            QVERIFY(edit.right() < button.left());
            QVERIFY(button.right() < width);
            QVERIFY(std::abs(edit.center().y() - button.center().y()) <= 1);
        }
        QVERIFY(Control("Source")->geometry().bottom() < Control("Destination")->y());
        QVERIFY(Control("Label1")->geometry().right() < Selector("Mem")->x());
        const QRect creer = Control("BoutonCreer")->geometry();
        // Doubled to stay in whole numbers: at a width of 399 a centred button has its centre at
        // 199, and 2 * 199 + 1 = 399. The tolerance of 2 absorbs rounding in the button's own
        // width.
        QVERIFY(std::abs(2 * creer.center().x() + 1 - width) <= 2);
        QVERIFY(creer.top() > Control("Image1")->geometry().bottom());
    }

    void textsAreDrawnWholeInsideTheirControls()
    {
        const auto* client = Form1->centralWidget();
        for (auto* label : client->findChildren<QLabel*>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            // Asks for one spare pixel beyond the text's advance width, as do the checks of the
            // selectors and buttons below.
            QVERIFY2(needed + 1 <= label->contentsRect().width(), qPrintable(label->text()));
        }
        for (auto* box : client->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            // The style tells how much room is left for the text once the frame and the arrow are
            // taken off.
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, box);
            // Measures all the items, not just the current one, since any of them can be chosen.
            for (int row = 0; row < box->count(); ++row)
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(row)) + 1 <=
                             field.width(),
                         qPrintable(box->objectName() + ": " + box->itemText(row)));
        }
        for (auto* button : client->findChildren<QPushButton*>()) {
            // A button with a glyph needs its width plus 4 pixels of gap: 16 + 4 = 20 before the
            // text starts.
            const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int needed = glyph + button->fontMetrics().horizontalAdvance(button->text());
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect inside =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(needed + 1 <= inside.width(), qPrintable(button->objectName()));
        }
    }

    void wiringPictureShowsWhatDrawingItOnTheWindowGives()
    {
        // The picture comes ready-made, or is drawn once on another thread,
        // and is laid down whole; a widget that draws it at each paint must
        // show the same. Where the drawing has changed, the test leaves it
        // beside itself as wiring.png, to replace resources/wiring.png.
        class DrawnAtEachPaint : public QWidget {
        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter painter(this);
                ravelpin::DrawWiring(painter);
            }
        };
        QWidget* picture = Control("Image1");
        DrawnAtEachPaint reference;
        // Size, palette and font are copied from the real widget, so that a difference in the
        // pixels can only come from the drawing.
        reference.setFixedSize(picture->size());
        reference.setPalette(picture->palette());
        reference.setFont(picture->font());
        // Both grabs are brought to one format without alpha, because images of different formats
        // do not compare equal.
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), ravelpin::WiringPicture::kSize);
        const QImage drawn = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown != drawn) {
            // Saved a bit a pixel, opaque or clear, as the window loads it.
            QImage bits = ravelpin::WiringDrawing(1).createAlphaMask();
            // Index 0 of the mask becomes fully clear and index 1 opaque black.
            bits.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
            const QString path = QCoreApplication::applicationDirPath() + "/wiring.png";
            bits.save(path);
            // QFAIL comes last because it returns from the slot, and the picture has to be saved
            // by then.
            QFAIL(qPrintable("the picture shown differs from the drawing, now in " + path));
        }
    }

    void lettersOfTheRightMicrocontrollerKeepClearOfTheDataLabels()
    {
        const QImage picture = Control("Image1")->grab().toImage();
        // The labels D0 to D7 start at x = 339 and end before 362; "µC" lies
        // from x = 363 to 394,
        // y = 200 to 228, beside D3 and D4, and the two never touch.
        const QList<int> labels = InkColumns(picture, QRect(339, 120, 32, 70)) +
                                  InkColumns(picture, QRect(339, 235, 32, 70));
        QVERIFY(!labels.isEmpty());
        const int labelEnd = *std::max_element(labels.begin(), labels.end());
        QVERIFY2(labelEnd <= 361, qPrintable(QString::number(labelEnd)));
        // Column 362 must be free of ink from row 190 to 239, which keeps the labels, ending by
        // 361, apart from the lettering, which starts at 363 or later.
        QCOMPARE(InkColumns(picture, QRect(362, 190, 1, 50)), QList<int>{});
        const QList<int> lettering = InkColumns(picture, QRect(363, 200, 34, 29));
        QVERIFY(!lettering.isEmpty());
        // The lettering must begin within the first four columns of the region, so a word pushed
        // to the right to gain distance fails as well.
        QVERIFY(lettering.first() <= 366);
        QVERIFY(lettering.last() <= 394);
    }

    void glyphButtonsShowTheirGlyphsOnTheButtonColour()
    {
        QCOMPARE(Control<QPushButton>("BoutonCreer")->text(), QStringLiteral("   Creer"));
        for (const char* name : {"BoutonCreer", "BoutonDest", "BoutonSource"}) {
            auto* button = Control<QPushButton>(name);
            QCOMPARE(button->iconSize(), QSize(16, 16));
            const QImage glyph = button->icon().pixmap(16, 16).toImage();
            QCOMPARE(glyph.size(), QSize(16, 16));
            QCOMPARE(glyph.pixelColor(0, 15).alpha(), 0); // the bottom-left colour is see-through
            int opaque = 0;
            int black = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // A comparison adds 0 or 1, so these are pixel counts.
                    opaque += glyph.pixelColor(x, y).alpha() == 255;
                    black += glyph.pixelColor(x, y) == QColor(Qt::black);
                }
            // A 16 by 16 glyph has 256 pixels; fewer opaque ones mean that some are see-through,
            // and more than 30 that the glyph is not blank.
            QVERIFY2(opaque > 30 && opaque < 256, name);
            QVERIFY2(black > 10, name);
        }
        QVERIFY(Control<QPushButton>("BoutonDest")->text().isEmpty());
        QVERIFY(Control<QPushButton>("BoutonSource")->text().isEmpty());
    }

    void tabVisitsTheControlsInTheirOrder()
    {
        QStringList expected{"Source", "Destination", "BoutonSource", "BoutonDest"};
        // A8 comes before A7 in the tab order, and A15 is missing here because it follows
        // BoutonCreer below.
        for (int k : {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14})
            expected << QStringLiteral("A%1List").arg(k);
        for (int j = 0; j < 8; ++j)
            expected << QStringLiteral("D%1List").arg(j);
        expected << "BoutonCreer"
                 << "A15List"
                 << "Mem";

        // Starting on Mem, the 30 presses of Tab go once round the ring and end on Mem again, so a
        // control that is skipped or visited twice shifts the list and fails the comparison.
        Selector("Mem")->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void typingSelectsTheFirstMatchingItem_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("keys"); // '|' is a pause, '/' a wait just under it
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("open");
        const struct {
            const char* name;
            const char* selector;
            const char* keys;
            const char* expected;
        } rows[] = {
            {"A, 1, 2 quickly", "A3List", "A12", "A12"},
            {"A, 1 and stop", "A3List", "A1", "A1"},
            {"lower case", "A3List", "a9", "A9"},
            {"pause starts a new search", "A3List", "A1|A5", "A5"},
            {"just under the pause", "A3List", "A/1/5", "A15"},
            {"no match keeps the choice", "A3List", "X", "A3"},
            {"3 in Mem", "Mem", "|3", "32Ko"},
            {"6 in Mem", "Mem", "6", "64Ko"},
            {"data line", "D2List", "d7", "D7"},
        };
        // Runs the nine rows twice, since keys go to the box itself when it is closed and to its
        // list when it is open. The prefix keeps the row names distinct.
        for (bool open : {false, true})
            for (const auto& row : rows)
                QTest::newRow(qPrintable(QString(open ? "open list, " : "closed box, ") + row.name))
                    << row.selector << row.keys << row.expected << open;
    }

    void typingSelectsTheFirstMatchingItem()
    {
        QFETCH(QString, selector);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(bool, open);
        // With this clock the selectors see time pass only when the test moves typingNow, so the
        // limit between 499 and 500 can be checked without waiting.
        ravelpin::SetTypingClock([] { return typingNow; });
        QComboBox* box = Selector(selector);
        box->setFocus();
        if (open)
            box->showPopup();
        // An open selector takes its keys in the popup's list, not in the box.
        QWidget* typedInto = open ? static_cast<QWidget*>(box->view()) : box;
        // The clock value carries over from row to row. A jump of 10 seconds ends any search left
        // by the previous row, whose letters would otherwise join this row's.
        typingNow += 10000;
        for (QChar key : keys) {
            // A gap of 500 starts a new search, one of 499 continues it: "A1|A5" ends on A5, while
            // "A/1/5" adds up to A15.
            if (key == '|')
                typingNow += 500;
            else if (key == '/')
                typingNow += 499;
            else
                QTest::keyClicks(typedInto, QString(key));
        }
        // In an open list typing moves the highlight, so the result is read from the list, and
        // before the popup is hidden.
        const QString chosen =
            open ? box->view()->currentIndex().data().toString() : box->currentText();
        if (open)
            box->hidePopup();
        // Done before the comparison, as a failing QCOMPARE returns at once and would leave the
        // test clock in place for later slots.
        ravelpin::SetTypingClock({});
        QCOMPARE(chosen, expected);
    }

    void addressListsScrollAndShowTheirLastItemWhole()
    {
        for (const char* name : {"A0List", "A15List", "D3List"}) {
            QComboBox* box = Selector(name);
            box->showPopup();
            QAbstractItemView* list = box->view();
            // Eight items fit without a bar, so the 16 address lines need one and the 8 data lines
            // must not show one.
            const bool scrolls = box->count() > 8;
            // Read while the popup is open, since a hidden list reports its bar as not visible.
            const bool barShown = list->verticalScrollBar()->isVisible();
            // Brings the last item into view before it is measured; on an address list that is
            // A15, one of the wider texts.
            list->scrollToBottom();
            const QModelIndex last = box->model()->index(box->count() - 1, 0);
            const int room = list->visualRect(last).width();
            const int needed = list->fontMetrics().horizontalAdvance(last.data().toString());
            // Closed before the checks, because a failing one returns and would leave the popup
            // open.
            box->hidePopup();
            QCOMPARE(barShown, scrolls);
            QVERIFY2(needed + 3 <= room, name);
        }
    }

    void selectorsShowEightItemsOfThirteenPixels()
    {
        for (QComboBox* box :
             Form1->centralWidget()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
            box->showPopup();
            const int height = box->view()->sizeHintForRow(0);
            box->hidePopup();
            QCOMPARE(box->maxVisibleItems(), 8);
            QCOMPARE(height, 13);
        }
    }

    void smallCapacityLeavesEveryAddressSelectorUsable()
    {
        Selector("Mem")->setCurrentIndex(0);
        Selector("A3List")->setCurrentIndex(3);
        // Gives the pins of A3 and A5 the same line, which the window allows: the choice is taken
        // without complaint and no other selector changes.
        Selector("A5List")->setCurrentIndex(3);
        // The 4 KiB memory uses only A0 to A11, yet A12 to A15 have to stay enabled and keep their
        // own lines.
        for (int k = 12; k < 16; ++k) {
            QVERIFY(Selector(QStringLiteral("A%1List").arg(k))->isEnabled());
            QCOMPARE(Selector(QStringLiteral("A%1List").arg(k))->currentIndex(), k);
        }
    }

    void createWritesTheScrambledImage()
    {
        QVERIFY(WriteFile("source.bin", SourceImage()));
        Control<QLineEdit>("Source")->setText(folder().filePath("source.bin"));
        Control<QLineEdit>("Destination")->setText(folder().filePath("burn.bin"));
        // Memory A0 on line A1 and A1 on A0; D0 reads pin D7 and D7 reads D0.
        Selector("A0List")->setCurrentIndex(1);
        Selector("A1List")->setCurrentIndex(0);
        Selector("D0List")->setCurrentIndex(7);
        Selector("D7List")->setCurrentIndex(0);

        const auto seen =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Ravelpin"));
        QCOMPARE(seen.text,
                 "Le fichier " + folder().filePath("source.bin") + " a correctement été traité");
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        const QByteArray burnt = FileBytes(folder().filePath("burn.bin"));
        QCOMPARE(burnt.size(), 32768);
        // Offsets 1 and 2 trade places, and so do bits 0 and 7. Offset 0 holds 01, which becomes
        // 80; offset 1 takes 03 from offset 2, which becomes 82; offset 2 takes 02, which has
        // neither bit; offset 3 keeps its place and turns 80 into 01.
        QCOMPARE(burnt.left(4), QByteArray("\x80\x82\x02\x01", 4));
        // The current directory is the scratch folder, so the intermediate file is expected there,
        // beside the result.
        QVERIFY(QFile::exists(folder().filePath("tmp.001")));
    }

    void reportsShowTheirTextAsText()
    {
        // The name holds a tag and an entity. Shown as rich text, it would break the line and turn
        // "&amp;" into "&", so the user would read another file name.
        const QString name = folder().filePath("x<br>y&amp;z.bin");
        QVERIFY(WriteFile(name, SourceImage()));
        Control<QLineEdit>("Source")->setText(name);
        Control<QLineEdit>("Destination")->setText(folder().filePath("burn.bin"));
        const auto done = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(done.text, "Le fichier " + name + " a correctement été traité");
        QCOMPARE(done.format, Qt::PlainText);

        // The folder "missing" does not exist, so the destination cannot be created although the
        // source is valid. This reaches the report of a file error, a different box from the two
        // others in this slot.
        Control<QLineEdit>("Destination")->setText(folder().filePath("missing/burn.bin"));
        const auto failed = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(failed.text, QStringLiteral("Nom de fichier incorrect."));
        QCOMPARE(failed.format, Qt::PlainText);

        Control<QLineEdit>("Source")->setText(QStringLiteral("<b>nowhere</b>"));
        const auto refused = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(refused.title, QStringLiteral("Erreur"));
        QCOMPARE(refused.format, Qt::PlainText);
    }

    void defaultSourceFailsTheFirstCheck()
    {
        const auto seen =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Erreur"));
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // The refusal has to come before any output is written.
        QVERIFY(!QFile::exists(folder().filePath("tmp.001")));
    }

    void ioFailureIsReportedAndTheWindowKeepsItsValues()
    {
        // 100 bytes are far fewer than the 8192 that the 8Ko choice reads, so the run passes the
        // check that the source exists and fails while reading.
        QVERIFY(WriteFile("short.bin", QByteArray(100, 'x')));
        QVERIFY(WriteFile("source.bin", SourceImage()));
        auto* source = Control<QLineEdit>("Source");
        auto* destination = Control<QLineEdit>("Destination");
        source->setText(folder().filePath("short.bin"));
        destination->setText(folder().filePath("burn.bin"));
        Selector("Mem")->setCurrentIndex(1);
        Selector("A9List")->setCurrentIndex(2);

        const auto failure =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QVERIFY(failure.shown);
        QCOMPARE(failure.title, QStringLiteral("Ravelpin"));
        QCOMPARE(failure.text, QStringLiteral("Lecture au-delà de la fin de fichier."));
        QCOMPARE(failure.icon, QMessageBox::Critical);
        QCOMPARE(source->text(), folder().filePath("short.bin"));
        QCOMPARE(destination->text(), folder().filePath("burn.bin"));
        QCOMPARE(Selector("Mem")->currentText(), QStringLiteral("8Ko"));
        QCOMPARE(Selector("A9List")->currentText(), QStringLiteral("A2"));

        // Puts A9 back on its own line, so that the second run uses a straight wiring and its
        // result can be compared directly with the source.
        Selector("A9List")->setCurrentIndex(9);
        source->setText(folder().filePath("source.bin"));
        const auto success =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QCOMPARE(success.title, QStringLiteral("Ravelpin"));
        QCOMPARE(success.icon, QMessageBox::NoIcon);
        // The source is 32 KiB and the memory 8 KiB: only the first 8192 bytes are taken, and the
        // rest of the file is no error.
        QCOMPARE(FileBytes(folder().filePath("burn.bin")), SourceImage().left(8192));
    }

    void wiringPictureIsBlackOnTheWindowColour()
    {
        const QImage image = Form1->centralWidget()->grab().toImage();
        const QColor window = Form1->palette().color(QPalette::Window);
        const auto at = [&](int pictureX, int pictureY) {
            // Turns picture coordinates into those of the client area, where the picture starts at
            // (-3, 84): picture column 78 is read at 75, and its first three columns lie outside
            // the window.
            return image.pixelColor(pictureX - 3, pictureY + 84);
        };
        const int addressWires[] = {34,  58,  82,  106, 130, 153, 177, 201,
                                    225, 249, 273, 296, 320, 344, 368, 392};
        const int dataWires[] = {130, 154, 178, 201, 225, 249, 273, 297};
        for (int y : addressWires) {
            // Two columns on either side of the address selectors, which cover 86 to 130, show
            // that the wire leaves the box and comes out again.
            for (int x : {78, 84, 140, 145})
                QCOMPARE(at(x, y), QColor(Qt::black));
            QCOMPARE(at(80, y + 5), window);
            // Five rows off the wire the window colour must return, so a filled area cannot pass
            // for a wire.
            QCOMPARE(at(140, y - 5), window);
        }
        for (int y : dataWires) {
            for (int x : {261, 270, 320, 327})
                QCOMPARE(at(x, y), QColor(Qt::black));
            QCOMPARE(at(265, y + 5), window);
        }
        // These columns are the left and right sides of the three boxes, two for each, tested near
        // the top, in the middle and near the bottom.
        for (int x : {8, 77, 146, 260, 328, 397})
            for (int y : {5, 100, 421})
                QCOMPARE(at(x, y), QColor(Qt::black));
        QCOMPARE(at(40, 100), window);  // inside the left box
        QCOMPARE(at(110, 10), window);  // between the boxes
        QCOMPARE(at(200, 400), window); // inside the memory box, below the labels
    }

    void cancelledDialogsChangeNothing()
    {
        auto* source = Control<QLineEdit>("Source");
        auto* destination = Control<QLineEdit>("Destination");
        // Typed texts that no dialog returned: if a cancelled dialog wrote back an older path, it
        // would show.
        source->setText("typed over.bin");
        destination->setText("also typed.bin");
        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, {}));
        QVERIFY(ChooseInDialog([] { Click("BoutonSource"); }, {}));
        QCOMPARE(source->text(), QStringLiteral("typed over.bin"));
        QCOMPARE(destination->text(), QStringLiteral("also typed.bin"));
        QCOMPARE(QDir::currentPath(), folder().path());
    }

    void chosenFilesFillTheBoxesAndMoveTheCurrentDirectory()
    {
        QDir(folder().path()).mkpath("images");
        QDir(folder().path()).mkpath("out");
        const QString image = folder().filePath("images/source.bin");
        const QString burn = folder().filePath("out/burn.bin");
        QVERIFY(WriteFile(image, SourceImage()));

        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, image));
        QCOMPARE(Control<QLineEdit>("Source")->text(), image);
        // Accepting a dialog also moves the process to the folder of the chosen file, which
        // decides where tmp.001 goes later.
        QCOMPARE(QDir::currentPath(), folder().filePath("images"));

        QVERIFY(ChooseInDialog([] { Click("BoutonSource"); }, burn));
        QCOMPARE(Control<QLineEdit>("Destination")->text(), burn);
        QCOMPARE(QDir::currentPath(), folder().filePath("out"));

        const auto seen = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(seen.title, QStringLiteral("Ravelpin"));
        // The second dialog moved last, so the intermediate file belongs in "out" and must not
        // appear in "images". The wiring is straight here, hence the bytes equal to the source.
        QCOMPARE(FileBytes(folder().filePath("out/tmp.001")), SourceImage());
        QVERIFY(!QFile::exists(folder().filePath("images/tmp.001")));
    }

    void dialogsAndEditMenusSpeakFrench()
    {
        QStringList texts;
        // The texts are copied while the dialog is still open and rejected only then, so the
        // checks below work on plain strings.
        QVERIFY(HandleModalOpenedBy([] { Click("BoutonDest"); },
                                    [&](QWidget* modal) {
                                        for (auto* button : modal->findChildren<QPushButton*>())
                                            texts << button->text().remove('&');
                                        for (auto* label : modal->findChildren<QLabel*>())
                                            texts << label->text().remove('&');
                                        static_cast<QDialog*>(modal)->reject();
                                    }));
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(Control<QLineEdit>("Source")->createStandardContextMenu());
        // Strips the mnemonic mark and whatever follows a tab, which is the shortcut:
        // "&Copier\tCtrl+C" is stored as "Copier".
        for (QAction* action : menu->actions())
            texts << action->text().remove('&').section('\t', 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains(QStringLiteral("Copier")), qPrintable(texts.join(" | ")));
        for (const char* english : {"Cancel", "Open", "Look in:", "File name:", "Copy", "Paste"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
    }

    void openDialogTakesAMissingNameAndTheRunRefusesIt()
    {
        const QString missing = folder().filePath("missing.bin");
        // The dialog must accept a name without a file behind it; whether the source exists is
        // decided only when the image is created.
        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, missing));
        QCOMPARE(Control<QLineEdit>("Source")->text(), missing);
        const auto seen = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
    }

    void saveDialogTakesAnExistingFileWithoutAQuestion()
    {
        const QString existing = folder().filePath("existing.bin");
        QVERIFY(WriteFile(existing, "old"));
        // The helper answers one window only. A question about overwriting would open a second one
        // with nobody to close it, and the test would not get past this line.
        QVERIFY(ChooseInDialog([] { Click("BoutonSource"); }, existing));
        QCOMPARE(Control<QLineEdit>("Destination")->text(), existing);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aDialogStartsFromThePathItReturnedLast()
    {
        const QString first = folder().filePath("first.bin");
        QVERIFY(WriteFile(first, "x"));
        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, first));
        // Changes the text box, and the next line the current directory, so that neither can be
        // where the second dialog gets its starting path.
        Control<QLineEdit>("Source")->setText("something else");
        QDir::setCurrent(QDir::rootPath());

        QString startedFrom;
        QVERIFY(HandleModalOpenedBy([] { Click("BoutonDest"); },
                                    [&](QWidget* modal) {
                                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                                        // Read before reject(), while the dialog still has the
                                        // file it was opened with selected.
                                        startedFrom = dialog->selectedFiles().value(0);
                                        dialog->reject();
                                    }));
        QCOMPARE(startedFrom, first);
    }

    void createFromTheMenuGivesTheSameBoxAsTheButton()
    {
        // The default source is refused by the first check, so the error box is enough to show
        // that the menu entry reaches the same code as the button.
        const auto seen = CloseBoxOpenedBy([] { ChooseFromMenu(Qt::Key_F, Qt::Key_C); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Erreur"));
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
    }

    void helpOpensTheDocumentOfTheCurrentDirectoryElseTheInstalledOne()
    {
        UrlCatcher catcher;
        // Takes over the opening of file addresses, so the test learns what would be opened and no
        // browser starts.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        // The build folder holds the help page where an installation does,
        // beside bin/.
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  "/../share/ravelpin/Notilex.htm");
        QVERIFY(QFile::exists(installed));
        // The scratch folder holds no doc folder yet, so the page beside the program's bin folder
        // has to be used.
        QVERIFY(ChooseFromMenu(Qt::Key_A, Qt::Key_I));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(installed)});
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        catcher.opened.clear();

        QDir(folder().path()).mkpath("doc");
        // Now both pages exist, and the one under the current directory must win.
        QVERIFY(WriteFile(folder().filePath("doc/Notilex.htm"), "<html></html>"));
        QVERIFY(ChooseFromMenu(Qt::Key_A, Qt::Key_I));
        // Removed before the comparison, which returns when it fails, and before the local catcher
        // goes out of scope.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.opened,
                 QList<QUrl>{QUrl::fromLocalFile(folder().filePath("doc/Notilex.htm"))});
    }

    void aboutEntryShowsTheAboutBox()
    {
        QWidget* shown = nullptr;
        QVERIFY(HandleModalOpenedBy([] { ChooseFromMenu(Qt::Key_A, Qt::Key_P); },
                                    [&](QWidget* modal) {
                                        shown = modal;
                                        modal->close();
                                    }));
        // Compares pointers: the menu has to show the one box made at start, not a new one.
        QCOMPARE(shown, ravelpin::Form2);
        QVERIFY(Form1->isVisible());
    }

    void quitFromTheMenuEndsTheLoop()
    {
        // Queued before Run, which blocks; the keys are then typed from inside the loop that they
        // are meant to end.
        QTimer::singleShot(50, [] { ChooseFromMenu(Qt::Key_F, Qt::Key_Q); });
        QCOMPARE(Application().Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

private:
    // Valid only between init and cleanup, which make and delete the folder.
    QTemporaryDir& folder() { return *scratch; }

    std::unique_ptr<QTemporaryDir> scratch;
};

int main(int argc, char** argv)
{
    // The test object is built through a callback because it is a QObject that works on Form1,
    // which exists only once the application has started.
    return ravelpin::testing::RunWindowTests(argc, argv,
                                             [] { return std::make_unique<TstUnit1>(); });
}

#include "tst_unit1.moc"
