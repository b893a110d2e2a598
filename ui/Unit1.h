#pragma once

#include "file_dialog.h"

#include "remap/wiring/line_wiring.h"

#include <QMainWindow>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravelpin {

class ListSelector;
class WiringPicture;

// The main window: the capacity, the wiring drawn with a selector across each
// wire, the source and destination paths, and the Create button.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate(QObject* Sender);
    // The conversion run on the window's paths and selectors.
    void BoutonCreerClick(QObject* Sender);
    // Fills Source from OpenDialog1 (the folder button of the source row).
    void BoutonSourceClick(QObject* Sender);
    // Fills Destination from SaveDialog1 (the floppy button of its row).
    void BoutonDestClick(QObject* Sender);
    void Creer1Click(QObject* Sender);
    void Quitter1Click(QObject* Sender);
    // Opens doc/Notilex.htm under the current directory, or else the copy
    // installed beside the program, if there is one.
    void Aide2Click(QObject* Sender);
    void AProposde1Click(QObject* Sender);

private:
    void createControls(QWidget* client);
    void createMenus();
    void orderTabs();
    LineWiring wiring() const;
    TFileDialog* dialog(TFileDialog*& made, TFileDialog::Kind kind, const QString& name);

    QLabel* Label1 = nullptr;
    ListSelector* Mem = nullptr;
    QLineEdit* Source = nullptr;
    QPushButton* BoutonDest = nullptr;
    QLineEdit* Destination = nullptr;
    QPushButton* BoutonSource = nullptr;
    WiringPicture* Image1 = nullptr;
    std::array<ListSelector*, kAddressPins> AddressLists{};
    std::array<ListSelector*, kDataLines> DataLists{};
    QPushButton* BoutonCreer = nullptr;
    TFileDialog* OpenDialog1 = nullptr;
    TFileDialog* SaveDialog1 = nullptr;
};

// The main window, for as long as it exists.
extern TForm1* Form1;

} // namespace ravelpin
