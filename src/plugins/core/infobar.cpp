/*
 * Keeps the notices of a bar and builds the widgets that show them. InfoBar edits its entry list
 * and emits changed; InfoBarDisplay listens, deletes its panels and makes new ones from the
 * current entries. Suppression has two levels: a set in each bar, and a static set shared by the
 * bars and written to the settings. addInfo consults neither, so a caller that wants to respect
 * them asks canInfoBeAdded first. Button clicks lead back to the bar, whose signal then rebuilds
 * the panels.
 */
#include "infobar.h"

#include "icore.h"

#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QBoxLayout>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace Core {

static const char kSuppressedWarningsKey[] = "SuppressedWarnings";

QSet<Id> InfoBar::globallySuppressed;

InfoBarEntry::InfoBarEntry(Id id, const QString &infoText, GlobalSuppression globalSuppression)
    : m_id(id)
    , m_infoText(infoText)
    , m_globalSuppression(globalSuppression)
{
}

void InfoBarEntry::setCustomButtonInfo(const QString &buttonText, CallBack callBack)
{
    m_buttonText = buttonText;
    m_buttonCallBack = callBack;
}

void InfoBarEntry::setCancelButtonInfo(const QString &cancelButtonText, CallBack callBack)
{
    m_cancelButtonText = cancelButtonText;
    m_cancelButtonCallBack = callBack;
}

void InfoBar::addInfo(const InfoBarEntry &info)
{
    m_infoBarEntries.append(info);
    emit changed();
}

// Removes the first match only; addInfo does not reject duplicates, so a second entry with the
// same id would stay. Returning right after the signal keeps the loop off a list that a slot may
// have altered.
void InfoBar::removeInfo(Id id)
{
    for (int i = 0; i < m_infoBarEntries.size(); ++i) {
        if (m_infoBarEntries.at(i).id() == id) {
            m_infoBarEntries.removeAt(i);
            emit changed();
            return;
        }
    }
}

bool InfoBar::containsInfo(Id id) const
{
    for (const InfoBarEntry &entry : m_infoBarEntries) {
        if (entry.id() == id)
            return true;
    }
    return false;
}

// Takes the notice down and makes canInfoBeAdded refuse it on this bar until enableInfo is called;
// clear() does not lift the suppression.
void InfoBar::suppressInfo(Id id)
{
    removeInfo(id);
    m_suppressed.insert(id);
}

bool InfoBar::canInfoBeAdded(Id id) const
{
    return !containsInfo(id) && !m_suppressed.contains(id) && !globallySuppressed.contains(id);
}

// Lifts this bar's suppression only: a global one stays in force, and a notice already removed
// does not return.
void InfoBar::enableInfo(Id id)
{
    m_suppressed.remove(id);
}

void InfoBar::clear()
{
    // An empty bar emits nothing, which spares the display a pointless rebuild.
    if (m_infoBarEntries.isEmpty())
        return;
    m_infoBarEntries.clear();
    emit changed();
}

void InfoBar::globallySuppressInfo(Id id)
{
    globallySuppressed.insert(id);
    writeGloballySuppressedToSettings();
}

// Adds the stored names to the set without emptying it first, so ids suppressed earlier in this
// run remain.
void InfoBar::initializeGloballySuppressed()
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    const QStringList names = settings->value(QLatin1String(kSuppressedWarningsKey)).toStringList();
    for (const QString &name : names)
        globallySuppressed.insert(Id::fromString(name));
}

void InfoBar::clearGloballySuppressed()
{
    // Emptied before the settings are checked, so the reset holds for this run even when there are
    // none.
    globallySuppressed.clear();
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    settings->setValue(QLatin1String(kSuppressedWarningsKey), QStringList());
}

bool InfoBar::anyGloballySuppressed()
{
    return !globallySuppressed.isEmpty();
}

void InfoBar::writeGloballySuppressedToSettings()
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    QStringList names;
    // Names are stored because the numbers behind them may differ in the next run.
    for (const Id &id : qAsConst(globallySuppressed))
        names.append(id.toString());
    settings->setValue(QLatin1String(kSuppressedWarningsKey), names);
}

InfoBarDisplay::InfoBarDisplay(QObject *parent)
    : QObject(parent)
{
}

// Does not rebuild anything, so set the target before the bar; otherwise the panels wait for the
// next changed signal.
void InfoBarDisplay::setTarget(QBoxLayout *layout, int index)
{
    m_boxLayout = layout;
    m_boxIndex = index;
}

void InfoBarDisplay::setInfoBar(InfoBar *infoBar)
{
    if (m_infoBar == infoBar)
        return;
    // Without this, the old bar would still trigger updates, and its destruction would clear the
    // pointer to the new one.
    if (m_infoBar)
        m_infoBar->disconnect(this);
    m_infoBar = infoBar;
    if (m_infoBar) {
        connect(m_infoBar, &InfoBar::changed, this, &InfoBarDisplay::update);
        connect(m_infoBar, &QObject::destroyed, this, &InfoBarDisplay::infoBarDestroyed);
    }
    update();
}

void InfoBarDisplay::infoBarDestroyed()
{
    // Existing panels stay until setInfoBar brings another bar; meanwhile their buttons find no
    // bar and do nothing.
    m_infoBar = nullptr;
}

void InfoBarDisplay::widgetDestroyed()
{
    // The sender is being destroyed, so its address is only compared with the list and the widget
    // is not used.
    m_infoWidgets.removeOne(static_cast<QWidget *>(sender()));
}

void InfoBarDisplay::update()
{
    for (QWidget *widget : qAsConst(m_infoWidgets)) {
        // Disconnecting first keeps widgetDestroyed from changing the list while this loop walks
        // it.
        widget->disconnect(this);
        delete widget;
    }
    m_infoWidgets.clear();

    // Checked after the old panels are gone, so switching to a null bar leaves the layout empty.
    if (!m_infoBar || !m_boxLayout)
        return;

    // Each panel goes to the same position, so the last notice ends up on top.
    for (const InfoBarEntry &info : m_infoBar->entries()) {
        QWidget *panel = createPanel(info);
        // The window that holds the layout may delete a panel first; widgetDestroyed then drops it
        // from the list, so update does not delete it again.
        connect(panel, &QObject::destroyed, this, &InfoBarDisplay::widgetDestroyed);
        m_boxLayout->insertWidget(m_boxIndex, panel);
        m_infoWidgets.append(panel);
    }
}

static void setThemeBrush(QPalette *palette, QPalette::ColorRole role, Utils::Theme::Color color)
{
    // Without an installed theme the colour is invalid; keep the style's one.
    const QColor themeColor = Utils::globalThemeColor(color);
    if (themeColor.isValid())
        palette->setBrush(QPalette::All, role, themeColor);
}

QWidget *InfoBarDisplay::createPanel(const InfoBarEntry &info)
{
    auto panel = new QFrame;
    QPalette palette = panel->palette();
    setThemeBrush(&palette, QPalette::Window, Utils::Theme::InfoBarBackground);
    setThemeBrush(&palette, QPalette::WindowText, Utils::Theme::InfoBarText);
    panel->setPalette(palette);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    // A child widget does not paint its own Window brush by default, so the theme background would
    // not show without this.
    panel->setAutoFillBackground(true);

    auto layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);

    // Callers escape file names they put into the text.
    auto label = new QLabel(info.infoText());
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    layout->addWidget(label);

    // The buttons act on the bar shown at the time of the click; a click
    // after that bar died does nothing.
    const QPointer<InfoBarDisplay> self(this);
    // Copied because the handlers below remove the entry, after which a reference into it would be
    // stale.
    const Id id = info.id();
    auto bar = [self]() -> InfoBar * { return self ? self->m_infoBar.data() : nullptr; };

    if (!info.buttonText().isEmpty()) {
        auto button = new QToolButton;
        button->setText(info.buttonText());
        // Clicking this button leaves the notice in place; taking it down is up to the callback.
        const InfoBarEntry::CallBack callBack = info.buttonCallback();
        connect(button, &QAbstractButton::clicked, [bar, callBack] {
            if (bar() && callBack)
                callBack();
        });
        layout->addWidget(button);
    }

    // Created here but placed at the end, since its position depends on the kind of close button.
    QToolButton *suppressButton = nullptr;
    if (info.globalSuppression() == InfoBarEntry::GlobalSuppressionOn) {
        suppressButton = new QToolButton;
        suppressButton->setText(tr("Do Not Show Again"));
        connect(suppressButton, &QAbstractButton::clicked, [bar, id] {
            if (InfoBar *infoBar = bar()) {
                // Plain removal is enough here, as the global set also makes canInfoBeAdded refuse
                // the id on this bar.
                infoBar->removeInfo(id);
                InfoBar::globallySuppressInfo(id);
            }
        });
    }

    auto closeButton = new QToolButton;
    if (info.cancelButtonText().isEmpty()) {
        closeButton->setAutoRaise(true);
        closeButton->setIcon(QIcon(QLatin1String(":/core/images/clear.png")));
        closeButton->setToolTip(tr("Close"));
    } else {
        closeButton->setText(info.cancelButtonText());
    }
    const InfoBarEntry::CallBack cancelCallBack = info.cancelButtonCallback();
    connect(closeButton, &QAbstractButton::clicked, [bar, id, cancelCallBack] {
        if (!bar())
            return;
        // Runs while the notice is still listed in the bar; suppression follows afterwards.
        if (cancelCallBack)
            cancelCallBack();
        // The callback may have dropped the bar.
        if (InfoBar *infoBar = bar())
            infoBar->suppressInfo(id);
    });

    // The close icon goes last, at the outer end, while a button with cancel text comes before "Do
    // Not Show Again". Adding a button to the layout also makes the panel its parent, so it is
    // deleted with the panel.
    if (info.cancelButtonText().isEmpty()) {
        if (suppressButton)
            layout->addWidget(suppressButton);
        layout->addWidget(closeButton);
    } else {
        layout->addWidget(closeButton);
        if (suppressButton)
            layout->addWidget(suppressButton);
    }
    // Has no parent yet; update hands it over by inserting it into the target layout.
    return panel;
}

} // namespace Core
