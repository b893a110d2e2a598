#pragma once

#include <QDialog>

namespace ravelpin {

// The about box: created hidden at start-up, shown modally, hidden again when
// closed; one instance for the program's life.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;
};

// The about box, for as long as it exists.
extern TForm2* Form2;

} // namespace ravelpin
