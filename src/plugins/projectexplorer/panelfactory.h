#pragma once

#include <QList>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Project;

// Describes one sub-page of the Projects mode; the process-wide list owns
// every registered factory.
class PanelFactory
{
public:
    using SupportsFunction = std::function<bool(Project *)>;
    using WidgetFunction = std::function<QWidget *(Project *)>;

    PanelFactory();

    int priority() const;
    void setPriority(int priority);

    QString displayName() const;
    void setDisplayName(const QString &name);

    void setSupportsFunction(const SupportsFunction &function);
    void setWidgetFunction(const WidgetFunction &function);

    bool supports(Project *project);
    // The caller owns the widget.
    QWidget *createWidget(Project *project);

    static void registerFactory(PanelFactory *factory);
    static QList<PanelFactory *> factories();
    static void destroyFactories();

private:
    int m_priority = 0;
    QString m_displayName;
    SupportsFunction m_supportsFunction;
    WidgetFunction m_widgetFunction;
};

} // namespace ProjectExplorer
