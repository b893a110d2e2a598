#pragma once

#include <QProxyStyle>

namespace ravelpin {

// The program's look: Qt's Fusion, with the selectors drawn as the window
// needs them: a plain list drops below the box (so that at most 8 items show
// in every style), and a narrow button leaves room for "A15" in a box 45
// pixels wide, the text 2 pixels in from the left edge. A style rather than
// a style sheet: sheets on 25 boxes cost the start a tenth of its time.
class SelectorStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 14;
    static constexpr int kTextIndent = 2;

    SelectorStyle();

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl part, const QWidget* widget) const override;
};

} // namespace ravelpin
