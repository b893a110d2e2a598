/*
 * Checks the application object: what it sets up at start, how it reports failures and how its
 * loop ends. Failures inside the loop are provoked in this process, with the message box closed by
 * the helper. Failures before the loop need an application of their own, so the test starts its
 * own executable again with an option, and main then takes a separate path that prints the box and
 * returns the status. The parent compares that output and exit code.
 */
#include "modal_box.h"
#include "scratch_home.h"

#include "app/Ravelpin.h"
#include "remap/exception.h"
#include "ui/Unit1.h"
#include "ui/aproposde.h"
#include "ui/handler_guard.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include <QProcess>
#include <QTest>
#include <QTimer>

using ravelpin::Form1;
using ravelpin::Form2;

namespace {

// An object whose event handling fails, as a handler outside any guard would.
class FailingObject : public QObject {
public:
    // Only the posted User event throws; other events keep their normal handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw ravelpin::Exception("Panne du gestionnaire");
        return QObject::event(event);
    }
};

ravelpin::Ravelpin& Application()
{
    // The cast holds because RunWindowTests makes a Ravelpin as the application before it builds
    // the test object.
    return *static_cast<ravelpin::Ravelpin*>(qApp);
}

// The application whose windows fail while they are made, in one of three ways.
class FailingRavelpin : public ravelpin::Ravelpin {
public:
    FailingRavelpin(const char* program, QString how) : Ravelpin(program), how_(std::move(how)) {}

protected:
    void CreateWindows() override
    {
        if (how_ == "io")
            throw ravelpin::EInOutError(5, "permission refusée", "open(x): test");
        if (how_ == "memory")
            throw std::bad_alloc();
        // Reached for a value other than "io" and "memory", such as the "other" of the data table.
        throw std::logic_error("an English internal text");
    }

private:
    QString how_;
};

constexpr char kFailOption[] = "--fail-while-making-windows=";

// In a process of its own: starts an application that fails before its loop,
// prints the box it showed and ends with the application's status.
int FailWhileMakingWindows(const char* program, const QString& how)
{
    FailingRavelpin application(program, how);
    // Stays -1 if Run never returns a value, which the parent cannot mistake for the expected 1.
    int status = -1;
    const auto seen = ravelpin::testing::CloseBoxOpenedBy([&] { status = application.Run(); });
    std::printf("%s\n%s\n", qPrintable(seen.title), qPrintable(seen.text));
    return status;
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
            // The event queue takes ownership of the event. It is delivered once QTRY_VERIFY below
            // runs the loop, so the exception leaves a handler called by that loop, not the test's
            // own code.
            QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
            // This timer can only fire if the loop survives the failure, which is what the test
            // waits for.
            QTimer::singleShot(50, [&] { loopWentOn = true; });
            QTRY_VERIFY(loopWentOn);
        });
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Ravelpin"));
        // The exception was thrown without the final full stop; the report adds it.
        QCOMPARE(seen.text, QStringLiteral("Panne du gestionnaire."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    void aFailureBeforeTheLoopIsShownAndEndsWithCodeOne_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("file") << "io"
                              << "Exception EInOutError dans le module Ravelpin.\n\n"
                                 "Accès au fichier refusé.";
        QTest::newRow("memory") << "memory"
                                << "Exception EOutOfMemory dans le module Ravelpin.\n\n"
                                   "Mémoire insuffisante.";
        QTest::newRow("program fault") << "other"
                                       << "Exception Exception dans le module Ravelpin.\n\n"
                                          "Erreur interne du programme.";
    }

    void aFailureBeforeTheLoopIsShownAndEndsWithCodeOne()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QProcess process;
        // The child inherits the environment, so its home is the scratch folder too, and files it
        // left there would fail this run.
        process.start(QCoreApplication::applicationFilePath(), {kFailOption + how});
        QVERIFY(process.waitForFinished(60000));
        // Checked ahead of the exit code, which has no meaning after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        // The child prints the title, a line feed, the text and a last line feed, in this order.
        QCOMPARE(shown, "Erreur d'application\n" + text + "\n");
    }

    void aFailureEscapingAHandlerIsToldInFrench()
    {
        const auto seen = ravelpin::testing::CloseBoxOpenedBy(
            [&] { ravelpin::Guarded([] { throw std::runtime_error("disk on fire"); }); });
        // The English text of the runtime_error must not reach the user; a general French sentence
        // stands in for it.
        QCOMPARE(seen.text, QStringLiteral("Erreur interne du programme."));
    }

    void closingTheMainWindowEndsTheLoopWithCodeZero()
    {
        // Queued first because Run blocks until the loop ends.
        QTimer::singleShot(100, [] { Form1->close(); });
        QCOMPARE(Application().Run(), 0);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form2->isVisible());
    }
};

int main(int argc, char** argv)
{
    // Decided before RunWindowTests, which would make a second application in the same process.
    // "--fail-while-making-windows=io" loses its first 28 characters and leaves "io".
    if (argc == 2 && QString(argv[1]).startsWith(kFailOption))
        return FailWhileMakingWindows(argv[0], QString(argv[1]).mid(int(std::strlen(kFailOption))));
    return ravelpin::testing::RunWindowTests(argc, argv,
                                             [] { return std::make_unique<TstRavelpin>(); });
}

#include "tst_ravelpin.moc"
