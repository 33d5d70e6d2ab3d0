/*
 * Runs the options page on which fonts and colour schemes are chosen, edited, copied and deleted.
 * The widgets' signals write into a working FontSettings value at once, while a second value holds
 * the state last applied. apply() saves edited scheme formats, stores the settings if the two
 * values differ and announces the change later from the event loop; finish() throws away the form
 * and returns to the applied state. The scheme list is rebuilt from the installed, embedded and
 * user scheme files, and selecting a row in it is what loads a scheme.
 */
#include "fontsettingspage.h"

#include "colorschemeedit.h"
#include "fontsettings.h"
#include "formutils.h"

#include <core/icore.h>
#include <utils/orbassert.h>
#include <utils/stringutils.h>

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace TextEditor {
namespace Internal {

// Translations are found by this context together with the source text, so changing either one
// loses the existing translation. The page's own tr() calls use a different context.
static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::FontSettingsPage", text);
}

// One selectable colour scheme.
struct SchemeListEntry
{
    QString fileName; // an absolute path or a resource path
    QString name;
    // True by default, so the empty entry that entryAt() returns for a row out of range can be
    // neither edited nor deleted.
    bool readOnly = true;
};

class SchemeListModel : public QAbstractListModel
{
public:
    ~SchemeListModel() override = default;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: items have no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : m_colorSchemes.size();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.row() >= 0 && index.row() < m_colorSchemes.size())
            return m_colorSchemes.at(index.row()).name;
        return QVariant();
    }

    void setEntries(const QList<SchemeListEntry> &entries)
    {
        // A full reset makes attached views drop their current index, which is why
        // refreshColorSchemeList() selects a row again afterwards.
        beginResetModel();
        m_colorSchemes = entries;
        endResetModel();
    }

    // QList::value() yields a default entry for a row out of range, -1 included, instead of
    // asserting.
    SchemeListEntry entryAt(int row) const { return m_colorSchemes.value(row); }

    void removeEntry(int row)
    {
        // The row must exist. The list is shortened before endRemoveRows(), because the combo box
        // reacts to that signal and colorSchemeSelected() then reads entries by their new rows.
        beginRemoveRows(QModelIndex(), row, row);
        m_colorSchemes.removeAt(row);
        endRemoveRows();
    }

private:
    QList<SchemeListEntry> m_colorSchemes;
};

// Plain pointers into the page's widget tree. The widgets belong to their Qt parents, so deleting
// this struct frees none of them, and the pointers dangle once the page widget is gone.
struct FontSettingsPageForm
{
    void setupUi(QWidget *widget);

    QFontComboBox *fontComboBox = nullptr;
    QComboBox *sizeComboBox = nullptr;
    QSpinBox *zoomSpinBox = nullptr;
    QCheckBox *antialias = nullptr;
    QComboBox *schemeComboBox = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *deleteButton = nullptr;
    ColorSchemeEdit *schemeEdit = nullptr;
};

void FontSettingsPageForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("TextEditor__Internal__FontSettingsPage"));
    widget->resize(547, 306);
    auto verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");

    auto fontGroupBox = named(new QGroupBox(formText("Font"), widget), "fontGroupBox");
    auto gridLayout = named(new QGridLayout(fontGroupBox), "gridLayout");
    gridLayout->addWidget(named(new QLabel(formText("Family:"), fontGroupBox), "familyLabel"),
                          0, 0);
    fontComboBox = named(new QFontComboBox(fontGroupBox), "fontComboBox");
    gridLayout->addWidget(fontComboBox, 0, 1);
    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 3);
    gridLayout->addWidget(named(new QLabel(formText("Size:"), fontGroupBox), "sizeLabel"), 0, 4);
    // Stays empty here; refreshSizeList() fills it to suit the chosen family.
    sizeComboBox = named(new QComboBox(fontGroupBox), "sizeComboBox");
    QSizePolicy sizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sizePolicy.setHorizontalStretch(1);
    sizeComboBox->setSizePolicy(sizePolicy);
    gridLayout->addWidget(sizeComboBox, 0, 5);
    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 6);
    gridLayout->addWidget(named(new QLabel(formText("Zoom:"), fontGroupBox), "zoomLabel"), 0, 7);
    zoomSpinBox = named(new QSpinBox(fontGroupBox), "zoomSpinBox");
    zoomSpinBox->setSuffix(QLatin1String("%"));
    // The spin box clamps what it is given to this range, so a stored zoom of 5 is shown as 10.
    zoomSpinBox->setMinimum(10);
    zoomSpinBox->setMaximum(3000);
    zoomSpinBox->setSingleStep(10);
    zoomSpinBox->setValue(100);
    gridLayout->addWidget(zoomSpinBox, 0, 8);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum),
                        0, 9);
    antialias = named(new QCheckBox(formText("Antialias"), fontGroupBox), "antialias");
    gridLayout->addWidget(antialias, 1, 0, 1, 3);
    verticalLayout->addWidget(fontGroupBox);

    auto colorSchemeGroupBox = named(new QGroupBox(formText("Color Scheme"), widget),
                                     "colorSchemeGroupBox");
    auto verticalLayout2 = named(new QVBoxLayout(colorSchemeGroupBox), "verticalLayout_2");
    auto horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    schemeComboBox = named(new QComboBox(colorSchemeGroupBox), "schemeComboBox");
    QSizePolicy schemePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    schemePolicy.setHorizontalStretch(1);
    schemeComboBox->setSizePolicy(schemePolicy);
    horizontalLayout->addWidget(schemeComboBox);
    copyButton = named(new QPushButton(formText("Copy..."), colorSchemeGroupBox), "copyButton");
    horizontalLayout->addWidget(copyButton);
    deleteButton = named(new QPushButton(formText("Delete"), colorSchemeGroupBox),
                         "deleteButton");
    // Disabled until colorSchemeSelected() finds that the selected scheme is a user's own.
    deleteButton->setEnabled(false);
    horizontalLayout->addWidget(deleteButton);
    verticalLayout2->addLayout(horizontalLayout);
    schemeEdit = named(new ColorSchemeEdit(colorSchemeGroupBox), "schemeEdit");
    QSizePolicy editPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    editPolicy.setVerticalStretch(1);
    schemeEdit->setSizePolicy(editPolicy);
    verticalLayout2->addWidget(schemeEdit);
    verticalLayout->addWidget(colorSchemeGroupBox);
}

class FontSettingsPagePrivate
{
public:
    FontSettingsPagePrivate(const FormatDescriptions &descriptions, Core::Id id,
                            Core::Id categoryId);
    ~FontSettingsPagePrivate();

    const Core::Id m_id;
    const QString m_displayName;
    const QString m_settingsGroup;
    const FormatDescriptions m_descriptions;
    // The working value, changed by the slots as soon as the user touches a control.
    FontSettings m_value;
    // The state last applied, against which storeIfChanged() compares and to which finish()
    // returns.
    FontSettings m_lastValue;
    // Becomes null by itself if the widget's owner destroys it, which is how apply() and widget()
    // notice.
    QPointer<QWidget> m_widget;
    FontSettingsPageForm *m_ui = nullptr;
    SchemeListModel *m_schemeListModel = nullptr;
    // Set while refreshColorSchemeList() rebuilds the list, to keep the selection changes this
    // causes from asking about unsaved edits.
    bool m_refreshingSchemeList = false;
};

// Ends in a slash, as createColorSchemeFileName() appends file names directly.
static QString userStylesPath()
{
    return Core::ICore::userResourcePath() + QLatin1String("/styles/");
}

// A file name for a new user scheme that no file has yet; the pattern's last
// "%1" becomes nothing first, then 2, 3, ... Percent signs of the scheme's
// own file name stay as they are.
static QString createColorSchemeFileName(const QString &pattern)
{
    const QString stylesPath = userStylesPath();
    // The last marker is the one the caller added. For a scheme file "my%1.xml" the copy pattern
    // is "my%1_copy%1.xml", and the first result is "my%1_copy.xml".
    const int at = pattern.lastIndexOf(QLatin1String("%1"));
    ORB_ASSERT(at >= 0, return QString());
    QString fileName;
    int n = 1;
    do {
        const QString number = n == 1 ? QString() : QString::number(n);
        // Skips the two characters of the marker. "dark_copy%1.xml" gives dark_copy.xml, then
        // dark_copy2.xml, then dark_copy3.xml, until a name is free.
        fileName = stylesPath + pattern.left(at) + number + pattern.mid(at + 2);
        ++n;
    } while (QFile::exists(fileName));

    // The user's style directory may not exist yet. In that case the loop ends on its first pass,
    // and the directory has to be made before anyone can save there. An empty result tells the
    // caller to give up.
    if (!QFile::exists(stylesPath) && !QDir().mkpath(stylesPath)) {
        qWarning() << "Failed to create color scheme directory:" << stylesPath;
        return QString();
    }
    return fileName;
}

// What a style looks like when no scheme file speaks for it.
static ColorScheme defaultScheme(const FormatDescriptions &descriptions)
{
    // Builds each format the same way as fontsettings.cpp does for a missing style. Keep the two
    // alike, as the constructor below compares a loaded scheme with this one.
    ColorScheme scheme;
    for (const FormatDescription &description : descriptions) {
        Format format(description.foreground(), description.background());
        format.setBold(description.format().bold());
        format.setItalic(description.format().italic());
        format.setUnderlineColor(description.format().underlineColor());
        format.setUnderlineStyle(description.format().underlineStyle());
        scheme.setFormatFor(description.id(), format);
    }
    return scheme;
}

FontSettingsPagePrivate::FontSettingsPagePrivate(const FormatDescriptions &descriptions,
                                                 Core::Id id, Core::Id categoryId)
    : m_id(id)
    , m_displayName(QCoreApplication::translate("TextEditor::FontSettingsPage",
                                                "Font && Colors"))
    , m_settingsGroup(Utils::settingsGroupKey(categoryId.toString()))
    , m_descriptions(descriptions)
    , m_schemeListModel(new SchemeListModel)
{
    QSettings *settings = Core::ICore::settings();
    const ColorScheme defaults = defaultScheme(m_descriptions);
    if (settings && m_value.fromSettings(m_settingsGroup, m_descriptions, settings)) {
        // Older settings kept the formats themselves: keep them as a scheme file.
        if (m_value.colorSchemeFileName().isEmpty() && m_value.colorScheme() != defaults) {
            // The first choice is customized.xml, then customized2.xml and so on, so an existing
            // user scheme is not overwritten.
            const QString fileName
                = createColorSchemeFileName(QLatin1String("customized%1.xml"));
            // The settings are rewritten only once the file has been saved, so that they never
            // point to a scheme that failed to be written.
            if (!fileName.isEmpty() && m_value.saveColorScheme(fileName))
                m_value.toSettings(m_settingsGroup, settings);
        }
    } else {
        // Without stored settings the formats come from the descriptions. The scheme file name
        // stays empty, so the list later falls back to its first row.
        for (const FormatDescription &description : m_descriptions)
            m_value.formatFor(description.id()) = defaults.formatFor(description.id());
    }
    m_lastValue = m_value;
}

FontSettingsPagePrivate::~FontSettingsPagePrivate()
{
    // Only the form struct and the list model are freed here; the page widget is left to finish()
    // or to its owner.
    delete m_ui;
    delete m_schemeListModel;
}

} // namespace Internal

using namespace Internal;

// The base class is constructed before d, so category() can already be called to derive the
// settings group.
FontSettingsPage::FontSettingsPage(const FormatDescriptions &descriptions, Core::Id id,
                                   QObject *parent)
    : TextEditorOptionsPage(parent)
    , d(new FontSettingsPagePrivate(descriptions, id, category()))
{
    setId(d->m_id);
    setDisplayName(d->m_displayName);
}

FontSettingsPage::~FontSettingsPage()
{
    delete d;
}

QWidget *FontSettingsPage::widget()
{
    if (d->m_widget)
        return d->m_widget;

    // Reached on first use, after finish(), or after the owner destroyed the previous widget. In
    // the last case the old form is still there with dangling pointers, hence the delete before a
    // new one is made.
    d->m_widget = new QWidget;
    delete d->m_ui;
    d->m_ui = new FontSettingsPageForm;
    FontSettingsPageForm *ui = d->m_ui;
    ui->setupUi(d->m_widget);
    ui->schemeComboBox->setModel(d->m_schemeListModel);

    // Done before any signal is connected, so that showing a value does not write it back. A
    // stored zoom of 5 appears as 10 in the spin box, yet the working value keeps 5.
    ui->fontComboBox->setCurrentFont(QFont(d->m_value.family()));
    ui->antialias->setChecked(d->m_value.antialias());
    ui->zoomSpinBox->setValue(d->m_value.fontZoom());

    ui->schemeEdit->setDescriptions(d->m_descriptions);
    ui->schemeEdit->setPreviewFont(d->m_value.font());
    ui->schemeEdit->setScheme(d->m_value.colorScheme());

    connect(ui->fontComboBox, &QFontComboBox::currentFontChanged,
            this, &FontSettingsPage::fontSelected);
    QComboBox *sizeComboBox = ui->sizeComboBox;
    // The slot wants the text and not the index. For index -1 the text is empty, and
    // fontSizeSelected() ignores it.
    connect(sizeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, [this, sizeComboBox](int index) {
                fontSizeSelected(sizeComboBox->itemText(index));
            });
    connect(ui->zoomSpinBox, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &FontSettingsPage::fontZoomChanged);
    connect(ui->antialias, &QAbstractButton::toggled, this, &FontSettingsPage::antialiasChanged);
    connect(ui->schemeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &FontSettingsPage::colorSchemeSelected);
    connect(ui->copyButton, &QAbstractButton::clicked,
            this, &FontSettingsPage::openCopyColorSchemeDialog);
    connect(ui->deleteButton, &QAbstractButton::clicked,
            this, &FontSettingsPage::confirmDeleteColorScheme);

    // Both lists are filled after the connections are made, because the selection signals do part
    // of the set-up: they set the size and preview font, load the scheme, and set the buttons and
    // the editor's read-only state.
    refreshSizeList();
    refreshColorSchemeList();
    // Filling the lists can itself alter the working value, for instance when the stored size is
    // not offered for the family. Taking the reference state only now keeps that from counting as
    // a user's change.
    d->m_lastValue = d->m_value;
    return d->m_widget;
}

void FontSettingsPage::apply()
{
    // The form's widgets die with a page widget that its owner destroyed.
    if (!d->m_ui || !d->m_widget)
        return;

    // Edits are saved first, while the working value still names the file they belong to. The
    // block below may load another scheme and replace both the formats and the name.
    const ColorScheme &edited = d->m_ui->schemeEdit->scheme();
    if (d->m_value.colorScheme() != edited) {
        d->m_value.setColorScheme(edited);
        d->m_value.colorScheme().save(d->m_value.colorSchemeFileName(),
                                      Core::ICore::mainWindow());
    }

    // Selecting a row normally has loaded its scheme already. The names differ, for example, after
    // a failed load, which leaves the working value without a file name; the load is then tried
    // again.
    const int index = d->m_ui->schemeComboBox->currentIndex();
    if (index != -1) {
        const SchemeListEntry entry = d->m_schemeListModel->entryAt(index);
        if (entry.fileName != d->m_value.colorSchemeFileName())
            d->m_value.loadColorScheme(entry.fileName, d->m_descriptions);
    }

    storeIfChanged();
}

void FontSettingsPage::finish()
{
    // Deleting through the guarded pointer also works if the widget is gone already. Without a
    // form there were no edits, so the working value needs no reset.
    delete d->m_widget;
    if (!d->m_ui)
        return;
    // Drops whatever was changed but not applied. After apply() both values are equal and this
    // changes nothing.
    d->m_value = d->m_lastValue;
    delete d->m_ui;
    d->m_ui = nullptr;
}

FontSettings &FontSettingsPage::currentFontSettings()
{
    return d->m_value;
}

void FontSettingsPage::storeIfChanged()
{
    if (d->m_value.equals(d->m_lastValue))
        return;
    d->m_lastValue = d->m_value;
    if (QSettings *settings = Core::ICore::settings())
        d->m_value.toSettings(d->m_settingsGroup, settings);
    // A zero timer lets apply() return before listeners run. With this object as the context, the
    // call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, &FontSettingsPage::delayedChange);
}

void FontSettingsPage::delayedChange()
{
    emit changed(d->m_value);
}

void FontSettingsPage::fontSelected(const QFont &font)
{
    // The family has to be set before the size list is rebuilt, because selecting a size there
    // refreshes the preview from the working value's family and size.
    d->m_value.setFamily(font.family());
    d->m_ui->schemeEdit->setPreviewFont(font);
    refreshSizeList();
}

static QList<int> availableSizesForFamily(const QString &family)
{
    // Tries the sizes of the family, then those of its first style, and finally Qt's standard
    // sizes, so that the size box still has something to offer for a font that reports none.
    QFontDatabase database;
    QList<int> sizes = database.pointSizes(family);
    if (sizes.isEmpty()) {
        const QStringList styles = database.styles(family);
        if (!styles.isEmpty())
            sizes = database.pointSizes(family, styles.first());
    }
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    return sizes;
}

void FontSettingsPage::refreshSizeList()
{
    // Read before the list is touched, since adding the first item overwrites the size in the
    // working value.
    const int oldSize = d->m_value.fontSize();
    QComboBox *sizeComboBox = d->m_ui->sizeComboBox;
    sizeComboBox->clear();
    const QList<int> sizes
        = availableSizesForFamily(d->m_ui->fontComboBox->currentFont().family());
    // Adding the first item already selects it and so sets the size.
    int selected = -1;
    // Picks the first size that is not smaller than the old one. With 8, 10 and 12 on offer, an
    // old size of 10 stays 10 and 11 becomes 12. If all are smaller, the first item remains
    // selected.
    for (int i = 0; i < sizes.size(); ++i) {
        if (selected == -1 && sizes.at(i) >= oldSize)
            selected = i;
        sizeComboBox->addItem(QString::number(sizes.at(i)));
    }
    if (selected != -1)
        sizeComboBox->setCurrentIndex(selected);
}

void FontSettingsPage::fontSizeSelected(const QString &sizeString)
{
    // Clearing the size box reports an empty text, which fails to convert and so leaves the size
    // as it was.
    bool ok = false;
    const int size = sizeString.toInt(&ok);
    if (!ok)
        return;
    d->m_value.setFontSize(size);
    d->m_ui->schemeEdit->setPreviewFont(d->m_value.font());
}

void FontSettingsPage::fontZoomChanged()
{
    // The preview font is left alone, because FontSettings::font() does not include the zoom.
    d->m_value.setFontZoom(d->m_ui->zoomSpinBox->value());
}

void FontSettingsPage::antialiasChanged()
{
    d->m_value.setAntialias(d->m_ui->antialias->isChecked());
    d->m_ui->schemeEdit->setPreviewFont(d->m_value.font());
}

void FontSettingsPage::colorSchemeSelected(int index)
{
    // With nothing selected the controls stay locked: no copy, no delete and a read-only editor.
    bool readOnly = true;
    if (index != -1) {
        // A rebuilt list only shows again what is loaded already.
        if (!d->m_refreshingSchemeList)
            askToSaveSchemeChanges();
        const SchemeListEntry entry = d->m_schemeListModel->entryAt(index);
        readOnly = entry.readOnly;
        // Has to come after the question about unsaved edits. Loading replaces the file name in
        // the working value, and the edits would then be saved over the newly selected scheme.
        d->m_value.loadColorScheme(entry.fileName, d->m_descriptions);
        d->m_ui->schemeEdit->setScheme(d->m_value.colorScheme());
    }
    d->m_ui->copyButton->setEnabled(index != -1);
    d->m_ui->deleteButton->setEnabled(!readOnly);
    d->m_ui->schemeEdit->setReadOnly(readOnly);
}

void FontSettingsPage::askToSaveSchemeChanges()
{
    // The editor works on its own scheme, so a difference from the working value means edits that
    // are not saved yet.
    const ColorScheme &edited = d->m_ui->schemeEdit->scheme();
    if (edited == d->m_value.colorScheme())
        return;

    QMessageBox box(QMessageBox::Warning, tr("Color Scheme Changed"),
                    tr("The color scheme \"%1\" was modified, do you want to save the changes?")
                        .arg(edited.displayName()),
                    QMessageBox::Discard | QMessageBox::Save,
                    d->m_ui->schemeComboBox->window());
    // The name comes from the scheme file.
    box.setTextFormat(Qt::PlainText);
    QAbstractButton *discardButton = box.button(QMessageBox::Discard);
    discardButton->setText(tr("Discard"));
    // Adding the button again under another role keeps its new label but changes how the box
    // treats and places it.
    box.addButton(discardButton, QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Save);
    // Blocks until the user has answered, so callers can replace the scheme directly afterwards.
    box.exec();
    // Only the file is written; neither the working value nor the editor changes. With any other
    // answer the file stays as it was.
    if (box.clickedButton() == box.button(QMessageBox::Save))
        edited.save(d->m_value.colorSchemeFileName(), Core::ICore::mainWindow());
}

// The installation's schemes with its default first, then the embedded ones
// that it has no copy of. A selected embedded scheme left out becomes its copy.
static QList<SchemeListEntry> readOnlySchemes(QString *selected)
{
    QList<SchemeListEntry> entries;
    const QDir styleDir(Core::ICore::resourcePath() + QLatin1String("/styles"));
    QStringList files = styleDir.entryList({QLatin1String("*.xml")}, QDir::Files,
                                           QDir::Name | QDir::IgnoreCase);
    const QString defaultScheme = QFileInfo(FontSettings::defaultSchemeFileName()).fileName();
    // The default goes first because refreshColorSchemeList() falls back to row 0 when the current
    // scheme is not in the list.
    if (files.removeOne(defaultScheme))
        files.prepend(defaultScheme);
    for (const QString &file : qAsConst(files)) {
        const QString fileName = styleDir.absoluteFilePath(file);
        entries.append({fileName, ColorScheme::readNameOfScheme(fileName), true});
    }

    for (const QString &fileName : ColorScheme::builtInSchemeFiles()) {
        // Compared by bare file name: an installed dark.xml hides an embedded dark.xml. Without
        // the redirect below, a selected embedded scheme would no longer match a row and the list
        // would jump to the first one.
        const QString file = QFileInfo(fileName).fileName();
        if (!files.contains(file))
            entries.append({fileName, ColorScheme::readNameOfScheme(fileName), true});
        else if (*selected == fileName)
            *selected = styleDir.absoluteFilePath(file);
    }

    if (entries.isEmpty())
        qWarning() << "Warning: no color schemes found in path:" << styleDir.path();
    return entries;
}

void FontSettingsPage::refreshColorSchemeList()
{
    // A copy, because readOnlySchemes() may redirect it to the installed file of the same name.
    QString current = d->m_value.colorSchemeFileName();
    QList<SchemeListEntry> entries = readOnlySchemes(&current);

    const QDir userDir(userStylesPath());
    // Files in the user's directory are the only entries that can be edited or deleted.
    const QStringList userFiles = userDir.entryList({QLatin1String("*.xml")}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QString &file : userFiles) {
        const QString fileName = userDir.absoluteFilePath(file);
        entries.append({fileName, ColorScheme::readNameOfScheme(fileName), false});
    }

    // Row 0 serves when no path matches, such as after a failed load or when the file has
    // disappeared.
    int selected = 0;
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row).fileName == current)
            selected = row;
    }

    // The combo box signals arrive while these two calls run, so the flag has to enclose both. The
    // scheme is still loaded into the working value and the editor, only without the question.
    d->m_refreshingSchemeList = true;
    d->m_schemeListModel->setEntries(entries);
    d->m_ui->schemeComboBox->setCurrentIndex(selected);
    d->m_refreshingSchemeList = false;
}

void FontSettingsPage::openCopyColorSchemeDialog()
{
    auto dialog = new QInputDialog(d->m_ui->copyButton->window());
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    // copyColorScheme() runs only if the user accepts a name.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(tr("Copy Color Scheme"));
    dialog->setLabelText(tr("Color scheme name:"));
    dialog->setTextValue(tr("%1 (copy)").arg(d->m_value.colorScheme().displayName()));
    connect(dialog, &QInputDialog::textValueSelected, this, &FontSettingsPage::copyColorScheme);
    dialog->open();
}

void FontSettingsPage::copyColorScheme(const QString &name)
{
    const int index = d->m_ui->schemeComboBox->currentIndex();
    if (index == -1)
        return;

    const SchemeListEntry entry = d->m_schemeListModel->entryAt(index);
    // Only the last suffix is cut off: "my.dark.xml" leads to "my.dark_copy.xml". The name typed
    // by the user becomes the display name and plays no part in the file name.
    const QString baseFileName = QFileInfo(entry.fileName).completeBaseName()
                                 + QLatin1String("_copy%1.xml");
    const QString fileName = createColorSchemeFileName(baseFileName);
    if (fileName.isEmpty())
        return;

    // The question is whether the original file gets the edits too. The copy takes the editor's
    // current scheme whatever the answer is, which is why it is read from the editor and not from
    // the file.
    askToSaveSchemeChanges();
    d->m_value.setColorScheme(d->m_ui->schemeEdit->scheme());
    // The new display name goes into a separate copy and reaches the working value when the
    // refresh below loads the saved file.
    ColorScheme scheme = d->m_value.colorScheme();
    scheme.setDisplayName(name);
    // If the save fails, the old file name stays and the refresh selects the original scheme
    // again.
    if (scheme.save(fileName, Core::ICore::mainWindow()))
        d->m_value.setColorSchemeFileName(fileName);
    refreshColorSchemeList();
}

void FontSettingsPage::confirmDeleteColorScheme()
{
    const int index = d->m_ui->schemeComboBox->currentIndex();
    // Only a user's own scheme can be deleted, even if this slot is reached by another way than
    // the button.
    if (index == -1 || d->m_schemeListModel->entryAt(index).readOnly)
        return;

    auto box = new QMessageBox(QMessageBox::Warning, tr("Delete Color Scheme"),
                               tr("Are you sure you want to delete this color scheme "
                                  "permanently?"),
                               QMessageBox::Discard | QMessageBox::Cancel,
                               d->m_ui->deleteButton->window());
    auto deleteButton = static_cast<QPushButton *>(box->button(QMessageBox::Discard));
    deleteButton->setText(tr("Delete"));
    // The accept role makes a click on the button accept the box, and that is what triggers the
    // deletion; Cancel does not.
    box->addButton(deleteButton, QMessageBox::AcceptRole);
    box->setDefaultButton(deleteButton);
    // The accept role accepts the box already; accepting it once more from
    // clicked() would delete the scheme that takes the removed one's row.
    connect(box, &QDialog::accepted, this, &FontSettingsPage::deleteColorScheme);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FontSettingsPage::deleteColorScheme()
{
    // The selection is read again, since the box was opened without blocking and no row was passed
    // along.
    const int index = d->m_ui->schemeComboBox->currentIndex();
    ORB_ASSERT(index != -1, return);
    const SchemeListEntry entry = d->m_schemeListModel->entryAt(index);
    ORB_ASSERT(!entry.readOnly, return);
    // The row goes only when the file is really gone; otherwise the scheme stays listed. Removing
    // the current row changes the selection, and colorSchemeSelected() then loads the scheme
    // selected next.
    if (QFile::remove(entry.fileName))
        d->m_schemeListModel->removeEntry(index);
}

} // namespace TextEditor
