#include "modal_box.h"

#include "app/Ravelpin.h"
#include "remap/exception.h"
#include "ui/Unit1.h"
#include "ui/aproposde.h"

#include <QTest>
#include <QTimer>

using ravelpin::Form1;
using ravelpin::Form2;

namespace {

// An object whose event handling fails, as a handler outside any guard would.
class FailingObject : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw ravelpin::Exception("Panne du gestionnaire");
        return QObject::event(event);
    }
};

ravelpin::Ravelpin& Application()
{
    return *static_cast<ravelpin::Ravelpin*>(qApp);
}

} // namespace

class TstRavelpin : public QObject {
    Q_OBJECT

private slots:
    void startUpNamesTheApplicationAndMakesBothWindows()
    {
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Ravelpin"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        QVERIFY(Form1 != nullptr);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Change l'adressage d'une memoire."));
        QVERIFY(!Form1->windowIcon().isNull());
        QVERIFY(Form2 != nullptr);
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->windowTitle(), QStringLiteral("A propos de..."));
    }

    void aFailureEscapingAHandlerIsReportedAndTheLoopGoesOn()
    {
        FailingObject failing;
        bool loopWentOn = false;
        const auto seen = ravelpin::testing::CloseBoxOpenedBy([&] {
            QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
            QTimer::singleShot(50, [&] { loopWentOn = true; });
            QTRY_VERIFY(loopWentOn);
        });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Ravelpin"));
        QCOMPARE(seen.text, QStringLiteral("Panne du gestionnaire."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    void closingTheMainWindowEndsTheLoopWithCodeZero()
    {
        QTimer::singleShot(100, [] { Form1->close(); });
        QCOMPARE(Application().Run(), 0);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form2->isVisible());
    }
};

int main(int argc, char** argv)
{
    ravelpin::Ravelpin application(argv[0]);
    if (!application.Start())
        return 1;
    TstRavelpin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ravelpin.moc"
