#pragma once

#include "tabsettings.h"

#include <QObject>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

class CodeStylePool;

namespace Internal { class ICodeStylePreferencesPrivate; }

// A code style: tab settings plus one language-specific value. It either uses
// its own values or delegates to another code style, usually one of a pool;
// the end of that chain holds the values in force.
class ICodeStylePreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit ICodeStylePreferences(QObject *parent = nullptr);
    ~ICodeStylePreferences() override;

    QByteArray id() const;
    void setId(const QByteArray &id);

    QString displayName() const;
    void setDisplayName(const QString &name);

    bool isReadOnly() const;
    void setReadOnly(bool on);

    TabSettings tabSettings() const;
    void setTabSettings(const TabSettings &settings);
    TabSettings currentTabSettings() const;

    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    QVariant currentValue() const;

    ICodeStylePreferences *currentDelegate() const;
    // Refuses, silently, a delegate outside the pool, one with this object's
    // id, and one whose own chain leads back here: a cycle would relay
    // signals for ever.
    void setCurrentDelegate(ICodeStylePreferences *delegate);
    QByteArray currentDelegateId() const;
    ICodeStylePreferences *currentPreferences() const;

    CodeStylePool *pool() const;
    void setPool(CodeStylePool *pool);

    // With a delegate only its id is written, under "CurrentPreferences".
    virtual void toMap(const QString &prefix, QVariantMap *map) const;
    virtual void fromMap(const QString &prefix, const QVariantMap &map);

    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, QSettings *s);

    // The name part of the settings group: category + suffix + "/".
    virtual QString settingsSuffix() const = 0;

signals:
    void tabSettingsChanged(const TextEditor::TabSettings &settings);
    void currentTabSettingsChanged(const TextEditor::TabSettings &settings);
    void valueChanged(const QVariant &value);
    void currentValueChanged(const QVariant &value);
    void currentDelegateChanged(TextEditor::ICodeStylePreferences *currentDelegate);
    void currentPreferencesChanged(TextEditor::ICodeStylePreferences *currentPreferences);
    void displayNameChanged(const QString &newName);

protected slots:
    void slotCodeStyleRemoved(TextEditor::ICodeStylePreferences *preferences);

private:
    Internal::ICodeStylePreferencesPrivate *d;
};

} // namespace TextEditor
