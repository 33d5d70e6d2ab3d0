#include "ilocatorfilter.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Core {

namespace {

const int entryTypeIds[] = {
    qRegisterMetaType<LocatorFilterEntry>("Core::LocatorFilterEntry"),
    qRegisterMetaType<ILocatorFilter *>("Core::ILocatorFilter*"),
};

// The storage entries made on this thread take their blocks from.
thread_local LocatorFilterEntry::Storage *currentStorage = nullptr;

} // namespace

LocatorFilterEntry::Storage::Storage(std::vector<void *> blocks)
    : m_blocks(std::move(blocks)), m_outer(currentStorage)
{
    currentStorage = this;
}

LocatorFilterEntry::Storage::~Storage()
{
    currentStorage = m_outer;
    for (size_t i = m_next; i < m_blocks.size(); ++i)
        ::operator delete(m_blocks[i]);
}

void *LocatorFilterEntry::operator new(std::size_t size)
{
    Storage *storage = currentStorage;
    if (storage && size == sizeof(LocatorFilterEntry) && storage->m_next < storage->m_blocks.size())
        return storage->m_blocks[storage->m_next++];
    return ::operator new(size);
}

void LocatorFilterEntry::operator delete(void *entry) noexcept
{
    ::operator delete(entry);
}

bool LocatorFilterEntry::operator==(const LocatorFilterEntry &other) const
{
    if (internalData.canConvert<QString>())
        return internalData.toString() == other.internalData.toString();
    return internalData.constData() == other.internalData.constData();
}

uint qHash(const LocatorFilterEntry &entry, uint seed)
{
    if (entry.internalData.canConvert<QString>())
        return qHash(entry.internalData.toString(), seed);
    return ::qHash(reinterpret_cast<quintptr>(entry.internalData.constData()), seed);
}

ILocatorFilter::ILocatorFilter(QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(entryTypeIds)
}

Id ILocatorFilter::id() const
{
    return m_id;
}

void ILocatorFilter::setId(Id id)
{
    m_id = id;
}

QString ILocatorFilter::displayName() const
{
    return m_displayName;
}

void ILocatorFilter::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

ILocatorFilter::Priority ILocatorFilter::priority() const
{
    return m_priority;
}

void ILocatorFilter::setPriority(Priority priority)
{
    m_priority = priority;
}

QString ILocatorFilter::shortcutString() const
{
    return m_shortcut;
}

void ILocatorFilter::setShortcutString(const QString &shortcut)
{
    m_shortcut = shortcut;
}

bool ILocatorFilter::isIncludedByDefault() const
{
    return m_includedByDefault;
}

void ILocatorFilter::setIncludedByDefault(bool includedByDefault)
{
    m_includedByDefault = includedByDefault;
}

bool ILocatorFilter::isHidden() const
{
    return m_hidden;
}

void ILocatorFilter::setHidden(bool hidden)
{
    m_hidden = hidden;
}

bool ILocatorFilter::isEnabled() const
{
    return m_enabled;
}

void ILocatorFilter::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool ILocatorFilter::isConfigurable() const
{
    return m_isConfigurable;
}

void ILocatorFilter::setConfigurable(bool configurable)
{
    m_isConfigurable = configurable;
}

void ILocatorFilter::prepareSearch(const QString &entry)
{
    Q_UNUSED(entry)
}

QByteArray ILocatorFilter::saveState() const
{
    QByteArray value;
    QDataStream out(&value, QIODevice::WriteOnly);
    out << shortcutString();
    out << isIncludedByDefault();
    return value;
}

bool ILocatorFilter::restoreState(const QByteArray &state)
{
    QString shortcut;
    bool defaultFilter = false;
    QDataStream in(state);
    in >> shortcut;
    in >> defaultFilter;
    setShortcutString(shortcut);
    setIncludedByDefault(defaultFilter);
    return true;
}

bool ILocatorFilter::openConfigDialog(QWidget *parent, bool &needsRefresh)
{
    Q_UNUSED(needsRefresh)

    QDialog dialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog.setWindowTitle(msgConfigureDialogTitle());

    auto vlayout = new QVBoxLayout(&dialog);
    auto hlayout = new QHBoxLayout;
    auto shortcutEdit = new QLineEdit(shortcutString());
    auto includeByDefault = new QCheckBox(msgIncludeByDefault());
    includeByDefault->setToolTip(msgIncludeByDefaultToolTip());
    includeByDefault->setChecked(isIncludedByDefault());

    auto prefixLabel = new QLabel(msgPrefixLabel());
    prefixLabel->setToolTip(msgPrefixToolTip());
    hlayout->addWidget(prefixLabel);
    hlayout->addWidget(shortcutEdit);
    hlayout->addWidget(includeByDefault);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    vlayout->addLayout(hlayout);
    vlayout->addStretch();
    vlayout->addWidget(buttonBox);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    setShortcutString(shortcutEdit->text().trimmed());
    setIncludedByDefault(includeByDefault->isChecked());
    return true;
}

Qt::CaseSensitivity ILocatorFilter::caseSensitivity(const QString &str)
{
    return str == str.toLower() ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QString ILocatorFilter::trimWildcards(const QString &str)
{
    if (str.isEmpty())
        return str;
    const auto isWildcard = [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('?');
    };
    int first = 0;
    int last = str.size() - 1;
    while (first < str.size() && isWildcard(str.at(first)))
        ++first;
    if (first == str.size())
        return QString();
    while (last >= 0 && isWildcard(str.at(last)))
        --last;
    return str.mid(first, last - first + 1);
}

QString ILocatorFilter::msgConfigureDialogTitle()
{
    return tr("Filter Configuration");
}

QString ILocatorFilter::msgPrefixLabel()
{
    return tr("Prefix:");
}

QString ILocatorFilter::msgPrefixToolTip()
{
    return tr("Type the prefix followed by a space and search term to restrict search to the "
              "filter.");
}

QString ILocatorFilter::msgIncludeByDefault()
{
    return tr("Include by default");
}

QString ILocatorFilter::msgIncludeByDefaultToolTip()
{
    return tr("Include the filter when not using a prefix for searches.");
}

} // namespace Core
