/*
 * Builds the dialog that offers the stations found, and the text describing each choice.
 * FoundChoicesText gets its counts by running ChannelsWithFound both ways, so the text matches
 * what Offer would write for the same list and limit.
 */
#include "FoundStationsDialog.h"

#include "face/FrequencyText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Stations(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 station") : QStringLiteral("%1 stations").arg(count);
}

} // namespace

QString FoundChoicesText(const QList<FoundStation>& found, const QList<int>& channels, int maxChannels)
{
    // Example: with maxChannels 10, 8 channels of which one is a found frequency, and 5 stations
    // found, Replace gives 5. Add gives 10, so 2 are added, 1 is already stored and 2 are left
    // out.
    const auto replaced = ChannelsWithFound(channels, found, FoundUse::Replace, maxChannels).size();
    const auto added = ChannelsWithFound(channels, found, FoundUse::Add, maxChannels).size() - channels.size();
    QString replace = QStringLiteral("Replace: the channel list becomes the %1 found.").arg(Stations(replaced));
    // Found is in frequency order and Replace keeps the front of it, so the stations beyond the
    // limit are the highest. Twelve found with a limit of 10 leaves 2 out.
    if (replaced < found.size())
        replace += QStringLiteral(" The radio keeps %1 channels: the highest %2 are left out.")
                       .arg(maxChannels)
                       .arg(found.size() - replaced);
    const QString goes = Stations(added) + (added == 1 ? QStringLiteral(" goes") : QStringLiteral(" go"));
    QString add = QStringLiteral("Add: %1 after the %2 channels").arg(goes).arg(channels.size());
    qsizetype stored = 0;
    for (const FoundStation& station : found)
        stored += channels.contains(station.frequency) ? 1 : 0;
    if (stored > 0)
        add += QStringLiteral(", %1 already stored").arg(stored);
    if (added + stored < found.size())
        add += QStringLiteral(", %1 left out: the radio keeps %2 channels").arg(found.size() - added - stored).arg(maxChannels);
    return replace + QLatin1Char('\n') + add + QLatin1Char('.');
}

FoundStationsDialog::FoundStationsDialog(const QList<FoundStation>& found, const QList<int>& channels,
                                         int maxChannels, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this)), m_replace(new QPushButton(QStringLiteral("&Replace"), this)),
      m_add(new QPushButton(QStringLiteral("&Add"), this))
{
    setWindowTitle(QStringLiteral("Find All Stations"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Stations(found.size()) + QStringLiteral(" found:"), this));

    m_list->setAccessibleName(QStringLiteral("Stations found"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("MHz"), QStringLiteral("Name")});
    // There is one row per station, with the frequency as FrequencyText gives it and the name
    // empty when none was heard.
    for (const FoundStation& station : found)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{FrequencyText(station.frequency), station.name}));
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(FoundChoicesText(found, channels, maxChannels), this));

    // Only Cancel comes from the box. Replace and Add are added to the box for placement and
    // record the choice in their own handlers before accepting, so a cancel leaves Choice empty.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(m_replace, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_add, QDialogButtonBox::AcceptRole);
    // Replace is the default button, the one Enter presses.
    m_replace->setDefault(true);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        m_choice = FoundUse::Replace;
        accept();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_choice = FoundUse::Add;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
