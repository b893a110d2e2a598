#pragma once

#include "remap/line_wiring.h"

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls(QWidget* client);
    void orderTabs();
    LineWiring wiring() const;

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
    bool centred_ = false;
};

// The main window, for as long as it exists.
extern TForm1* Form1;

} // namespace ravelpin
