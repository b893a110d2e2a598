/*
 * Wraps Fusion and changes its answers for ListSelector widgets alone; every other widget, and
 * each part not handled here, gets Fusion's own result.
 */
#include "selector_style.h"

#include "list_selector.h"

#include <QStyleFactory>
#include <QStyleOption>

namespace ravelpin {

namespace {

bool IsSelector(const QWidget* widget)
{
    return qobject_cast<const ListSelector*>(widget) != nullptr;
}

} // namespace

SelectorStyle::SelectorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int SelectorStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_ComboBox_Popup && IsSelector(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect SelectorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl part, const QWidget* widget) const
{
    if (control != CC_ComboBox || !IsSelector(widget))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect box = option->rect;
    // right() is the last pixel inside, hence the + 1: a box 45 wide at x = 0 has its button on 31
    // to 44, and the text gets 29 pixels, from 2 to 30.
    const QRect button(box.right() - kButtonWidth + 1, box.top(), kButtonWidth, box.height());
    switch (part) {
    // The rectangles are worked out for left-to-right; visualRect mirrors them within the box for
    // right-to-left layouts, putting the button on the left.
    case SC_ComboBoxArrow: return visualRect(option->direction, box, button);
    case SC_ComboBoxEditField:
        return visualRect(option->direction, box,
                          QRect(box.left() + kTextIndent, box.top() + 1,
                                button.left() - box.left() - kTextIndent, box.height() - 2));
    default: return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

} // namespace ravelpin
