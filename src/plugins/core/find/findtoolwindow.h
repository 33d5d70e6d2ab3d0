#pragma once

#include "finddialog.h"

#include <QList>
#include <QVector>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCompleter;
QT_END_NAMESPACE

namespace Core {

class FindPlugin;
class IFindFilter;

namespace Internal {

// The advanced find: picks one of the find filters as the scope and starts
// its search (or its search for replacing) with the find plugin's flags.
class FindToolWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FindToolWindow(FindPlugin *plugin, QWidget *parent = nullptr);
    ~FindToolWindow() override;

    void setFindFilters(const QList<IFindFilter *> &filters);
    void setFindText(const QString &text);
    // Null keeps the current scope.
    void setCurrentFilter(IFindFilter *filter);
    void updateFindFilterNames();

    QString currentFilterId() const;
    // Keeps the current scope when no filter has the id.
    void selectFilter(const QString &id);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void search();
    void replace();
    void setCurrentFilter(int index);
    void updateButtonStates();
    void updateFindFlags();

private:
    void acceptAndGetParameters(QString *term, IFindFilter **filter);
    QWidget *configWidgetAt(int index);

    FindPlugin *m_plugin;
    FindDialog m_ui;
    QList<IFindFilter *> m_filters;
    QVector<QWidget *> m_configWidgets;
    QVector<bool> m_configWidgetMade;
    QCompleter *m_findCompleter;
    IFindFilter *m_currentFilter = nullptr;
    QWidget *m_configWidget = nullptr;
    bool m_shown = false;
    bool m_configWidgetsWanted = false;
};

} // namespace Internal
} // namespace Core
