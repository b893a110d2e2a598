#pragma once

#include <QWidget>

namespace ravelpin {

// A lowered one-pixel frame: top and left in the shadow colour, right and
// bottom in the light colour; the inside is left unpainted.
class Bevel : public QWidget {
    Q_OBJECT

public:
    Bevel(const QRect& place, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ravelpin
