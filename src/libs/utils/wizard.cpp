/*
 * Keeps a graph of progress items in step with the pages of a QWizard and records the names of its
 * fields. QWizard's signals drive it: an added or removed page changes the graph through pageAdded
 * and pageRemoved, and a change of the current page goes straight to WizardProgress, which the
 * side widget is given to show. Pages report their field names through addFieldName, and
 * fieldValues later reads the values of just those names from QWizard. The graph is left to the
 * caller while automatic progress creation is off.
 */
#include "wizard.h"

#include "linearprogresswidget.h"
#include "orbassert.h"
#include "theme.h"
#include "wizardpage.h"
#include "wizardprogress.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace Utils {

class WizardPrivate
{
public:
    bool automaticProgressCreation = true;
    WizardProgress *wizardProgress = nullptr;
    // Names only; the values stay with QWizard and are read on demand.
    QSet<QString> fieldNames;
};

Wizard::Wizard(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags), d(new WizardPrivate)
{
    // Has to exist before the connections and the side widget below, which all take it. As a child
    // of the wizard it is deleted by QObject, not by ~Wizard.
    d->wizardProgress = new WizardProgress(this);
    connect(this, &QWizard::currentIdChanged, d->wizardProgress, &WizardProgress::setCurrentPage);
    connect(this, &QWizard::pageAdded, this, &Wizard::pageAdded);
    connect(this, &QWizard::pageRemoved, this, &Wizard::pageRemoved);

    setSideWidget(new LinearProgressWidget(d->wizardProgress, this));
    setOption(QWizard::NoCancelButton, false);
    setOption(QWizard::NoDefaultButton, false);
    setOption(QWizard::NoBackButtonOnStartPage, true);

    // The shell installs the theme before any wizard; without one keep Qt's style.
    const Theme *theme = globalTheme();
    if (theme && !theme->preferredStyles().isEmpty())
        setWizardStyle(QWizard::ModernStyle);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

Wizard::~Wizard()
{
    delete d;
}

bool Wizard::automaticProgressCreationEnabled() const
{
    return d->automaticProgressCreation;
}

void Wizard::setAutomaticProgressCreationEnabled(bool enabled)
{
    d->automaticProgressCreation = enabled;
}

WizardProgress *Wizard::wizardProgress() const
{
    return d->wizardProgress;
}

bool Wizard::hasField(const QString &name) const
{
    return d->fieldNames.contains(name);
}

// A name may be recorded once only; a second attempt trips the assertion and leaves the set as it
// was.
void Wizard::addFieldName(const QString &name)
{
    ORB_ASSERT(!hasField(name), return);
    d->fieldNames.insert(name);
}

QSet<QString> Wizard::fieldNames() const
{
    return d->fieldNames;
}

QVariantHash Wizard::fieldValues()
{
    QVariantHash result;
    for (const QString &name : qAsConst(d->fieldNames))
        result.insert(name, field(name));
    return result;
}

QString Wizard::valueText(const QVariant &value)
{
    return value.toString();
}

// The Eval column of the table. It equals the Value column until a subclass overrides it, for
// instance to expand variables.
QString Wizard::evaluatedText(const QVariant &value)
{
    return valueText(value);
}

QString Wizard::fieldValuesHtml()
{
    QString result = QLatin1String("<table>\n"
                                   "  <tr><td>Key</td><td>Type</td><td>Value</td><td>Eval</td></tr>\n");
    const QVariantHash values = fieldValues();
    QStringList keys = values.keys();
    // The hash has no stable order, so the keys are sorted to give the same table each time.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : qAsConst(keys)) {
        const QVariant value = values.value(key);
        const QString type = value.type() == QVariant::Map
                ? QLatin1String("Object") : QString::fromLatin1(value.typeName());
        // Values may be paths from a project; as markup an image tag in one
        // would make the label read the file it names, a FIFO included.
        result += QLatin1String("  <tr><td>") + key.toHtmlEscaped()
                + QLatin1String("</td><td>") + type
                + QLatin1String("</td><td>") + valueText(value).toHtmlEscaped()
                + QLatin1String("</td><td>") + evaluatedText(value).toHtmlEscaped()
                + QLatin1String("</td></tr>\n");
    }
    result += QLatin1String("</table>");
    return result;
}

void Wizard::showFieldValues()
{
    auto dialog = new QDialog(this);
    dialog->setMinimumSize(800, 600);
    auto layout = new QVBoxLayout(dialog);
    auto scrollArea = new QScrollArea;
    auto label = new QLabel;
    label->setObjectName(QLatin1String("fieldValuesLabel"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setText(fieldValuesHtml());
    scrollArea->setWidget(label);
    scrollArea->setWidgetResizable(true);
    layout->addWidget(scrollArea);

    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // The dialog is shown without blocking and outlives this function, so it deletes itself once
    // closed; if the wizard goes first, it goes as its child.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    layout->addWidget(buttons);

    dialog->show();
}

bool Wizard::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver a plain Escape as a normal key press instead of
        // triggering a shortcut bound to it. Escape with a modifier takes the default route.
        if (ke->key() == Qt::Key_Escape && !ke->modifiers()) {
            ke->accept();
            return true;
        }
    }
    return QWizard::event(event);
}

// The items of the pages before and after pageId in page id order.
void Wizard::neighbourItems(int pageId, WizardProgressItem **prevItem,
                            WizardProgressItem **nextItem) const
{
    // QWizard returns the ids in ascending order, which both searches rely on. With ids 1, 3, 5
    // and pageId 3, lower points at 3 and upper at 5, so the neighbours are 1 and 5. Once 3 is
    // gone both point at 5, with the same outcome.
    const QList<int> ids = pageIds();
    // The id may already be gone from the list; its neighbours are the same.
    const auto lower = std::lower_bound(ids.cbegin(), ids.cend(), pageId);
    const auto upper = std::upper_bound(ids.cbegin(), ids.cend(), pageId);
    *prevItem = lower != ids.cbegin() ? d->wizardProgress->itemForPage(*(lower - 1)) : nullptr;
    *nextItem = upper != ids.cend() ? d->wizardProgress->itemForPage(*upper) : nullptr;
}

void Wizard::pageAdded(int pageId)
{
    // Runs even without automatic progress, since the page hands over its field names here.
    if (auto wizardPage = qobject_cast<WizardPage *>(page(pageId)))
        wizardPage->addedToWizard();

    if (!d->automaticProgressCreation)
        return;

    QWizardPage *p = page(pageId);
    const QVariant property = p->property("shortTitle");
    const QString title = property.isNull() ? p->title() : property.toString();
    WizardProgressItem *item = d->wizardProgress->addItem(title);
    item->addPage(pageId);
    // Repeated for each page because startId() defaults to the lowest id, which the new page may
    // have just become.
    d->wizardProgress->setStartPage(startId());
    if (!d->wizardProgress->startItem())
        return;

    WizardProgressItem *prevItem = nullptr;
    WizardProgressItem *nextItem = nullptr;
    neighbourItems(pageId, &prevItem, &nextItem);
    // Splices the item in: with 1 linked to 3, adding 2 replaces the next items of 1 by 2 and then
    // links 2 to 3. Any branches set by hand on the previous item are replaced as well.
    if (prevItem)
        prevItem->setNextItems({item});
    if (nextItem)
        item->setNextItems({nextItem});
}

void Wizard::pageRemoved(int pageId)
{
    if (!d->automaticProgressCreation)
        return;

    // Looked up first, as removePage drops the mapping from page to item.
    WizardProgressItem *item = d->wizardProgress->itemForPage(pageId);
    d->wizardProgress->removePage(pageId);
    d->wizardProgress->setStartPage(startId());

    // An item that still stands for other pages stays in the graph.
    if (!item || !item->pages().isEmpty())
        return;

    WizardProgressItem *prevItem = nullptr;
    WizardProgressItem *nextItem = nullptr;
    neighbourItems(pageId, &prevItem, &nextItem);
    if (prevItem && nextItem) {
        // Bridges the gap but keeps the other branches: if the previous item leads to 2 and 7 and
        // 2 is removed before 3, it then leads to 7 and 3. The check avoids a double link.
        QList<WizardProgressItem *> nextItems = prevItem->nextItems();
        nextItems.removeOne(item);
        if (!nextItems.contains(nextItem))
            nextItems.append(nextItem);
        prevItem->setNextItems(nextItems);
    }
    // Comes last because it deletes the item; it also cuts the links left when a neighbour is
    // missing.
    d->wizardProgress->removeItem(item);
}

} // namespace Utils
