// The reference for the window's start: a bare Qt main window of the same
// client size with the same menu bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* fichier = window.menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(QStringLiteral("&Creer"));
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("&Quitter"));
    QMenu* aide = window.menuBar()->addMenu(QStringLiteral("&Aide"));
    aide->addAction(QStringLiteral("A&ide"));
    aide->addSeparator();
    aide->addAction(QStringLiteral("A &Propos de..."));
    auto* client = new QWidget(&window);
    client->setFixedSize(399, 544);
    window.setCentralWidget(client);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.show();
    return application.exec();
}
