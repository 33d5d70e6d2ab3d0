/*
 * Lets the user edit the set of registered help files, with the changes held back until they are
 * applied. widget() builds the form and fills the list and the hashes from the help manager;
 * adding and removing then change only the list and the hashes. apply() passes the outcome to the
 * help manager, and finish() drops the form. The two hashes keyed by namespace, for paths and for
 * the user flag, are filled and emptied together, so a namespace found in one is also in the
 * other.
 */
#include "docsettingspage.h"

#include <core/helpmanager.h>
#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using Core::HelpManager;

namespace Help::Internal {

// Key under which addDocumentation() files every path whose namespace could not be read.
// failureText() gives these a section of their own.
static const char unknownNamespace[] = "UnknownNamespace";

// Pointers to the controls the page needs after set-up. The widgets belong to the Qt parent passed
// to setupUi(), so destroying a Form frees none of them, and its pointers dangle once that parent
// is deleted.
struct DocSettingsPage::Form
{
    void setupUi(QWidget *widget);

    QGroupBox *groupBox = nullptr;
    QListWidget *docsListWidget = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
};

void DocSettingsPage::Form::setupUi(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String("Help__Internal__DocSettingsPage"));
    widget->resize(400, 300);
    widget->setToolTip(DocSettingsPage::tr("Add and remove compressed help files, .qch."));

    auto verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    groupBox = new QGroupBox(DocSettingsPage::tr("Registered Documentation"), widget);
    groupBox->setObjectName(QLatin1String("groupBox"));
    verticalLayout->addWidget(groupBox);

    auto horizontalLayout = new QHBoxLayout(groupBox);
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    docsListWidget = new QListWidget(groupBox);
    docsListWidget->setObjectName(QLatin1String("docsListWidget"));
    docsListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    docsListWidget->setUniformItemSizes(true);
    // Items are placed by their text, so a row says nothing about the order of adding. The
    // namespace stored in each item identifies it instead.
    docsListWidget->setSortingEnabled(true);
    horizontalLayout->addWidget(docsListWidget);

    auto buttonLayout = new QVBoxLayout;
    buttonLayout->setObjectName(QLatin1String("_4"));
    addButton = new QPushButton(DocSettingsPage::tr("Add..."), groupBox);
    addButton->setObjectName(QLatin1String("addButton"));
    removeButton = new QPushButton(DocSettingsPage::tr("Remove"), groupBox);
    removeButton->setObjectName(QLatin1String("removeButton"));
    buttonLayout->addWidget(addButton);
    buttonLayout->addWidget(removeButton);
    buttonLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // buttonLayout was created without a parent; this call makes it part of the group box's
    // layout.
    horizontalLayout->addLayout(buttonLayout);
}

DocSettingsPage::DocSettingsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setId("B.Documentation");
    setDisplayName(tr("Documentation"));
    setCategory("H.Help");
    setDisplayCategory(QCoreApplication::translate("Help", "Help"));
    setCategoryIcon(QLatin1String(":/help/images/category_help.png"));
}

// Has to be defined in this file, where Form is complete, because the unique_ptr deletes it. The
// widget may already be gone; the QPointer is then null and the delete does nothing.
DocSettingsPage::~DocSettingsPage()
{
    delete m_widget;
}

// Repeated calls return the same widget until finish() or an outside owner deletes it. The
// QPointer then reads null and the next call builds a new form.
QWidget *DocSettingsPage::widget()
{
    if (m_widget)
        return m_widget;

    m_widget = new QWidget;
    m_ui.reset(new Form);
    m_ui->setupUi(m_widget);
    connect(m_ui->addButton, &QPushButton::clicked, this, &DocSettingsPage::addDocumentation);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &DocSettingsPage::removeDocumentation);
    m_ui->docsListWidget->installEventFilter(this);

    // Whatever a cancelled opening left pending must not reach a later apply.
    m_pendingRegistrations.clear();
    m_userManagedFlags.clear();
    m_pendingUnregistrations.clear();

    const QStringList nameSpaces = HelpManager::registeredNamespaces();
    const QSet<QString> userPaths = HelpManager::userDocumentationPaths();
    for (const QString &nameSpace : nameSpaces) {
        const QString fileName = HelpManager::fileFromNamespace(nameSpace);
        const bool userManaged = userPaths.contains(fileName);
        addDocumentationItem(nameSpace, fileName, userManaged);
        // Auto-detected files are recorded too, so that addDocumentation() refuses a second file
        // for their namespace. The flag below keeps them out of what apply() registers.
        m_pendingRegistrations.insert(nameSpace, fileName);
        m_userManagedFlags.insert(nameSpace, userManaged);
    }
    return m_widget;
}

// Passes on the namespaces to drop, then all files marked as the user's, including those that were
// there when the page opened. Auto-detected files are skipped. With "a" marked true and "b" false,
// only the path of "a" is registered.
void DocSettingsPage::apply()
{
    HelpManager::unregisterDocumentation(m_pendingUnregistrations.keys());

    QStringList files;
    for (auto it = m_userManagedFlags.cbegin(); it != m_userManagedFlags.cend(); ++it) {
        if (it.value())
            files.append(m_pendingRegistrations.value(it.key()));
    }
    HelpManager::registerUserDocumentation(files);

    // A second apply() while the page stays open must not repeat these removals.
    m_pendingUnregistrations.clear();
}

// Deleting the widget clears the QPointer, so the next widget() call starts over. The last dialog
// folder is kept.
void DocSettingsPage::finish()
{
    delete m_widget;
    m_ui.reset();
}

bool DocSettingsPage::eventFilter(QObject *object, QEvent *event)
{
    // After finish() there is no form, so m_ui is tested before the list is looked up.
    if (m_ui && object == m_ui->docsListWidget && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeItems(m_ui->docsListWidget->selectedItems());
    }
    return Core::IOptionsPage::eventFilter(object, event);
}

// Paths and namespaces come from files and are shown as rich text.
static QString failureText(QMultiHash<QString, QString> &failures)
{
    // Stays empty when there are no failures, which addDocumentation() takes as the sign to show
    // no message. The invalid files are removed from the caller's hash once listed, so the second
    // section holds namespace clashes only.
    QString text;
    const QString invalid = QLatin1String(unknownNamespace);
    if (failures.contains(invalid)) {
        text += QLatin1String("<ul><li><b>") + DocSettingsPage::tr("Invalid documentation file:")
                + QLatin1String("</b>");
        for (const QString &path : failures.values(invalid))
            text += QLatin1String("<ul><li>") + path.toHtmlEscaped() + QLatin1String("</li></ul>");
        text += QLatin1String("</li></ul>");
        failures.remove(invalid);
    }
    if (!failures.isEmpty()) {
        text += QLatin1String("<ul><li><b>") + DocSettingsPage::tr("Namespace already registered:")
                + QLatin1String("</b>");
        for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
            text += QLatin1String("<ul><li>") + it.key().toHtmlEscaped() + QLatin1String(" - ")
                    + it.value().toHtmlEscaped() + QLatin1String("</li></ul>");
        }
        text += QLatin1String("</li></ul>");
    }
    return text;
}

void DocSettingsPage::addDocumentation()
{
    QWidget *parent = m_ui->addButton->parentWidget();
    const QStringList files = QFileDialog::getOpenFileNames(parent, tr("Add Documentation"),
                                                            m_lastDialogFolder,
                                                            tr("Qt Help Files (*.qch)"));
    if (files.isEmpty())
        return;
    // The next file dialog starts where this one ended, with symbolic links resolved.
    m_lastDialogFolder = QFileInfo(files.first()).canonicalPath();

    QMultiHash<QString, QString> failures;
    for (const QString &file : files) {
        // removeItems() stores cleaned paths as well, so the comparison further down matches:
        // "/d/x/../a.qch" and "/d/a.qch" count as the same file.
        const QString fileName = QDir::cleanPath(file);
        const QString nameSpace = HelpManager::namespaceFromFile(fileName);
        if (nameSpace.isEmpty()) {
            failures.insert(QLatin1String(unknownNamespace), QDir::toNativeSeparators(fileName));
            continue;
        }
        // One file per namespace. This also catches two files picked together: the first is
        // entered below and the second is refused.
        if (m_pendingRegistrations.contains(nameSpace)) {
            failures.replace(nameSpace, QDir::toNativeSeparators(fileName));
            continue;
        }

        addDocumentationItem(nameSpace, file, true);
        m_pendingRegistrations.insert(nameSpace, fileName);
        m_userManagedFlags.insert(nameSpace, true);

        // Adding back a removed file cancels its removal; removals of other
        // files of the namespace stay.
        if (m_pendingUnregistrations.contains(nameSpace)) {
            // Suppose "n" was removed with a.qch. Adding a.qch back drops the entry, so apply() no
            // longer unregisters "n"; adding b.qch keeps it, so apply() unregisters "n" before it
            // registers b.qch.
            QStringList kept;
            for (const QString &removed : m_pendingUnregistrations.values(nameSpace)) {
                if (removed != fileName && !kept.contains(removed))
                    kept.append(removed);
            }
            // remove() drops all values of the namespace at once, so the ones to keep are put back
            // afterwards.
            m_pendingUnregistrations.remove(nameSpace);
            for (const QString &removed : qAsConst(kept))
                m_pendingUnregistrations.insert(nameSpace, removed);
        }
    }

    const QString text = failureText(failures);
    if (text.isEmpty())
        return;
    QMessageBox box(QMessageBox::Information, tr("Registration failed"),
                    tr("Unable to register documentation.") + text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void DocSettingsPage::removeDocumentation()
{
    removeItems(m_ui->docsListWidget->selectedItems());
}

void DocSettingsPage::removeItems(const QList<QListWidgetItem *> &items)
{
    if (items.isEmpty())
        return;

    QListWidget *list = m_ui->docsListWidget;
    int row = 0;
    for (QListWidgetItem *item : items) {
        // Read from the item's data, as the visible text may carry the auto-detected suffix.
        const QString nameSpace = item->data(Qt::UserRole).toString();
        m_pendingRegistrations.remove(nameSpace);
        m_userManagedFlags.remove(nameSpace);
        m_pendingUnregistrations.insert(nameSpace,
                                        QDir::cleanPath(HelpManager::fileFromNamespace(nameSpace)));
        // The row has to be looked up before the item is taken out. takeItem() gives up ownership,
        // hence the delete.
        row = list->row(item);
        delete list->takeItem(row);
    }
    // Selects the neighbour above the last item removed: after row 3 that is row 2, after row 0 it
    // is row 0 again.
    list->setCurrentRow(qMax(row - 1, 0), QItemSelectionModel::ClearAndSelect);
}

void DocSettingsPage::addDocumentationItem(const QString &nameSpace, const QString &fileName,
                                           bool userManaged)
{
    // "org.demo" is shown as it is for a user's file and as "org.demo (auto-detected)" otherwise,
    // in the user's language.
    const QString text = userManaged ? nameSpace : tr("%1 (auto-detected)").arg(nameSpace);
    auto item = new QListWidgetItem(text);
    item->setToolTip(Utils::plainTextToolTip(fileName));
    item->setData(Qt::UserRole, nameSpace);
    m_ui->docsListWidget->addItem(item);
}

} // namespace Help::Internal
