#pragma once

#include <QComboBox>

#include <functional>

namespace ravelpin {

// Where the selectors' type-ahead reads the time, in milliseconds; tests set
// their own clock, an empty function restores the steady clock.
void SetTypingClock(std::function<qint64()> clock);

// A drop-down list without an edit field, items 13 pixels high, at most 8
// shown at a time with a scroll bar for the rest. Typing selects, whether the
// list is open or closed: characters less than 500 ms apart form one search
// text, and the first item from the top that begins with it, ignoring case,
// is chosen ("A", "1" gives "A1", not "A10"); in the open list it is
// highlighted, and Enter or a click chooses it.
class ListSelector : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 13;
    static constexpr int kVisibleItems = 8;
    static constexpr qint64 kSearchPauseMs = 500;

    ListSelector(const QStringList& items, QWidget* parent);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row the search text reaches with text added, or -1; for a key that
    // is not typing, -2.
    int typed(const QKeyEvent& event);

    QString search_;
    qint64 lastKey_ = 0;
    bool typing_ = false;
    bool listReady_ = false;
};

} // namespace ravelpin
