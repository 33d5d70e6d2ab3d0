#pragma once

// The program's own locator field and result list, searching only the given
// filters, typed into as a user does: a keystroke's search starts once its
// 100 ms delay has passed, and is timed from then until its hits are shown.
// Needs a plugin manager and an action manager; shared by the locator
// benchmarks.

#include <core/locator/locator.h>
#include <core/locator/locatorwidget.h>

#include <extensionsystem/iplugin.h>

#include <utils/fancylineedit.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QThread>

#include <functional>

namespace LocatorBench {

class LocatorTyping
{
public:
    explicit LocatorTyping(const QList<Core::ILocatorFilter *> &filters)
    {
        m_locator.initialize(&m_plugin);
        m_locator.setFilters(filters);
        m_widget = m_locator.locatorWidget();
        m_widget->setEnabled(true);
        m_watcher = m_widget->findChild<QFutureWatcherBase *>();
    }

    // The milliseconds from the end of the typing delay until the search for
    // text has ended and its hits are painted. beforeSearch, when given, runs
    // just before the search starts, untimed.
    double type(const QString &text, const std::function<void()> &beforeSearch = {})
    {
        // The delay, during which the previous search's leftovers settle.
        QElapsedTimer delay;
        delay.start();
        while (delay.elapsed() < 100) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        if (beforeSearch)
            beforeSearch();
        QElapsedTimer timer;
        timer.start();
        m_widget->lineEdit()->setText(text);
        m_widget->showPopupNow();
        while (!m_watcher->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    }

    int rowCount() const { return m_widget->model()->rowCount(); }

private:
    class Plugin : public ExtensionSystem::IPlugin
    {
    public:
        bool initialize(const QStringList &, QString *) override { return true; }
        void extensionsInitialized() override {}
    };

    Plugin m_plugin;
    Core::Internal::Locator m_locator;
    Core::Internal::LocatorWidget *m_widget = nullptr;
    QFutureWatcherBase *m_watcher = nullptr;
};

} // namespace LocatorBench
