/*
 * Defines the interface through which kits and their editors deal with one kind of value without
 * knowing its details. A subclass sets its id and priority through the protected setters and must
 * implement the default value, validation, user output and editor row; the other hooks have
 * defaults that do nothing. The id links the parts: KitAreaWidget and KitConfigWidget use it to
 * look up flags on the kit and to match rows to informations.
 */
#pragma once

#include "task.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QVariant>

#include <core/id.h>

namespace Utils {
class Environment;
class MacroExpander;
} // namespace Utils

namespace ProjectExplorer {

class IOutputParser;
class Kit;
class KitConfigWidget;

// The authority for one kind of kit value: default, checks, repair and display.
class KitInformation : public QObject
{
    Q_OBJECT

public:
    using Item = QPair<QString, QString>;
    using ItemList = QList<Item>;

    Core::Id id() const { return m_id; }
    int priority() const { return m_priority; }

    virtual QVariant defaultValue(const Kit *k) const = 0;
    // Takes a const kit, so problems are reported here, while changes belong in fix() or setup().
    virtual QList<Task> validate(const Kit *k) const = 0;
    virtual void fix(Kit *k);
    virtual void setup(Kit *k);
    virtual ItemList toUserOutput(const Kit *k) const = 0;
    // The caller owns the row.
    virtual KitConfigWidget *createConfigWidget(Kit *k) const = 0;
    virtual void addToEnvironment(const Kit *k, Utils::Environment &env) const;
    virtual IOutputParser *createOutputParser(const Kit *k) const;
    virtual QString displayNamePostfix(const Kit *k) const;
    virtual QSet<QString> availablePlatforms(const Kit *k) const;
    virtual QString displayNameForPlatform(const Kit *k, const QString &platform) const;
    virtual QSet<Core::Id> availableFeatures(const Kit *k) const;
    virtual void addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const;

protected:
    // Needs to be called before the information is used, since flags looked up under a default id
    // would not belong to this kind of value.
    void setId(Core::Id id) { m_id = id; }
    void setPriority(int priority) { m_priority = priority; }
    void notifyAboutUpdate(Kit *k);

private:
    Core::Id m_id;
    int m_priority = 0;
};

} // namespace ProjectExplorer
