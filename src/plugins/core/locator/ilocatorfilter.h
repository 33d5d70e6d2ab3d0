#pragma once

#include <core/id.h>

#include <QFutureInterface>
#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QVariant>

#include <cstddef>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

class ILocatorFilter;

// One locator hit. Equal and hashed by its internal data alone, so hits that
// several filters report for the same target can be dropped.
struct LocatorFilterEntry
{
    LocatorFilterEntry() = default;
    LocatorFilterEntry(ILocatorFilter *fromFilter, const QString &name, const QVariant &data,
                       const QIcon &icon = QIcon())
        : filter(fromFilter), displayName(name), internalData(data), displayIcon(icon)
    {}

    bool operator==(const LocatorFilterEntry &other) const;

    ILocatorFilter *filter = nullptr;
    QString displayName;
    QString extraInfo;
    QVariant internalData;
    QIcon displayIcon;
    QString fileName;
    // Set by the result list once it looked the file's icon up.
    bool iconLoaded = false;

    // While a Storage lives on a thread, the entries made there with new
    // (the nodes of a QList, for one) take the blocks it holds. A filter
    // that lists hundreds of thousands of hits allocates them on several
    // threads first instead of one by one in the thread that builds the list.
    class Storage
    {
    public:
        // Each block from ::operator new(sizeof(LocatorFilterEntry)).
        explicit Storage(std::vector<void *> blocks);
        // Frees the blocks not taken.
        ~Storage();

    private:
        Q_DISABLE_COPY(Storage)
        friend struct LocatorFilterEntry;

        std::vector<void *> m_blocks;
        size_t m_next = 0;
        Storage *m_outer = nullptr;
    };

    static void *operator new(std::size_t size);
    static void operator delete(void *entry) noexcept;
    // Declaring the above hides the placement forms, which containers use.
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept {}
};

uint qHash(const LocatorFilterEntry &entry, uint seed = 0);

// What every locator filter implements. prepareSearch and accept run in the
// GUI thread while no search runs; matchesFor in the search task; refresh in
// the refresh task.
class ILocatorFilter : public QObject
{
    Q_OBJECT

public:
    enum Priority { Highest = 0, High = 1, Medium = 2, Low = 3 };

    explicit ILocatorFilter(QObject *parent = nullptr);

    Id id() const;
    void setId(Id id);
    QString displayName() const;
    void setDisplayName(const QString &displayName);
    Priority priority() const;
    void setPriority(Priority priority);
    QString shortcutString() const;
    void setShortcutString(const QString &shortcut);
    bool isIncludedByDefault() const;
    void setIncludedByDefault(bool includedByDefault);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool isEnabled() const;
    bool isConfigurable() const;
    void setConfigurable(bool configurable);

    virtual void prepareSearch(const QString &entry);
    virtual QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                 const QString &entry) = 0;
    virtual void accept(LocatorFilterEntry selection) const = 0;
    virtual void refresh(QFutureInterface<void> &future) = 0;
    virtual QByteArray saveState() const;
    virtual bool restoreState(const QByteArray &state);
    // Sets needsRefresh when the change affects what refresh would find.
    virtual bool openConfigDialog(QWidget *parent, bool &needsRefresh);

    // Case-sensitive exactly when the text holds a letter that lower-casing changes.
    static Qt::CaseSensitivity caseSensitivity(const QString &str);
    static QString trimWildcards(const QString &str);

    static QString msgConfigureDialogTitle();
    static QString msgPrefixLabel();
    static QString msgPrefixToolTip();
    static QString msgIncludeByDefault();
    static QString msgIncludeByDefaultToolTip();

public slots:
    void setEnabled(bool enabled);

private:
    Id m_id;
    QString m_shortcut;
    Priority m_priority = Medium;
    QString m_displayName;
    bool m_includedByDefault = false;
    bool m_hidden = false;
    bool m_enabled = true;
    bool m_isConfigurable = true;
};

} // namespace Core

Q_DECLARE_METATYPE(Core::LocatorFilterEntry)
Q_DECLARE_METATYPE(Core::ILocatorFilter *)
