#include "mimetypesettings.h"

#include "mimetypesettings_p.h"

#include "editormanager/editormanager.h"
#include "editormanager/ieditorfactory.h"
#include "editormanager/iexternaleditor.h"
#include "icore.h"

#include <utils/filereader.h>
#include <utils/fileutils.h>
#include <utils/filesaver.h>
#include <utils/headerviewstretcher.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/xmlentityreferences.h>
#include <utils/xmltextwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using Utils::MimeDatabase;
using Utils::MimeType;
using Utils::Internal::MimeMagicRule;

namespace Core::Internal {

static const char mimeInfoTagC[] = "mime-info";
static const char mimeTypeTagC[] = "mime-type";
static const char mimeTypeAttributeC[] = "type";
static const char patternAttributeC[] = "pattern";
static const char matchTagC[] = "match";
static const char matchValueAttributeC[] = "value";
static const char matchTypeAttributeC[] = "type";
static const char matchOffsetAttributeC[] = "offset";
static const char priorityAttributeC[] = "priority";
static const char matchMaskAttributeC[] = "mask";

UserMimeTypeHash MimeTypeSettingsPrivate::userModifiedMimeTypes;
bool MimeTypeSettingsPrivate::modificationsFileUnread = false;

// MimeTypeSettingsModel

MimeTypeSettingsModel::MimeTypeSettingsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int MimeTypeSettingsModel::rowCount(const QModelIndex &) const
{
    return m_mimeTypes.size();
}

int MimeTypeSettingsModel::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant MimeTypeSettingsModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return section == 0 ? tr("MIME Type") : tr("Handler");
}

QVariant MimeTypeSettingsModel::data(const QModelIndex &modelIndex, int role) const
{
    if (!modelIndex.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const QString name = m_mimeTypes.at(modelIndex.row()).name();
    if (modelIndex.column() == 0)
        return name;
    return m_handlersByMimeType.value(name);
}

static QString handlerFor(const MimeType &mimeType)
{
    const QList<IEditorFactory *> factories = EditorManager::editorFactories(mimeType, true);
    if (!factories.isEmpty())
        return factories.first()->displayName();
    const QList<IExternalEditor *> externals = EditorManager::externalEditors(mimeType, true);
    if (!externals.isEmpty())
        return externals.first()->displayName();
    return MimeTypeSettingsModel::tr("Undefined");
}

void MimeTypeSettingsModel::reload()
{
    beginResetModel();
    m_mimeTypes = MimeDatabase().allMimeTypes();
    std::sort(m_mimeTypes.begin(), m_mimeTypes.end(), [](const MimeType &a, const MimeType &b) {
        return a.name().compare(b.name(), Qt::CaseInsensitive) < 0;
    });
    m_handlersByMimeType.clear();
    for (const MimeType &mimeType : qAsConst(m_mimeTypes))
        m_handlersByMimeType.insert(mimeType.name(), handlerFor(mimeType));
    endResetModel();
}

// MimeTypeSettingsPrivate

MimeTypeSettingsPrivate::MimeTypeSettingsPrivate()
    : model(new MimeTypeSettingsModel(this))
    , filterModel(new QSortFilterProxyModel(this))
{
    filterModel->setSourceModel(model);
    filterModel->setFilterKeyColumn(-1);
    // Without the facade nothing ever asks for a save.
    if (ICore *core = ICore::instance()) {
        connect(core, &ICore::saveSettingsRequested,
                this, &MimeTypeSettingsPrivate::writeUserModifiedMimeTypes);
    }
}

MimeTypeSettingsPrivate::~MimeTypeSettingsPrivate()
{
    delete widget;
}

// The height that shows the header and the given number of rows.
static int heightForRows(const QTreeView *view, int rows)
{
    const int rowHeight = qMax(view->sizeHintForRow(0), view->fontMetrics().height());
    return view->header()->sizeHint().height() + rows * rowHeight + 2 * view->frameWidth();
}

// The translation context of the page's form.
class MimeTypeSettingsPage
{
    Q_DECLARE_TR_FUNCTIONS(Core::Internal::MimeTypeSettingsPage)
};

void MimeTypeSettingsPrivate::buildForm(QWidget *page)
{
    page->resize(712, 696);
    auto pageLayout = new QVBoxLayout(page);
    // The tab around the page gives the margin above and below; the height
    // the dialog allows goes to the two boxes.
    QMargins pageMargins = pageLayout->contentsMargins();
    pageMargins.setTop(0);
    pageMargins.setBottom(0);
    pageLayout->setContentsMargins(pageMargins);
    auto splitter = new QSplitter(Qt::Vertical, page);
    splitter->setChildrenCollapsible(false);
    pageLayout->addWidget(splitter);

    auto mimeTypesGroupBox = new QGroupBox(MimeTypeSettingsPage::tr("Registered MIME Types"),
                                           splitter);
    mimeTypesGroupBox->setObjectName(QLatin1String("mimeTypesGroupBox"));
    auto typesLayout = new QVBoxLayout(mimeTypesGroupBox);
    filterLineEdit = new QLineEdit(mimeTypesGroupBox);
    filterLineEdit->setObjectName(QLatin1String("filterLineEdit"));
    filterLineEdit->setPlaceholderText(MimeTypeSettingsPage::tr("Filter"));
    typesLayout->addWidget(filterLineEdit);
    mimeTypesTreeView = new QTreeView(mimeTypesGroupBox);
    mimeTypesTreeView->setObjectName(QLatin1String("mimeTypesTreeView"));
    mimeTypesTreeView->setRootIsDecorated(false);
    mimeTypesTreeView->setUniformRowHeights(true);
    typesLayout->addWidget(mimeTypesTreeView);
    auto resetLayout = new QHBoxLayout;
    resetButton = new QPushButton(MimeTypeSettingsPage::tr("Reset All"), mimeTypesGroupBox);
    resetButton->setObjectName(QLatin1String("resetButton"));
    resetButton->setToolTip(MimeTypeSettingsPage::tr("Reset all to default."));
    resetLayout->addWidget(resetButton);
    resetLayout->addStretch();
    typesLayout->addLayout(resetLayout);

    auto detailsGroupBox = new QGroupBox(MimeTypeSettingsPage::tr("Details"), splitter);
    detailsGroupBox->setObjectName(QLatin1String("detailsGroupBox"));
    auto detailsLayout = new QGridLayout(detailsGroupBox);
    QMargins detailsMargins = detailsLayout->contentsMargins();
    detailsMargins.setTop(detailsMargins.top() / 2);
    detailsMargins.setBottom(detailsMargins.bottom() / 2);
    detailsLayout->setContentsMargins(detailsMargins);
    auto patternsLabel = new QLabel(MimeTypeSettingsPage::tr("Patterns:"), detailsGroupBox);
    patternsLabel->setObjectName(QLatin1String("patternsLabel"));
    detailsLayout->addWidget(patternsLabel, 0, 0);
    patternsLineEdit = new QLineEdit(detailsGroupBox);
    patternsLineEdit->setObjectName(QLatin1String("patternsLineEdit"));
    detailsLayout->addWidget(patternsLineEdit, 0, 1);
    magicHeadersTreeWidget = new QTreeWidget(detailsGroupBox);
    magicHeadersTreeWidget->setObjectName(QLatin1String("magicHeadersTreeWidget"));
    magicHeadersTreeWidget->setColumnCount(4);
    magicHeadersTreeWidget->setHeaderLabels(
        {MimeTypeSettingsPage::tr("Magic Header"), MimeTypeSettingsPage::tr("Type"),
         MimeTypeSettingsPage::tr("Range"), MimeTypeSettingsPage::tr("Priority")});
    magicHeadersTreeWidget->setRootIsDecorated(false);
    magicHeadersTreeWidget->setUniformRowHeights(true);
    magicHeadersTreeWidget->setMinimumHeight(heightForRows(magicHeadersTreeWidget, 2));
    detailsLayout->addWidget(magicHeadersTreeWidget, 1, 0, 1, 2);
    auto buttonsLayout = new QVBoxLayout;
    addMagicButton = new QPushButton(MimeTypeSettingsPage::tr("Add..."), detailsGroupBox);
    addMagicButton->setObjectName(QLatin1String("addMagicButton"));
    editMagicButton = new QPushButton(MimeTypeSettingsPage::tr("Edit..."), detailsGroupBox);
    editMagicButton->setObjectName(QLatin1String("editMagicButton"));
    removeMagicButton = new QPushButton(MimeTypeSettingsPage::tr("Remove"), detailsGroupBox);
    removeMagicButton->setObjectName(QLatin1String("removeMagicButton"));
    buttonsLayout->addWidget(addMagicButton);
    buttonsLayout->addWidget(editMagicButton);
    buttonsLayout->addWidget(removeMagicButton);
    buttonsLayout->addStretch();
    // The buttons run down beside the pattern field too, and the rule list
    // needs room for a couple of rules only, so that the details, which are
    // empty until a type is chosen, leave the height to the type list.
    detailsLayout->addLayout(buttonsLayout, 0, 2, 2, 1);

    // Height beyond the smallest goes to the list; the details keep theirs.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({1, 0});
}

void MimeTypeSettingsPrivate::buildPage(QWidget *page)
{
    buildForm(page);
    filterLineEdit->setText(filterPattern);
    model->reload();

    connect(filterLineEdit, &QLineEdit::textChanged,
            this, &MimeTypeSettingsPrivate::filterTextChanged);
    mimeTypesTreeView->setModel(filterModel);
    // The names give way so that both columns fit; the handlers are short.
    new Utils::HeaderViewStretcher(mimeTypesTreeView->header(), 0);
    // The dialog first opens in its smallest size, which this page sets; seven
    // types still keep the page within the height the dialog allows a page.
    mimeTypesTreeView->setMinimumHeight(heightForRows(mimeTypesTreeView, 7));

    connect(mimeTypesTreeView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &MimeTypeSettingsPrivate::showDetailsFor);
    connect(mimeTypesTreeView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &MimeTypeSettingsPrivate::updateDetailControls);
    connect(patternsLineEdit, &QLineEdit::textEdited,
            this, &MimeTypeSettingsPrivate::patternsEdited);
    connect(addMagicButton, &QPushButton::clicked, this, &MimeTypeSettingsPrivate::addMagicRule);
    connect(removeMagicButton, &QPushButton::clicked,
            this, &MimeTypeSettingsPrivate::removeMagicRule);
    connect(editMagicButton, &QPushButton::clicked, this, &MimeTypeSettingsPrivate::editMagicRule);
    connect(resetButton, &QPushButton::clicked, this, &MimeTypeSettingsPrivate::resetAll);
    connect(magicHeadersTreeWidget->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, &MimeTypeSettingsPrivate::updateDetailControls);
    updateDetailControls();
}

void MimeTypeSettingsPrivate::filterTextChanged(const QString &text)
{
    filterPattern = text;
    filterModel->setFilterWildcard(text);
}

void MimeTypeSettingsPrivate::updateDetailControls()
{
    const bool hasType = mimeTypesTreeView->currentIndex().isValid();
    patternsLineEdit->setEnabled(hasType);
    addMagicButton->setEnabled(hasType);
    const bool hasRule = magicHeadersTreeWidget->currentIndex().isValid();
    editMagicButton->setEnabled(hasRule);
    removeMagicButton->setEnabled(hasRule);
}

UserMimeType &MimeTypeSettingsPrivate::ensurePendingEntry(const MimeType &mimeType)
{
    auto it = pendingModifiedMimeTypes.find(mimeType.name());
    if (it == pendingModifiedMimeTypes.end()) {
        UserMimeType entry;
        entry.name = mimeType.name();
        entry.patterns = mimeType.globPatterns();
        entry.rules = MimeDatabase::magicRulesForMimeType(mimeType);
        it = pendingModifiedMimeTypes.insert(entry.name, entry);
    }
    return it.value();
}

void MimeTypeSettingsPrivate::showDetailsFor(const QModelIndex &current)
{
    patternsLineEdit->clear();
    magicHeadersTreeWidget->clear();
    if (!current.isValid())
        return;
    const MimeType mimeType = mimeTypeOf(current);
    const UserMimeType pending = pendingModifiedMimeTypes.value(mimeType.name());
    const QStringList patterns = pending.isValid() ? pending.patterns : mimeType.globPatterns();
    patternsLineEdit->setText(patterns.join(QLatin1Char(';')));
    const MagicRuleMap rules = pending.isValid() ? pending.rules
                                                 : MimeDatabase::magicRulesForMimeType(mimeType);
    for (auto it = rules.cbegin(), end = rules.cend(); it != end; ++it) {
        for (const MimeMagicRule &rule : it.value())
            putMagicRuleRow(magicHeadersTreeWidget->topLevelItemCount(), MagicData(rule, it.key()));
    }
}

void MimeTypeSettingsPrivate::putMagicRuleRow(int row, const MagicData &data)
{
    auto item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(data.rule.value()));
    item->setText(1, QString::fromLatin1(MimeMagicRule::typeName(data.rule.type())));
    item->setText(2, QString::fromLatin1("%1:%2").arg(data.rule.startPos()).arg(data.rule.endPos()));
    item->setText(3, QString::number(data.priority));
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
    if (row < magicHeadersTreeWidget->topLevelItemCount())
        delete magicHeadersTreeWidget->takeTopLevelItem(row);
    magicHeadersTreeWidget->insertTopLevelItem(row, item);
    magicHeadersTreeWidget->setCurrentItem(item);
}

void MimeTypeSettingsPrivate::patternsEdited()
{
    const QModelIndex modelIndex = mimeTypesTreeView->currentIndex();
    ORB_ASSERT(modelIndex.isValid(), return);
    const MimeType mimeType = mimeTypeOf(modelIndex);
    ensurePendingEntry(mimeType).patterns =
        patternsLineEdit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void MimeTypeSettingsPrivate::addMagicRule()
{
    const QModelIndex mimeTypeIndex = mimeTypesTreeView->currentIndex();
    ORB_ASSERT(mimeTypeIndex.isValid(), return);
    const MimeType mimeType = mimeTypeOf(mimeTypeIndex);
    MimeTypeMagicDialog dialog;
    // The settings dialog may have finished the page meanwhile.
    if (dialog.exec() != QDialog::Accepted || !widget)
        return;
    const MagicData data = dialog.resultMagicData();
    ensurePendingEntry(mimeType).rules[data.priority].append(data.rule);
    putMagicRuleRow(magicHeadersTreeWidget->topLevelItemCount(), data);
}

QTreeWidgetItem *MimeTypeSettingsPrivate::currentRuleItem() const
{
    const QModelIndex mimeTypeIndex = mimeTypesTreeView->currentIndex();
    ORB_ASSERT(mimeTypeIndex.isValid(), return nullptr);
    const QModelIndex magicIndex = magicHeadersTreeWidget->currentIndex();
    ORB_ASSERT(magicIndex.isValid(), return nullptr);
    QTreeWidgetItem *item = magicHeadersTreeWidget->topLevelItem(magicIndex.row());
    ORB_ASSERT(item, return nullptr);
    return item;
}

MimeType MimeTypeSettingsPrivate::mimeTypeOf(const QModelIndex &viewIndex) const
{
    return model->mimeTypeAt(filterModel->mapToSource(viewIndex).row());
}

void MimeTypeSettingsPrivate::editMagicRule()
{
    QTreeWidgetItem *item = currentRuleItem();
    if (!item)
        return;
    const int row = magicHeadersTreeWidget->indexOfTopLevelItem(item);

    const MagicData oldData = item->data(0, Qt::UserRole).value<MagicData>();
    MimeTypeMagicDialog dialog;
    dialog.fillFromMagicData(oldData);
    if (dialog.exec() != QDialog::Accepted || !widget)
        return;
    const MagicData newData = dialog.resultMagicData();
    if (newData == oldData)
        return;

    const MimeType mimeType = mimeTypeOf(mimeTypesTreeView->currentIndex());
    MagicRuleMap &rules = ensurePendingEntry(mimeType).rules;
    QList<MimeMagicRule> &oldList = rules[oldData.priority];
    const int position = oldList.indexOf(oldData.rule);
    if (newData.priority == oldData.priority) {
        if (position >= 0)
            oldList[position] = newData.rule;
    } else {
        if (position >= 0)
            oldList.removeAt(position);
        rules[newData.priority].append(newData.rule);
    }
    putMagicRuleRow(row, newData);
}

void MimeTypeSettingsPrivate::removeMagicRule()
{
    QTreeWidgetItem *item = currentRuleItem();
    if (!item)
        return;

    const MagicData data = item->data(0, Qt::UserRole).value<MagicData>();
    const MimeType mimeType = mimeTypeOf(mimeTypesTreeView->currentIndex());
    QList<MimeMagicRule> &list = ensurePendingEntry(mimeType).rules[data.priority];
    const int position = list.indexOf(data.rule);
    if (position >= 0)
        list.removeAt(position);
    showDetailsFor(mimeTypesTreeView->currentIndex());
}

void MimeTypeSettingsPrivate::resetAll()
{
    pendingModifiedMimeTypes.clear();
    userModifiedMimeTypes.clear();
    QMessageBox::information(ICore::dialogParent(), tr("Reset MIME Types"),
                             tr("Changes will take effect after Vortane restart."));
}

QString MimeTypeSettingsPrivate::modificationsFilePath()
{
    static const QString path = ICore::userResourcePath()
                                + QLatin1String("/mimetypes/modifiedmimetypes.xml");
    return path;
}

// match: value, type, offset ("start[:end]"), priority and mask attributes;
// a number that does not read counts as 0.
static void readMatch(const QXmlStreamAttributes &attributes, UserMimeType *entry)
{
    const QByteArray value = attributes.value(QLatin1String(matchValueAttributeC)).toUtf8();
    const QByteArray typeName = attributes.value(QLatin1String(matchTypeAttributeC)).toUtf8();
    const QByteArray mask = attributes.value(QLatin1String(matchMaskAttributeC)).toLatin1();
    const int priority = attributes.value(QLatin1String(priorityAttributeC)).toInt();
    const QVector<QStringRef> range
        = attributes.value(QLatin1String(matchOffsetAttributeC)).split(QLatin1Char(':'));
    const int start = range.first().toInt();
    const int end = range.size() > 1 ? range.at(1).toInt() : start;

    QString errorMessage;
    const MimeMagicRule rule(MimeMagicRule::type(typeName), value, start, end, mask,
                             &errorMessage);
    if (!rule.isValid()) {
        qWarning("Error reading magic rule in custom mime type %s: %s",
                 qPrintable(entry->name), qPrintable(errorMessage));
        return;
    }
    entry->rules[priority].append(rule);
}

UserMimeTypeHash MimeTypeSettingsPrivate::readUserModifiedMimeTypes(bool *readWhole)
{
    UserMimeTypeHash result;
    if (readWhole)
        *readWhole = true;
    const QString path = modificationsFilePath();
    Utils::FileReader file;
    QString errorString;
    const bool fetched = file.fetch(path, QIODevice::NotOpen, maxModificationsFileSize,
                                    &errorString);
    if (!fetched || !Utils::XmlEntityReferences::check(file.data(), path, &errorString)) {
        if (fetched || QFileInfo::exists(path)) {
            qWarning("%s", qPrintable(errorString));
            if (readWhole)
                *readWhole = false;
        }
        return result;
    }

    QXmlStreamReader reader(file.data());
    UserMimeType entry;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == QLatin1String(mimeTypeTagC)) {
                entry.name = attributes.value(QLatin1String(mimeTypeAttributeC)).toString();
                entry.patterns = attributes.value(QLatin1String(patternAttributeC))
                                     .toString()
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            } else if (reader.name() == QLatin1String(matchTagC)) {
                readMatch(attributes, &entry);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String(mimeTypeTagC)) {
                result.insert(entry.name, entry);
                entry = UserMimeType();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        qWarning("Error reading %s: %s at line %lld, column %lld",
                 qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(reader.errorString()), reader.lineNumber(), reader.columnNumber());
        // A blank file holds nothing that a save could lose.
        if (readWhole && !file.data().trimmed().isEmpty())
            *readWhole = false;
    }
    return result;
}

static void writeMatch(QXmlStreamWriter &writer, const MimeMagicRule &rule, int priority)
{
    writer.writeStartElement(QLatin1String(matchTagC));
    Utils::XmlTextWriter::writeAttribute(writer, QLatin1String(matchValueAttributeC),
                                         QString::fromUtf8(rule.value()));
    writer.writeAttribute(QLatin1String(matchTypeAttributeC),
                          QString::fromLatin1(MimeMagicRule::typeName(rule.type())));
    writer.writeAttribute(QLatin1String(matchOffsetAttributeC),
                          QString::fromLatin1("%1:%2").arg(rule.startPos()).arg(rule.endPos()));
    writer.writeAttribute(QLatin1String(priorityAttributeC), QString::number(priority));
    writer.writeAttribute(QLatin1String(matchMaskAttributeC),
                          QString::fromLatin1(MagicData::maskForDisplay(rule)));
    writer.writeEndElement();
}

void MimeTypeSettingsPrivate::writeUserModifiedMimeTypes()
{
    const QString path = modificationsFilePath();
    // What the restore could not read would be gone with the file.
    const QFileInfo info(path);
    if (modificationsFileUnread && (info.exists() || info.isSymLink())) {
        qWarning("MIME type changes are not saved: %s",
                 qPrintable(tr("Cannot save over %1: the file could not be read completely, "
                               "and saving would lose the changes it holds. Repair or move "
                               "the file and try again.")
                                .arg(QDir::toNativeSeparators(path))));
        return;
    }
    const Utils::FileName fileName = Utils::FileName::fromString(path);
    if (!fileName.exists()) {
        const QString folder = fileName.parentDir().toString();
        if (!QDir().mkpath(folder)) {
            qWarning("MIME type changes are not saved: Cannot create folder %s.",
                     qPrintable(QDir::toNativeSeparators(folder)));
            return;
        }
    }

    QByteArray document;
    {
        QXmlStreamWriter writer(&document);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeStartDocument();
        writer.writeStartElement(QLatin1String(mimeInfoTagC));
        for (const UserMimeType &mimeType : qAsConst(userModifiedMimeTypes)) {
            writer.writeStartElement(QLatin1String(mimeTypeTagC));
            Utils::XmlTextWriter::writeAttribute(writer, QLatin1String(mimeTypeAttributeC),
                                                 mimeType.name);
            Utils::XmlTextWriter::writeAttribute(writer, QLatin1String(patternAttributeC),
                                                 mimeType.patterns.join(QLatin1Char(';')));
            for (auto it = mimeType.rules.cbegin(), end = mimeType.rules.cend(); it != end; ++it) {
                for (const MimeMagicRule &rule : it.value())
                    writeMatch(writer, rule, it.key());
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    // Every save of the settings comes here, quitting too: a write that would
    // change nothing is not worth waiting for the disk.
    Utils::FileReader current;
    if (current.fetch(path, QIODevice::NotOpen, maxModificationsFileSize, nullptr)
            && current.data() == document)
        return;

    // Written beside the old file and renamed over it, so a failed write keeps the old changes.
    Utils::FileSaver saver(path);
    if (!saver.hasError())
        saver.write(document);
    QString errorMessage;
    if (!saver.finalize(&errorMessage))
        qWarning("MIME type changes are not saved: %s", qPrintable(errorMessage));
}

void MimeTypeSettingsPrivate::applyUserModifiedMimeTypes(const UserMimeTypeHash &mimeTypes)
{
    const MimeDatabase mdb;
    for (auto it = mimeTypes.cbegin(), end = mimeTypes.cend(); it != end; ++it) {
        const MimeType mimeType = mdb.mimeTypeForName(it.key());
        if (!mimeType.isValid())
            continue;
        userModifiedMimeTypes.insert(it.key(), it.value());
        MimeDatabase::setGlobPatternsForMimeType(mimeType, it.value().patterns);
        MimeDatabase::setMagicRulesForMimeType(mimeType, it.value().rules);
    }
}

// MimeTypeSettings

MimeTypeSettings::MimeTypeSettings(QObject *parent)
    : IOptionsPage(parent)
    , d(new MimeTypeSettingsPrivate)
{
    setId("E.MimeTypes");
    setDisplayName(tr("MIME Types"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

MimeTypeSettings::~MimeTypeSettings()
{
    delete d;
}

QWidget *MimeTypeSettings::widget()
{
    if (!d->widget) {
        d->widget = new QWidget;
        d->buildPage(d->widget);
    }
    return d->widget;
}

void MimeTypeSettings::apply()
{
    MimeTypeSettingsPrivate::applyUserModifiedMimeTypes(d->pendingModifiedMimeTypes);
    d->pendingModifiedMimeTypes.clear();
    d->model->reload();
    // A reset of the model does not report the lost current index.
    if (d->widget) {
        d->showDetailsFor(QModelIndex());
        d->updateDetailControls();
    }
}

void MimeTypeSettings::finish()
{
    d->pendingModifiedMimeTypes.clear();
    delete d->widget;
}

void MimeTypeSettings::restoreUserModifications()
{
    bool readWhole = true;
    MimeTypeSettingsPrivate::applyUserModifiedMimeTypes(
        MimeTypeSettingsPrivate::readUserModifiedMimeTypes(&readWhole));
    MimeTypeSettingsPrivate::modificationsFileUnread = !readWhole;
}

} // namespace Core::Internal
