#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <future>

class QPainter;

namespace ravelpin {

// The wiring drawing behind the selectors: three boxes, sixteen address wires,
// eight data wires and their labels, in black only; the window's colour shows
// everywhere else. Coordinates are the picture's own, 405 x 429 pixels.
class WiringPicture : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{405, 429};
    static constexpr std::array<int, 16> kAddressWireY{34,  58,  82,  106, 130, 153, 177, 201,
                                                       225, 249, 273, 296, 320, 344, 368, 392};
    static constexpr std::array<int, 8> kDataWireY{130, 154, 178, 201, 225, 249, 273, 297};

    explicit WiringPicture(QWidget* parent);
    ~WiringPicture() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The drawing being made on another thread, then made; or ready-made
    // (resources/wiring.png) at one device pixel a pixel.
    std::future<QImage> drawing_;
    QImage picture_;
};

// Draws the picture with painter, in the picture's coordinates.
void DrawWiring(QPainter& painter);

// The picture in black on a see-through image, the size of the picture at
// the given device pixel ratio.
QImage WiringDrawing(qreal ratio);

} // namespace ravelpin
