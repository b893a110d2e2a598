#include "wiring_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ravelpin {

namespace {

constexpr int kTop = 5;
constexpr int kBottom = 421;
constexpr int kLeftBox[2]{8, 77};
constexpr int kMemoryBox[2]{146, 260};
constexpr int kRightBox[2]{328, 397};
constexpr int kAddressLabelX = 151;
constexpr int kDataLabelX = 339;
constexpr int kLabelCapHeight = 14;
// The data labels leave two clear columns before the lettering at x = 363.
constexpr int kDataLabelEnd = 361;

QPainterPath TextPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// Scales and moves path so that its ink fills target exactly.
QPainterPath FittedTo(const QPainterPath& path, const QRectF& target)
{
    const QRectF ink = path.boundingRect();
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / ink.width(), target.height() / ink.height());
    transform.translate(-ink.left(), -ink.top());
    return transform.map(path);
}

// A pin label: ink 14 pixels high, its left edge at x, centred on the wire,
// and narrowed if need be so that it ends before maxRight.
QPainterPath Label(const QFont& font, const QString& text, int x, int wireY, int maxRight)
{
    const QPainterPath path = TextPath(font, text);
    const QRectF ink = path.boundingRect();
    const double width =
        std::min(ink.width() * kLabelCapHeight / ink.height(), double(maxRight - x));
    return FittedTo(path, QRectF(x, wireY - kLabelCapHeight / 2.0, width, kLabelCapHeight));
}

QFont Face(const QStringList& families, QFont::StyleHint hint, bool italic)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setItalic(italic);
    font.setPixelSize(40);
    return font;
}

void Box(QPainter& painter, const int (&x)[2])
{
    painter.drawLine(x[0], kTop, x[1], kTop);
    painter.drawLine(x[0], kBottom, x[1], kBottom);
    painter.drawLine(x[0], kTop, x[0], kBottom);
    painter.drawLine(x[1], kTop, x[1], kBottom);
}

} // namespace

WiringPicture::WiringPicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const qreal ratio = devicePixelRatioF();
    // At one device pixel a pixel the drawing comes ready-made, a bit a pixel:
    // what DrawWiring gives with the faces it names, the same on a system
    // that lacks one of them. Shaping its lettering takes 12 to 18 ms, the
    // script face among them, and even on another core it held the window's
    // first paint back by 5 ms.
    // Unpacked once: painting the packed bits converts them at every paint
    // (0.45 ms a paint against 0.02).
    if (ratio == 1) {
        picture_ = QImage(QStringLiteral(":/wiring.png"))
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    // At other ratios it is drawn on another core while the window is built
    // (Qt draws text on any thread).
    drawing_ = std::async(std::launch::async, [ratio] { return WiringDrawing(ratio); });
}

WiringPicture::~WiringPicture() = default;

void WiringPicture::paintEvent(QPaintEvent*)
{
    if (drawing_.valid())
        picture_ = drawing_.get();
    QPainter painter(this);
    // Nothing is smoothed: every pixel of the drawing is black or clear, so
    // the image lays down exactly what drawing here would.
    if (!picture_.isNull() && picture_.devicePixelRatio() == devicePixelRatioF())
        painter.drawImage(QPoint(0, 0), picture_);
    else
        DrawWiring(painter);
}

void DrawWiring(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::black);

    Box(painter, kLeftBox);
    Box(painter, kMemoryBox);
    Box(painter, kRightBox);

    const QFont labels = Face(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")},
        QFont::SansSerif, false);
    for (size_t k = 0; k < WiringPicture::kAddressWireY.size(); ++k) {
        const int y = WiringPicture::kAddressWireY[k];
        painter.drawLine(kLeftBox[1], y, kMemoryBox[0], y);
        painter.fillPath(
            Label(labels, QStringLiteral("A%1").arg(k), kAddressLabelX, y, kMemoryBox[1]),
            Qt::black);
    }
    for (size_t j = 0; j < WiringPicture::kDataWireY.size(); ++j) {
        const int y = WiringPicture::kDataWireY[j];
        painter.drawLine(kMemoryBox[1], y, kRightBox[0], y);
        painter.fillPath(Label(labels, QStringLiteral("D%1").arg(j), kDataLabelX, y, kDataLabelEnd),
                         Qt::black);
    }

    const QFont hand = Face(
        {QStringLiteral("URW Chancery L"), QStringLiteral("Z003"), QStringLiteral("DejaVu Serif")},
        QFont::Cursive, true);
    painter.fillPath(FittedTo(TextPath(hand, QStringLiteral("Memoire")), QRectF(179, 10, 78, 16)),
                     Qt::black);
    const QPainterPath microcontroller = TextPath(hand, QStringLiteral("µC"));
    painter.fillPath(FittedTo(microcontroller, QRectF(26, 200, 34, 29)), Qt::black);
    painter.fillPath(FittedTo(microcontroller, QRectF(363.5, 200, 31, 29)), Qt::black);
}

QImage WiringDrawing(qreal ratio)
{
    QImage image(WiringPicture::kSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawWiring(painter);
    return image;
}

} // namespace ravelpin
