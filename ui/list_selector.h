#pragma once

#include <QComboBox>
#include <QElapsedTimer>

namespace ravelpin {

// A drop-down list without an edit field, items 13 pixels high, at most 8
// shown at a time. Typing selects: characters less than 500 ms apart form one
// search text, and the first item from the top that begins with it, ignoring
// case, is chosen ("A", "1" gives "A1", not "A10").
class ListSelector : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 13;
    static constexpr int kVisibleItems = 8;
    static constexpr qint64 kSearchPauseMs = 500;

    ListSelector(const QStringList& items, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString search_;
    QElapsedTimer sinceLastKey_;
};

} // namespace ravelpin
