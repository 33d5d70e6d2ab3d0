#pragma once

#include <core/find/findflags.h>

#include <QKeySequence>
#include <QObject>
#include <QPixmap>
#include <QString>

QT_BEGIN_NAMESPACE
class QSettings;
class QWidget;
QT_END_NAMESPACE

namespace Core {

// One scope of the advanced find. Filters belong to the plugin that put them
// into the object pool; the find plugin only refers to them.
class IFindFilter : public QObject
{
    Q_OBJECT

public:
    ~IFindFilter() override = default;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual bool isEnabled() const = 0;
    virtual QKeySequence defaultShortcut() const;
    virtual bool isReplaceSupported() const { return false; }
    virtual FindFlags supportedFindFlags() const;

    virtual void findAll(const QString &txt, FindFlags findFlags) = 0;
    virtual void replaceAll(const QString &txt, FindFlags findFlags);

    // Created once per filter list the panel receives; the panel owns it.
    virtual QWidget *createConfigWidget() { return nullptr; }
    // The group "Find" is open already.
    virtual void writeSettings(QSettings *settings);
    virtual void readSettings(QSettings *settings);

    static QPixmap pixmapForFindFlags(FindFlags flags);
    static QString descriptionForFindFlags(FindFlags flags);

signals:
    void enabledChanged(bool enabled);
    void displayNameChanged();
};

} // namespace Core

Q_DECLARE_METATYPE(Core::IFindFilter *)
