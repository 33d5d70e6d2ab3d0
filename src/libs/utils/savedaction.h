#pragma once

#include "utils_global.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Utils {

enum ApplyMode { ImmediateApply, DeferredApply };

// An action that carries one setting: its value, its default and where it is
// stored. It can be bound to one widget of a settings page at a time.
class ORBELIN_UTILS_EXPORT SavedAction : public QAction
{
    Q_OBJECT

public:
    explicit SavedAction(QObject *parent = nullptr);

    QVariant value() const;
    void setValue(const QVariant &value, bool doemit = true);

    QVariant defaultValue() const;
    void setDefaultValue(const QVariant &value);

    QString settingsKey() const;
    void setSettingsKey(const QString &group, const QString &key);

    void setDialogText(const QString &dialogText);

    virtual void readSettings(const QSettings *settings);
    virtual void writeSettings(QSettings *settings);

    void connectWidget(QWidget *widget, ApplyMode applyMode = DeferredApply);
    void disconnectWidget();
    void apply(QSettings *settings);

    QString toString() const;

signals:
    void valueChanged(const QVariant &newValue);

private:
    void actionTriggered(bool checked);

    QVariant m_value;
    QVariant m_defaultValue;
    QString m_settingsKey;
    QString m_settingsGroup;
    QString m_dialogText;
    // A page widget may go away without finish(); that ends the binding.
    QPointer<QWidget> m_widget;
};

// The saved actions one settings page shows, applied and released together.
class ORBELIN_UTILS_EXPORT SavedActionSet
{
public:
    void insert(SavedAction *action, QWidget *widget);
    void apply(QSettings *settings);
    void finish();

private:
    QList<SavedAction *> m_list;
};

} // namespace Utils
