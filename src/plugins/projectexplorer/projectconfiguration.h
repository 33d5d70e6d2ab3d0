#pragma once

#include <core/id.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace Utils { class MacroExpander; }

namespace ProjectExplorer {

// The common base of everything a project stores per kit: a type id, a
// user and a default display name, a macro expander and a stored map.
class ProjectConfiguration : public QObject
{
    Q_OBJECT

public:
    ~ProjectConfiguration() override;

    Core::Id id() const;

    QString displayName() const;
    bool usesDefaultDisplayName() const;
    void setDisplayName(const QString &name);
    void setDefaultDisplayName(const QString &name);

    Utils::MacroExpander *macroExpander() const;

    // Subclasses call the base implementations from their own.
    virtual bool fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;

signals:
    void displayNameChanged();

protected:
    ProjectConfiguration(QObject *parent, Core::Id id);
    ProjectConfiguration(QObject *parent, const ProjectConfiguration *source);

private:
    Core::Id m_id;
    QString m_displayName;
    QString m_defaultDisplayName;
    std::unique_ptr<Utils::MacroExpander> m_macroExpander;
};

// The id a stored map carries, so factories recognise a map before they create anything.
Core::Id idFromMap(const QVariantMap &map);

} // namespace ProjectExplorer
