#include "list_selector.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace ravelpin {

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListSelector::kItemHeight};
    }
};

} // namespace

ListSelector::ListSelector(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItems(items);
    setItemDelegate(new FixedHeightDelegate(this));
    setMaxVisibleItems(kVisibleItems);
    // A plain list below the box, so that the visible-item limit holds in every
    // style; a narrow button, so that "A15" reads in full in a 45-pixel box.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; padding: 0px 0px 0px 2px; }"
                                 "QComboBox::drop-down { width: 14px; }"));
}

void ListSelector::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() ||
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() >= kSearchPauseMs)
        search_.clear();
    sinceLastKey_.start();
    search_ += text;
    for (int row = 0; row < count(); ++row)
        if (itemText(row).startsWith(search_, Qt::CaseInsensitive)) {
            setCurrentIndex(row);
            break;
        }
    event->accept();
}

} // namespace ravelpin
