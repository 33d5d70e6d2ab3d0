/*
 * Follows the keyboard focus to propose a find support, and forwards find and replace calls to the
 * one accepted last. A focus change only updates the candidate pair of widget and find support;
 * acceptCandidate() turns it into the current pair and moves the signal connections and the event
 * filter along. All four pointers are guarded, and the forwarding methods check the current one
 * first. Changes in a widget's aggregate, its visibility or the life of the find support lead to a
 * fresh lookup, a signal or a cleared current pair.
 */
#include "currentdocumentfind.h"

#include <aggregation/aggregate.h>
#include <utils/fadingindicator.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace Core::Internal {

// Accepts a null widget, so callers can pass a guarded pointer whose widget is gone or was never
// set.
static Aggregation::Aggregate *aggregateOf(QWidget *widget)
{
    return widget ? Aggregation::Aggregate::parentAggregate(widget) : nullptr;
}

CurrentDocumentFind::CurrentDocumentFind()
{
    // Uses the application object, which therefore has to exist before this object is created.
    connect(qApp, &QApplication::focusChanged,
            this, &CurrentDocumentFind::updateCandidateFindFilter);
}

void CurrentDocumentFind::removeConnections()
{
    disconnect(qApp, &QApplication::focusChanged,
               this, &CurrentDocumentFind::updateCandidateFindFilter);
    removeFindSupportConnections();
}

void CurrentDocumentFind::resetIncrementalSearch()
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->resetIncrementalSearch();
}

void CurrentDocumentFind::clearHighlights()
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->clearHighlights();
}

bool CurrentDocumentFind::isEnabled() const
{
    // A hidden widget disables the find support without giving it up; eventFilter() reports the
    // change when the widget is shown or hidden.
    return m_currentFind && (!m_currentWidget || m_currentWidget->isVisible());
}

IFindSupport *CurrentDocumentFind::candidate() const
{
    return m_candidateFind;
}

bool CurrentDocumentFind::supportsReplace() const
{
    ORB_ASSERT(m_currentFind, return false);
    return m_currentFind->supportsReplace();
}

FindFlags CurrentDocumentFind::supportedFindFlags() const
{
    ORB_ASSERT(m_currentFind, return {});
    return m_currentFind->supportedFindFlags();
}

QString CurrentDocumentFind::currentFindString() const
{
    ORB_ASSERT(m_currentFind, return QString());
    return m_currentFind->currentFindString();
}

QString CurrentDocumentFind::completedFindString() const
{
    ORB_ASSERT(m_currentFind, return QString());
    return m_currentFind->completedFindString();
}

void CurrentDocumentFind::highlightAll(const QString &txt, FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->highlightAll(txt, findFlags);
}

IFindSupport::Result CurrentDocumentFind::findIncremental(const QString &txt, FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return IFindSupport::NotFound);
    return m_currentFind->findIncremental(txt, findFlags);
}

IFindSupport::Result CurrentDocumentFind::findStep(const QString &txt, FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return IFindSupport::NotFound);
    return m_currentFind->findStep(txt, findFlags);
}

void CurrentDocumentFind::replace(const QString &before, const QString &after, FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->replace(before, after, findFlags);
}

bool CurrentDocumentFind::replaceStep(const QString &before, const QString &after,
                                      FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return false);
    return m_currentFind->replaceStep(before, after, findFlags);
}

int CurrentDocumentFind::replaceAll(const QString &before, const QString &after,
                                    FindFlags findFlags)
{
    ORB_ASSERT(m_currentFind, return 0);
    ORB_CHECK(m_currentWidget);
    const int count = m_currentFind->replaceAll(before, after, findFlags);
    // Shown for a count of zero too, so the user sees that nothing was replaced.
    Utils::FadingIndicator::showText(m_currentWidget,
                                     tr("%n occurrences replaced.", nullptr, count),
                                     Utils::FadingIndicator::SmallText);
    return count;
}

void CurrentDocumentFind::defineFindScope()
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->defineFindScope();
}

void CurrentDocumentFind::clearFindScope()
{
    ORB_ASSERT(m_currentFind, return);
    m_currentFind->clearFindScope();
}

void CurrentDocumentFind::updateCandidateFindFilter(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    QWidget *candidate = now;
    QPointer<IFindSupport> impl;
    // Climbs from the focused widget to the nearest ancestor with a find support. If there is
    // none, both end up null and the candidate is cleared, while the current find support stays in
    // use.
    while (!impl && candidate) {
        impl = Aggregation::query<IFindSupport>(candidate);
        if (!impl)
            candidate = candidate->parentWidget();
    }
    if (candidate == m_candidateWidget && impl == m_candidateFind)
        return;
    // Has to come before m_candidateWidget is overwritten, as the old aggregate is found through
    // it.
    if (Aggregation::Aggregate *aggregate = aggregateOf(m_candidateWidget)) {
        disconnect(aggregate, &Aggregation::Aggregate::changed,
                   this, &CurrentDocumentFind::candidateAggregationChanged);
    }
    m_candidateWidget = candidate;
    m_candidateFind = impl;
    if (Aggregation::Aggregate *aggregate = aggregateOf(m_candidateWidget)) {
        connect(aggregate, &Aggregation::Aggregate::changed,
                this, &CurrentDocumentFind::candidateAggregationChanged);
    }
    emit candidateChanged();
}

void CurrentDocumentFind::acceptCandidate()
{
    // With no candidate the current find support is kept, so moving the focus to a widget that has
    // none does not lose it.
    if (!m_candidateFind || m_candidateFind == m_currentFind)
        return;
    // Works on the current pair, so it must run before that pair is replaced below; otherwise the
    // old find support would stay connected.
    removeFindSupportConnections();
    if (m_currentFind)
        m_currentFind->clearHighlights();

    if (Aggregation::Aggregate *aggregate = aggregateOf(m_currentWidget)) {
        disconnect(aggregate, &Aggregation::Aggregate::changed,
                   this, &CurrentDocumentFind::aggregationChanged);
    }
    m_currentWidget = m_candidateWidget;
    if (Aggregation::Aggregate *aggregate = aggregateOf(m_currentWidget)) {
        connect(aggregate, &Aggregation::Aggregate::changed,
                this, &CurrentDocumentFind::aggregationChanged);
    }

    m_currentFind = m_candidateFind;
    if (m_currentFind) {
        connect(m_currentFind.data(), &IFindSupport::changed,
                this, &CurrentDocumentFind::changed);
        // When the find support is destroyed, the current pair is cleared and users hear about it
        // through changed().
        connect(m_currentFind.data(), &QObject::destroyed,
                this, &CurrentDocumentFind::clearFindSupport);
    }
    // The filter watches for show and hide events, on which isEnabled() depends.
    if (m_currentWidget)
        m_currentWidget->installEventFilter(this);
    emit changed();
}

void CurrentDocumentFind::removeFindSupportConnections()
{
    // While destroyed() is being emitted the guarded pointer is already null, so this part is
    // skipped, but the event filter is still removed from the widget.
    if (m_currentFind) {
        disconnect(m_currentFind.data(), &IFindSupport::changed,
                   this, &CurrentDocumentFind::changed);
        disconnect(m_currentFind.data(), &QObject::destroyed,
                   this, &CurrentDocumentFind::clearFindSupport);
    }
    if (m_currentWidget)
        m_currentWidget->removeEventFilter(this);
}

void CurrentDocumentFind::clearFindSupport()
{
    removeFindSupportConnections();
    m_currentWidget = nullptr;
    m_currentFind = nullptr;
    emit changed();
}

bool CurrentDocumentFind::setFocusToCurrentFindSupport()
{
    if (!m_currentFind || !m_currentWidget)
        return false;
    // Prefers the child that last had the focus inside the widget, and falls back to the widget
    // itself.
    QWidget *w = m_currentWidget->focusWidget();
    if (!w)
        w = m_currentWidget;
    w->setFocus();
    return true;
}

bool CurrentDocumentFind::eventFilter(QObject *obj, QEvent *event)
{
    if (m_currentWidget && obj == m_currentWidget
            && (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        emit changed();
    }
    // The event is only observed, so it still reaches the widget.
    return QObject::eventFilter(obj, event);
}

void CurrentDocumentFind::aggregationChanged()
{
    if (!m_currentWidget)
        return;
    QPointer<IFindSupport> currentFind = Aggregation::query<IFindSupport>(m_currentWidget);
    // The aggregate changed in some other part, so the connections can stay as they are.
    if (currentFind == m_currentFind)
        return;
    if (currentFind) {
        // A replaced find support is made the candidate and accepted, so that the connections move
        // over in one place. This overwrites a candidate that the focus had proposed.
        m_candidateWidget = m_currentWidget;
        m_candidateFind = currentFind;
        acceptCandidate();
    } else {
        clearFindSupport();
    }
}

void CurrentDocumentFind::candidateAggregationChanged()
{
    // If the candidate widget is also the current one, aggregationChanged() deals with the change.
    if (m_candidateWidget && m_candidateWidget != m_currentWidget) {
        m_candidateFind = Aggregation::query<IFindSupport>(m_candidateWidget);
        emit candidateChanged();
    }
}

} // namespace Core::Internal
