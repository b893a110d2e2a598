/*
 * Gives a combo box its own type-ahead, the same for the closed box and the open list. Both key
 * paths, keyPressEvent and the event filter on the list's view, hand the key to typed(), which
 * keeps the search text and finds a row; they differ only in what they do with that row. Keys that
 * are not typing go on to QComboBox.
 */
#include "list_selector.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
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

std::function<qint64()>& TypingClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 Now()
{
    if (TypingClock())
        return TypingClock()();
    static QElapsedTimer steady;
    // Started by the first reading, so times count from there.
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

} // namespace

void SetTypingClock(std::function<qint64()> clock)
{
    TypingClock() = std::move(clock);
}

ListSelector::ListSelector(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItems(items);
    setMaxVisibleItems(kVisibleItems);
}

void ListSelector::showPopup()
{
    // The list is made when first opened: a window of many selectors would
    // otherwise build as many lists before it can show itself.
    if (!listReady_) {
        listReady_ = true;
        setItemDelegate(new FixedHeightDelegate(this));
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The open list types as the closed box does, not by Qt's own rule.
        view()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

int ListSelector::typed(const QKeyEvent& event)
{
    const QString text = event.text();
    // Enter, Backspace and Escape carry control characters as text, so the print test is needed
    // beside the empty one. Shift and the keypad still count as typing; Ctrl or Alt does not.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return -2;
    const qint64 now = Now();
    // typing_ is false until the first key, when lastKey_ holds no real time. A gap of 499 ms
    // extends the text, one of 500 ms starts afresh.
    if (!typing_ || now - lastKey_ >= kSearchPauseMs)
        search_.clear();
    typing_ = true;
    lastKey_ = now;
    // A character that matches nothing stays in the text, so further quick keys fail too until a
    // pause clears it.
    search_ += text;
    for (int row = 0; row < count(); ++row)
        if (itemText(row).startsWith(search_, Qt::CaseInsensitive))
            return row;
    return -1;
}

void ListSelector::keyPressEvent(QKeyEvent* event)
{
    const int row = typed(*event);
    if (row == -2) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (row >= 0)
        setCurrentIndex(row);
    event->accept();
}

bool ListSelector::eventFilter(QObject* watched, QEvent* event)
{
    // listReady_ is tested first because view() would build the list if there were none.
    if (!listReady_ || watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    const int row = typed(*static_cast<QKeyEvent*>(event));
    if (row == -2)
        return QComboBox::eventFilter(watched, event);
    if (row >= 0)
        view()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    return true;
}

} // namespace ravelpin
