#include "modal_box.h"

#include "app/Ravelpin.h"
#include "ui/Unit1.h"
#include "ui/aproposde.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using ravelpin::Form1;
using ravelpin::testing::CloseBoxOpenedBy;
using ravelpin::testing::HandleModalOpenedBy;

namespace {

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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A 32 KiB image that starts with 01 02 03 80.
QByteArray SourceImage()
{
    QByteArray bytes(32768, '\0');
    for (int n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<char>(n * 7 + 3);
    bytes[0] = '\x01';
    bytes[1] = '\x02';
    bytes[2] = '\x03';
    bytes[3] = '\x80';
    return bytes;
}

// Chooses a file in the dialog the action opens, or cancels it when path is empty.
bool ChooseInDialog(const std::function<void()>& action, const QString& path)
{
    return HandleModalOpenedBy(action, [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept(); // as the OK button does
        }
    });
}

void Click(const QString& button)
{
    QTest::mouseClick(Control(button), Qt::LeftButton);
}

// Alt+<menu> then <entry>, as typed on the keyboard.
void ChooseFromMenu(Qt::Key menu, Qt::Key entry)
{
    QTest::keyClick(Form1, menu, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(qobject_cast<QMenu*>(popup));
    QTest::keyClick(popup, entry);
}

// Records what the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public slots:
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

ravelpin::Ravelpin& Application()
{
    return *static_cast<ravelpin::Ravelpin*>(qApp);
}

} // namespace

class TstUnit1 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Form1->FormCreate(Form1);
        Form1->show();
        // The offscreen platform leaves a closed dialog active; a desktop would not.
        QApplication::setActiveWindow(Form1);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        QDir::setCurrent(scratch->path());
    }

    void cleanup()
    {
        QVERIFY(QApplication::activeModalWidget() == nullptr);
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
        QCOMPARE(Control<QLineEdit>("Source")->text(), QDir::homePath() + "/");
        QCOMPARE(Control<QLineEdit>("Destination")->text(), QDir::homePath() + "/test.bin");
        QCOMPARE(QApplication::focusWidget(), Selector("Mem"));
    }

    void controlsSitWhereTheWiringIsDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Mem") << "Mem" << QRect(100, 4, 65, 19);
        QTest::newRow("Source") << "Source" << QRect(0, 28, 366, 21);
        QTest::newRow("folder button") << "BoutonDest" << QRect(372, 27, 25, 25);
        QTest::newRow("Destination") << "Destination" << QRect(0, 56, 366, 21);
        QTest::newRow("floppy button") << "BoutonSource" << QRect(372, 55, 25, 25);
        QTest::newRow("A0") << "A0List" << QRect(83, 108, 45, 19);
        QTest::newRow("A7") << "A7List" << QRect(83, 276, 45, 19);
        QTest::newRow("A8") << "A8List" << QRect(83, 300, 45, 19);
        QTest::newRow("A15") << "A15List" << QRect(83, 468, 45, 19);
        QTest::newRow("D0") << "D0List" << QRect(272, 202, 40, 19);
        QTest::newRow("D7") << "D7List" << QRect(272, 370, 40, 19);
        QTest::newRow("Creer") << "BoutonCreer" << QRect(156, 515, 85, 25);
        QTest::newRow("picture") << "Image1" << QRect(-3, 84, 405, 429);
    }

    void controlsSitWhereTheWiringIsDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QCOMPARE(Control(name)->geometry(), place);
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
                    opaque += glyph.pixelColor(x, y).alpha() == 255;
                    black += glyph.pixelColor(x, y) == QColor(Qt::black);
                }
            QVERIFY2(opaque > 30 && opaque < 256, name);
            QVERIFY2(black > 10, name);
        }
        QVERIFY(Control<QPushButton>("BoutonDest")->text().isEmpty());
        QVERIFY(Control<QPushButton>("BoutonSource")->text().isEmpty());
    }

    void tabVisitsTheControlsInTheirOrder()
    {
        QStringList expected{"Source", "Destination", "BoutonSource", "BoutonDest"};
        for (int k : {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14})
            expected << QStringLiteral("A%1List").arg(k);
        for (int j = 0; j < 8; ++j)
            expected << QStringLiteral("D%1List").arg(j);
        expected << "BoutonCreer"
                 << "A15List"
                 << "Mem";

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
        QTest::addColumn<QString>("keys"); // '|' is a pause of more than 500 ms
        QTest::addColumn<QString>("expected");
        QTest::newRow("A, 1, 2 quickly") << "A3List"
                                         << "A12"
                                         << "A12";
        QTest::newRow("A, 1 and stop") << "A3List"
                                       << "A1"
                                       << "A1";
        QTest::newRow("lower case") << "A3List"
                                    << "a9"
                                    << "A9";
        QTest::newRow("pause starts a new search") << "A3List"
                                                   << "A1|A5"
                                                   << "A5";
        QTest::newRow("no match keeps the choice") << "A3List"
                                                   << "X"
                                                   << "A3";
        QTest::newRow("3 in Mem") << "Mem"
                                  << "|3"
                                  << "32Ko";
        QTest::newRow("6 in Mem") << "Mem"
                                  << "6"
                                  << "64Ko";
        QTest::newRow("data line") << "D2List"
                                   << "d7"
                                   << "D7";
    }

    void typingSelectsTheFirstMatchingItem()
    {
        QFETCH(QString, selector);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QComboBox* box = Selector(selector);
        box->setFocus();
        QTest::qWait(600);
        for (QChar key : keys) {
            if (key == '|')
                QTest::qWait(600);
            else
                QTest::keyClicks(box, QString(key));
        }
        QCOMPARE(box->currentText(), expected);
    }

    void selectorsShowEveryItemInFull()
    {
        for (QComboBox* box :
             Form1->centralWidget()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
            QCOMPARE(box->maxVisibleItems(), 8);
            QCOMPARE(box->view()->sizeHintForRow(0), 13);
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, box);
            for (int row = 0; row < box->count(); ++row)
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(row)) <= field.width(),
                         qPrintable(box->objectName() + ": " + box->itemText(row)));
        }
    }

    void smallCapacityLeavesEveryAddressSelectorUsable()
    {
        Selector("Mem")->setCurrentIndex(0);
        Selector("A3List")->setCurrentIndex(3);
        Selector("A5List")->setCurrentIndex(3);
        for (int k = 12; k < 16; ++k) {
            QVERIFY(Selector(QStringLiteral("A%1List").arg(k))->isEnabled());
            QCOMPARE(Selector(QStringLiteral("A%1List").arg(k))->currentIndex(), k);
        }
    }

    void createWritesTheScrambledImage()
    {
        WriteFile("source.bin", SourceImage());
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
        QCOMPARE(burnt.left(4), QByteArray("\x80\x82\x02\x01", 4));
        QVERIFY(QFile::exists(folder().filePath("tmp.001")));
    }

    void defaultSourceFailsTheFirstCheck()
    {
        const auto seen =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Erreur"));
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(folder().filePath("tmp.001")));
    }

    void ioFailureIsReportedAndTheWindowKeepsItsValues()
    {
        WriteFile("short.bin", QByteArray(100, 'x'));
        WriteFile("source.bin", SourceImage());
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

        Selector("A9List")->setCurrentIndex(9);
        source->setText(folder().filePath("source.bin"));
        const auto success =
            CloseBoxOpenedBy([] { QTest::mouseClick(Control("BoutonCreer"), Qt::LeftButton); });
        QCOMPARE(success.title, QStringLiteral("Ravelpin"));
        QCOMPARE(success.icon, QMessageBox::NoIcon);
        QCOMPARE(FileBytes(folder().filePath("burn.bin")), SourceImage().left(8192));
    }

    void wiringPictureIsBlackOnTheWindowColour()
    {
        const QImage image = Form1->centralWidget()->grab().toImage();
        const QColor window = Form1->palette().color(QPalette::Window);
        const auto at = [&](int pictureX, int pictureY) {
            return image.pixelColor(pictureX - 3, pictureY + 84);
        };
        const int addressWires[] = {34,  58,  82,  106, 130, 153, 177, 201,
                                    225, 249, 273, 296, 320, 344, 368, 392};
        const int dataWires[] = {130, 154, 178, 201, 225, 249, 273, 297};
        for (int y : addressWires) {
            for (int x : {78, 84, 140, 145})
                QCOMPARE(at(x, y), QColor(Qt::black));
            QCOMPARE(at(80, y + 5), window);
            QCOMPARE(at(140, y - 5), window);
        }
        for (int y : dataWires) {
            for (int x : {261, 270, 320, 327})
                QCOMPARE(at(x, y), QColor(Qt::black));
            QCOMPARE(at(265, y + 5), window);
        }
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
        WriteFile(image, SourceImage());

        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, image));
        QCOMPARE(Control<QLineEdit>("Source")->text(), image);
        QCOMPARE(QDir::currentPath(), folder().filePath("images"));

        QVERIFY(ChooseInDialog([] { Click("BoutonSource"); }, burn));
        QCOMPARE(Control<QLineEdit>("Destination")->text(), burn);
        QCOMPARE(QDir::currentPath(), folder().filePath("out"));

        const auto seen = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(seen.title, QStringLiteral("Ravelpin"));
        QCOMPARE(FileBytes(folder().filePath("out/tmp.001")), SourceImage());
        QVERIFY(!QFile::exists(folder().filePath("images/tmp.001")));
    }

    void openDialogTakesAMissingNameAndTheRunRefusesIt()
    {
        const QString missing = folder().filePath("missing.bin");
        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, missing));
        QCOMPARE(Control<QLineEdit>("Source")->text(), missing);
        const auto seen = CloseBoxOpenedBy([] { Click("BoutonCreer"); });
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
    }

    void saveDialogTakesAnExistingFileWithoutAQuestion()
    {
        const QString existing = folder().filePath("existing.bin");
        WriteFile(existing, "old");
        QVERIFY(ChooseInDialog([] { Click("BoutonSource"); }, existing));
        QCOMPARE(Control<QLineEdit>("Destination")->text(), existing);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aDialogStartsFromThePathItReturnedLast()
    {
        const QString first = folder().filePath("first.bin");
        WriteFile(first, "x");
        QVERIFY(ChooseInDialog([] { Click("BoutonDest"); }, first));
        Control<QLineEdit>("Source")->setText("something else");
        QDir::setCurrent(QDir::rootPath());

        QString startedFrom;
        QVERIFY(HandleModalOpenedBy([] { Click("BoutonDest"); },
                                    [&](QWidget* modal) {
                                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                                        startedFrom = dialog->selectedFiles().value(0);
                                        dialog->reject();
                                    }));
        QCOMPARE(startedFrom, first);
    }

    void createFromTheMenuGivesTheSameBoxAsTheButton()
    {
        const auto seen = CloseBoxOpenedBy([] { ChooseFromMenu(Qt::Key_F, Qt::Key_C); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Erreur"));
        QCOMPARE(seen.text, QStringLiteral("Le fichier source n'existe pas"));
    }

    void helpOpensTheDocumentOfTheCurrentDirectoryIfThere()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        ChooseFromMenu(Qt::Key_A, Qt::Key_I);
        QVERIFY(catcher.opened.isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        QDir(folder().path()).mkpath("doc");
        WriteFile(folder().filePath("doc/Notilex.htm"), "<html></html>");
        ChooseFromMenu(Qt::Key_A, Qt::Key_I);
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
        QCOMPARE(shown, ravelpin::Form2);
        QVERIFY(Form1->isVisible());
    }

    void quitFromTheMenuEndsTheLoop()
    {
        QTimer::singleShot(50, [] { ChooseFromMenu(Qt::Key_F, Qt::Key_Q); });
        QCOMPARE(Application().Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

private:
    QTemporaryDir& folder() { return *scratch; }

    std::unique_ptr<QTemporaryDir> scratch;
};

int main(int argc, char** argv)
{
    ravelpin::Ravelpin application(argv[0]);
    if (!application.Start())
        return 1;
    TstUnit1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unit1.moc"
