#pragma once

#include <QDialog>

class QLabel;

namespace ravelpin {

class Bevel;

// The about box: the program's name, version, authorship and a chip. Created
// hidden at start-up, shown modally, hidden again when closed; one instance
// for the program's life. Only its close box and Alt+F4 close it.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    Bevel* Bevel1 = nullptr;
    Bevel* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};

// The about box, for as long as it exists.
extern TForm2* Form2;

} // namespace ravelpin
