#pragma once

#include "FoundStations.h"

#include <QDialog>
#include <QList>

#include <optional>

class QPushButton;
class QTreeWidget;

// Offers the stations a pass over the band found, in frequency order with
// their broadcast names, to replace the channel list or to be added after
// it. Qt's own dialog: it holds a list, which the skin has no picture for.
class FoundStationsDialog : public QDialog {
public:
    // channels is the channel list as it is now, maxChannels the longest
    // list the radio keeps.
    FoundStationsDialog(const QList<FoundStation>& found, const QList<int>& channels, int maxChannels,
                        QWidget* parent = nullptr);

    // The user's choice once the dialog has closed; nothing when cancelled.
    std::optional<FoundUse> Choice() const { return m_choice; }

    QTreeWidget* List() const { return m_list; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* AddButton() const { return m_add; }

private:
    QTreeWidget* m_list;
    QPushButton* m_replace;
    QPushButton* m_add;
    std::optional<FoundUse> m_choice;
};

// What each choice would do, as the dialog says it ("Replace: ..." and
// "Add: ..." lines).
QString FoundChoicesText(const QList<FoundStation>& found, const QList<int>& channels, int maxChannels);
