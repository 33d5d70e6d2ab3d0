/*
 * Runs the advanced find form: the chosen filter, the search term and the find plugin's flags meet
 * here and go to the filter's findAll or replaceAll. The filters, their settings widgets and the
 * made flags are parallel lists that share one index with the combo box, so setFindFilters
 * rebuilds them together. Choosing a scope ends in setCurrentFilter(int), which swaps the settings
 * widget and the enabledChanged connection. Widget states are held back until the first show
 * event, which then brings them up to date.
 */
#include "findtoolwindow.h"

#include "findplugin.h"
#include "ifindfilter.h"


#include <utils/fancylineedit.h>
#include <utils/orbassert.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

namespace Core::Internal {

FindToolWindow::FindToolWindow(FindPlugin *plugin, QWidget *parent)
    : QWidget(parent)
    , m_plugin(plugin)
    , m_findCompleter(new QCompleter(this))
{
    m_ui.setupUi(this);
    setFocusProxy(m_ui.searchTerm);

    connect(m_ui.searchButton, &QAbstractButton::clicked, this, &FindToolWindow::search);
    connect(m_ui.replaceButton, &QAbstractButton::clicked, this, &FindToolWindow::replace);
    // The check boxes write straight to the plugin, and findFlagsChanged brings its state back
    // through updateFindFlags. The circle ends because setChecked emits toggled only on a real
    // change.
    connect(m_ui.matchCase, &QAbstractButton::toggled, m_plugin, &FindPlugin::setCaseSensitive);
    connect(m_ui.wholeWords, &QAbstractButton::toggled, m_plugin, &FindPlugin::setWholeWord);
    connect(m_ui.regExp, &QAbstractButton::toggled, m_plugin, &FindPlugin::setRegularExpression);
    // activated fires for a user's choice only, so the setCurrentIndex call inside
    // setCurrentFilter doesn't call that slot again.
    connect(m_ui.filterList, QOverload<int>::of(&QComboBox::activated),
            this, QOverload<int>::of(&FindToolWindow::setCurrentFilter));
    connect(m_ui.searchTerm, &QLineEdit::textChanged, this, &FindToolWindow::updateButtonStates);

    m_findCompleter->setModel(m_plugin->findCompletionModel());
    m_ui.searchTerm->setSpecialCompleter(m_findCompleter);
    m_ui.searchTerm->installEventFilter(this);

    auto layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ui.configWidget->setLayout(layout);

    connect(m_plugin, &FindPlugin::findFlagsChanged, this, &FindToolWindow::updateFindFlags);
}

FindToolWindow::~FindToolWindow()
{
    // Widgets that were swapped out have no parent to delete them, so it is done here; deleting a
    // null entry does nothing.
    qDeleteAll(m_configWidgets);
}

QWidget *FindToolWindow::configWidgetAt(int index)
{
    // Tracked apart from the pointer because a filter without settings returns null: testing the
    // pointer alone would ask such a filter again on each visit.
    if (!m_configWidgetMade.at(index)) {
        m_configWidgetMade[index] = true;
        m_configWidgets[index] = m_filters.at(index)->createConfigWidget();
    }
    return m_configWidgets.at(index);
}

bool FindToolWindow::event(QEvent *event)
{
    // The panel exists from the start but is rarely shown: the clear
    // button's theme icon and the widget states, whose changes reach the
    // accessibility plugins, wait until it is.
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        m_ui.searchTerm->setFiltering(true);
        m_ui.searchTerm->setPlaceholderText(QString());
        const int index = m_ui.filterList->currentIndex();
        if (!m_configWidgetsWanted && index >= 0) {
            m_configWidgetsWanted = true;
            setCurrentFilter(index);
        }
        updateButtonStates();
        updateFindFlags();
    }
    if (event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        // Keypad Enter arrives with KeypadModifier set, so that is let through beside no modifier
        // at all; Ctrl+Return, for instance, goes on to QWidget.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                && (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::KeypadModifier)) {
            ke->accept();
            search();
            return true;
        }
    }
    return QWidget::event(event);
}

bool FindToolWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_ui.searchTerm && event->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Down) {
            // An empty prefix matches the whole completion model, whereas one left from earlier
            // typing would still narrow the popup. The key press isn't swallowed: the line edit
            // gets it as well.
            if (m_ui.searchTerm->text().isEmpty())
                m_findCompleter->setCompletionPrefix(QString());
            m_findCompleter->complete();
        }
    }
    return QWidget::eventFilter(obj, event);
}

void FindToolWindow::updateButtonStates()
{
    if (!m_shown)
        return;
    const bool filterEnabled = m_currentFilter && m_currentFilter->isEnabled();
    const bool enabled = !m_ui.searchTerm->text().isEmpty() && filterEnabled;
    m_ui.searchButton->setEnabled(enabled);
    m_ui.replaceButton->setEnabled(m_currentFilter && m_currentFilter->isReplaceSupported()
                                   && enabled);
    if (m_configWidget)
        m_configWidget->setEnabled(filterEnabled);

    const FindFlags supported = filterEnabled ? m_currentFilter->supportedFindFlags() : FindFlags();
    m_ui.matchCase->setEnabled(supported & FindCaseSensitive);
    m_ui.wholeWords->setEnabled(supported & FindWholeWords);
    m_ui.regExp->setEnabled(supported & FindRegularExpression);
    m_ui.searchTerm->setEnabled(filterEnabled);
}

void FindToolWindow::updateFindFlags()
{
    if (!m_shown)
        return;
    m_ui.matchCase->setChecked(m_plugin->hasFindFlag(FindCaseSensitive));
    m_ui.wholeWords->setChecked(m_plugin->hasFindFlag(FindWholeWords));
    m_ui.regExp->setChecked(m_plugin->hasFindFlag(FindRegularExpression));
}

void FindToolWindow::setFindFilters(const QList<IFindFilter *> &filters)
{
    // The old settings widgets go before the lists are replaced, and m_configWidget is cleared
    // with them, since updateButtonStates would otherwise touch a deleted widget.
    qDeleteAll(m_configWidgets);
    m_configWidget = nullptr;
    m_filters = filters;
    // A filter's settings widget is made when the panel first shows it; the
    // filters keep their settings without one.
    m_configWidgets = QVector<QWidget *>(filters.size(), nullptr);
    m_configWidgetMade = QVector<bool>(filters.size(), false);
    m_ui.filterList->clear();
    QStringList names;
    for (IFindFilter *filter : filters)
        names << filter->displayName();
    m_ui.filterList->addItems(names);
    if (!m_filters.isEmpty())
        setCurrentFilter(0);
}

void FindToolWindow::updateFindFilterNames()
{
    // clear() drops the selection, so the index is saved and put back. The filters keep their
    // order here, so the same index means the same filter.
    const int currentIndex = m_ui.filterList->currentIndex();
    m_ui.filterList->clear();
    QStringList names;
    for (IFindFilter *filter : qAsConst(m_filters))
        names << filter->displayName();
    m_ui.filterList->addItems(names);
    m_ui.filterList->setCurrentIndex(currentIndex);
}

void FindToolWindow::setFindText(const QString &text)
{
    m_ui.searchTerm->setText(text);
}

void FindToolWindow::setCurrentFilter(IFindFilter *filter)
{
    // The panel is about to be shown: the pane takes its height from the
    // panel with the scope's widget in it.
    m_configWidgetsWanted = true;
    if (!filter)
        filter = m_currentFilter;
    const int index = m_filters.indexOf(filter);
    if (index >= 0)
        setCurrentFilter(index);
    updateFindFlags();
    m_ui.searchTerm->setFocus();
    m_ui.searchTerm->selectAll();
}

// Visits every slot in one pass: the chosen one takes over the connection and the settings widget,
// the others give up their parent and so leave the layout.
void FindToolWindow::setCurrentFilter(int index)
{
    m_ui.filterList->setCurrentIndex(index);
    for (int i = 0; i < m_configWidgets.size(); ++i) {
        if (i == index) {
            // Without the disconnect, a former filter's enabledChanged would keep calling
            // updateButtonStates, and choosing a filter again would stack a second connection.
            if (m_currentFilter) {
                disconnect(m_currentFilter, &IFindFilter::enabledChanged,
                           this, &FindToolWindow::updateButtonStates);
            }
            m_currentFilter = m_filters.at(i);
            connect(m_currentFilter, &IFindFilter::enabledChanged,
                    this, &FindToolWindow::updateButtonStates);
            // Until settings widgets are wanted, selecting a filter doesn't create one.
            m_configWidget = m_configWidgetsWanted ? configWidgetAt(i) : nullptr;
            updateButtonStates();
            if (m_configWidget)
                m_ui.configWidget->layout()->addWidget(m_configWidget);
        } else if (QWidget *configWidget = m_configWidgets.at(i)) {
            configWidget->setParent(nullptr);
        }
    }
    if (!m_configWidgetsWanted)
        return;
    for (QWidget *w = m_ui.configWidget; w; w = w->parentWidget()) {
        if (auto area = qobject_cast<QScrollArea *>(w)) {
            area->updateGeometry();
            break;
        }
    }
    // Works from the innermost widget outwards, so that each layout is computed from children
    // already settled, and at once instead of after a posted layout request.
    for (QWidget *w = m_configWidget ? m_configWidget : m_ui.configWidget; w;
         w = w->parentWidget()) {
        if (w->layout())
            w->layout()->activate();
    }
}

// The filter stays null for an empty term or an empty combo box, while the term goes to the
// plugin's completion in either case. Callers must check the filter before using it.
void FindToolWindow::acceptAndGetParameters(QString *term, IFindFilter **filter)
{
    *filter = nullptr;
    const QString searchTerm = m_ui.searchTerm->text();
    m_plugin->updateFindCompletion(searchTerm);
    const int index = m_ui.filterList->currentIndex();
    if (!searchTerm.isEmpty() && index >= 0)
        *filter = m_filters.at(index);
    *term = searchTerm;
}

void FindToolWindow::search()
{
    QString term;
    IFindFilter *filter = nullptr;
    acceptAndGetParameters(&term, &filter);
    ORB_ASSERT(filter, return);
    filter->findAll(term, m_plugin->findFlags());
}

void FindToolWindow::replace()
{
    QString term;
    IFindFilter *filter = nullptr;
    acceptAndGetParameters(&term, &filter);
    ORB_ASSERT(filter, return);
    filter->replaceAll(term, m_plugin->findFlags());
}

QString FindToolWindow::currentFilterId() const
{
    return m_currentFilter ? m_currentFilter->id() : QString();
}

// The first match wins. This goes through the index overload, so it neither takes the focus nor
// asks for settings widgets.
void FindToolWindow::selectFilter(const QString &id)
{
    for (int i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i)->id() == id) {
            setCurrentFilter(i);
            return;
        }
    }
}

} // namespace Core::Internal
