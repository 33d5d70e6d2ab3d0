/*
 * Runs the page on which a theme is chosen from a combo box, loaded into an editor and installed
 * in the running application. Picking a row goes through themeSelected, which settles unsaved
 * edits of the old theme, makes the new row current and loads its file. Copy, rename and delete
 * change files on disk and then bring the list back in step, by rebuilding it or by taking out one
 * row. The current theme is the state they share: refreshThemeList looks for its id and apply
 * installs it. A flag marks selection changes made by the code itself, for which no save question
 * may appear.
 */
#include "themesettingswidget.h"

#include "icore.h"
#include "roridareredada.h"
#include "themeeditor/themeeditorwidget.h"
#include "themeeditor/themesettingstablemodel.h"

#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/theme.h>

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <memory>

using Core::Internal::ThemeEditor::ThemeEditorWidget;
using Core::Internal::ThemeEditor::ThemeSettingsTableModel;

namespace Core::Internal {

// The settings key under which apply stores the id of the chosen theme; a different key would lose
// the choice already stored.
static const char themeSettingsKey[] = "Core/OrbelinTheme";

ThemeListModel::ThemeListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ThemeListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist only below the invalid root index, as Qt expects of list models.
    return parent.isValid() ? 0 : m_themes.size();
}

QVariant ThemeListModel::data(const QModelIndex &index, int role) const
{
    // Roles other than the display role get an invalid value, so the combo box shows plain names
    // without icons or tool tips.
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_themes.size())
        return QVariant();
    return m_themes.at(index.row()).displayName();
}

void ThemeListModel::setThemes(const QList<ThemeEntry> &themes)
{
    // The whole list is swapped within one reset, which drops a view's current row.
    // refreshThemeList therefore selects a row again afterwards.
    beginResetModel();
    m_themes = themes;
    endResetModel();
}

ThemeEntry ThemeListModel::themeAt(int row) const
{
    // Out of range, -1 included, this gives a default entry: no file path and read-only, so that
    // callers treat it as a theme that may not be changed.
    return m_themes.value(row);
}

// The row must exist, as neither the begin call nor removeAt checks it here; deleteTheme passes an
// index it has tested.
void ThemeListModel::removeTheme(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_themes.removeAt(row);
    endRemoveRows();
}

// The widgets of the page. The pointers are null until setupUi has run; afterwards the widget
// passed to it owns them as their Qt parent, so nothing here deletes them.
class ThemeSettingsForm
{
public:
    void setupUi(QWidget *widget);

    QComboBox *themeComboBox = nullptr;
    QPushButton *renameButton = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *deleteButton = nullptr;
    ThemeEditorWidget *editor = nullptr;
};

// Translates texts of the form, which has no tr() of its own. The context string is part of the
// lookup key, so changing it loses the existing translations.
static QString trForm(const char *text)
{
    return QCoreApplication::translate("Core::Internal::ThemeSettings", text);
}

static QPushButton *newButton(const char *objectName, const char *text, QWidget *parent)
{
    auto button = new QPushButton(trForm(text), parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

void ThemeSettingsForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("Core__Internal__ThemeSettings"));
    widget->resize(338, 40);
    auto verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    themeComboBox = new QComboBox(widget);
    themeComboBox->setObjectName(QLatin1String("themeComboBox"));
    horizontalLayout->addWidget(themeComboBox);
    renameButton = newButton("renameButton", "Rename...", widget);
    horizontalLayout->addWidget(renameButton);
    copyButton = newButton("copyButton", "Copy...", widget);
    horizontalLayout->addWidget(copyButton);
    deleteButton = newButton("deleteButton", "Delete", widget);
    horizontalLayout->addWidget(deleteButton);
    // The expanding spacer takes the spare width, which keeps the combo box and the buttons
    // together at the left.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    editor = new ThemeEditorWidget(widget);
    editor->setObjectName(QLatin1String("editor"));
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout->addWidget(editor);
}

// State behind the page. It is no QObject, so the page deletes it itself, while the list model and
// the form's widgets belong to the page through their Qt parent.
class ThemeSettingsWidgetPrivate
{
public:
    explicit ThemeSettingsWidgetPrivate(QWidget *widget);

    // Owned by the page widget and shown by the combo box.
    ThemeListModel *m_themeListModel;
    // True while the code itself changes the list or the row. themeSelected then skips the
    // question about unsaved changes.
    bool m_refreshingThemeList = false;
    ThemeSettingsForm m_ui;
    // The theme that apply installs and maybeSaveTheme writes to. It can differ from the combo
    // box, which shows no row when this theme is not in the list.
    ThemeEntry m_currentTheme;
};

ThemeSettingsWidgetPrivate::ThemeSettingsWidgetPrivate(QWidget *widget)
    : m_themeListModel(new ThemeListModel(widget))
{
    m_ui.setupUi(widget);
    // These widgets stay hidden, but they are live: themeSelected still fills the editor and
    // switches the buttons on and off.
    m_ui.editor->hide();
    m_ui.copyButton->hide();
    m_ui.deleteButton->hide();
    m_ui.renameButton->hide();
    m_ui.themeComboBox->setModel(m_themeListModel);
    // Starting from the installed theme lets the first refreshThemeList select it by id. The entry
    // counts as read-only until the list supplies the real one.
    if (const Utils::Theme *theme = Utils::globalTheme())
        m_currentTheme = ThemeEntry(Id::fromString(theme->id()), theme->filePath(), true);
}

ThemeSettingsWidget::ThemeSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , d(new ThemeSettingsWidgetPrivate(this))
{
    connect(d->m_ui.themeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ThemeSettingsWidget::themeSelected);
    connect(d->m_ui.copyButton, &QAbstractButton::clicked, this, &ThemeSettingsWidget::copyTheme);
    connect(d->m_ui.renameButton, &QAbstractButton::clicked,
            this, &ThemeSettingsWidget::renameTheme);
    connect(d->m_ui.deleteButton, &QAbstractButton::clicked,
            this, &ThemeSettingsWidget::confirmDeleteTheme);
    // Comes after the connections, because selecting the first row has to reach themeSelected to
    // load the editor.
    refreshThemeList();
}

ThemeSettingsWidget::~ThemeSettingsWidget()
{
    delete d;
}

// The editor model holds no gradients: a theme written from it starts as a
// copy of its file, so that the file's gradients survive. Null, with a
// warning, for a file that cannot be read (Utils::Theme::canReadFile).
static Utils::Theme *readTheme(const QString &id, const QString &filePath)
{
    QString errorString;
    // Checked up front, as QSettings would not refuse an unreadable file but simply come up
    // without values.
    if (!Utils::Theme::canReadFile(filePath, &errorString)) {
        qWarning("%s", qPrintable(errorString));
        return nullptr;
    }
    // The caller takes over the new theme: writeTheme and themeSelected hold it in a unique_ptr,
    // apply passes it on to setGlobalTheme.
    auto theme = new Utils::Theme(id);
    QSettings settings(filePath, QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

// False when nothing was written.
static bool writeTheme(const ThemeSettingsTableModel *model, const ThemeEntry &source,
                       const QString &targetFile, const QString *displayName = nullptr)
{
    ORB_ASSERT(model, return false);
    const std::unique_ptr<Utils::Theme> theme(readTheme(source.id().toString(),
                                                        source.filePath()));
    if (!theme)
        return false;
    // The order matters: the model is laid over the file's values first, and a given display name
    // is set last so that it wins over both. A null displayName leaves the name as it is by then.
    model->toTheme(theme.get());
    if (displayName)
        theme->setDisplayName(*displayName);
    return theme->writeSettings(targetFile);
}

// Rebuilds the list and selects the current theme again by id, not by row, since rows shift when
// themes come or go. If the current theme is at row 3 and a new one is listed before it, row 4
// gets selected.
void ThemeSettingsWidget::refreshThemeList()
{
    const QList<ThemeEntry> themes = ThemeSettings::availableThemes();
    int selected = -1;
    for (int i = 0; i < themes.size(); ++i) {
        if (themes.at(i).id() == d->m_currentTheme.id()) {
            selected = i;
            break;
        }
    }

    // The reset may select a row of its own; that choice is not the user's.
    const ThemeEntry previous = d->m_currentTheme;
    d->m_refreshingThemeList = true;
    d->m_themeListModel->setThemes(themes);
    QComboBox *comboBox = d->m_ui.themeComboBox;
    if (selected != -1) {
        d->m_currentTheme = themes.at(selected);
        // A fresh editor model, even when the box stays on the same row.
        if (comboBox->currentIndex() == selected)
            themeSelected(selected);
        else
            comboBox->setCurrentIndex(selected);
    } else {
        // The current theme is not in the list: the box shows nothing and the buttons go off
        // through themeSelected(-1), yet the theme stays current, so that apply does not switch to
        // some other one.
        comboBox->setCurrentIndex(-1);
        d->m_currentTheme = previous;
    }
    d->m_refreshingThemeList = false;
}

// Makes the row current and loads its theme into the editor. With -1 only the buttons and the
// editor's read-only state change; the current theme and the editor's contents stay.
void ThemeSettingsWidget::themeSelected(int index)
{
    // No row counts as read-only, which disables deleting and renaming.
    bool readOnly = true;
    if (index != -1) {
        // Must run before the current theme is replaced: the question names that theme and saves
        // into its file, and the editor still holds its values.
        if (!d->m_refreshingThemeList)
            maybeSaveTheme();
        const ThemeEntry entry = d->m_themeListModel->themeAt(index);
        readOnly = entry.readOnly();
        d->m_currentTheme = entry;
        std::unique_ptr<Utils::Theme> theme(readTheme(entry.id().toString(),
                                                      entry.filePath()));
        // An unreadable file gives an empty theme with the right id, so that the editor does not
        // go on showing the values of the theme selected before.
        if (!theme)
            theme = std::make_unique<Utils::Theme>(entry.id().toString());
        d->m_ui.editor->initFrom(theme.get());
    }
    d->m_ui.copyButton->setEnabled(index != -1);
    d->m_ui.deleteButton->setEnabled(!readOnly);
    d->m_ui.renameButton->setEnabled(!readOnly);
    d->m_ui.editor->setReadOnly(readOnly);
}

// Asks whether to keep the editor's changes and writes them into the current theme's file on Save.
// Without a model or without changes it returns silently.
void ThemeSettingsWidget::maybeSaveTheme()
{
    const ThemeSettingsTableModel *model = d->m_ui.editor->model();
    if (!model || !model->hasChanges())
        return;
    QMessageBox messageBox(QMessageBox::Warning, tr("Theme Changed"),
                           tr("The theme \"%1\" was modified, do you want to save the changes?")
                               .arg(d->m_currentTheme.displayName()),
                           QMessageBox::Discard | QMessageBox::Save,
                           d->m_ui.themeComboBox->window());
    // The display name comes from a theme file; as plain text, any markup in it is shown
    // literally.
    messageBox.setTextFormat(Qt::PlainText);
    QAbstractButton *discardButton = messageBox.button(QMessageBox::Discard);
    QAbstractButton *saveButton = messageBox.button(QMessageBox::Save);
    discardButton->setText(tr("Discard"));
    messageBox.addButton(discardButton, QMessageBox::DestructiveRole);
    messageBox.setDefaultButton(QMessageBox::Save);
    messageBox.exec();
    // Any other answer leaves the file alone. The edits stay in the editor model until the caller
    // loads something else.
    if (messageBox.clickedButton() != saveButton)
        return;
    writeTheme(model, d->m_currentTheme, d->m_currentTheme.filePath());
}

static void setUpNameDialog(QInputDialog *dialog, const QString &title, const QString &name)
{
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(title);
    dialog->setLabelText(ThemeSettingsWidget::tr("Theme name:"));
    dialog->setTextValue(name);
}

// Only asks for the name. The dialog does not block, deletes itself when closed and hands an
// accepted name to copyThemeByName.
void ThemeSettingsWidget::copyTheme()
{
    auto dialog = new QInputDialog(d->m_ui.copyButton->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setUpNameDialog(dialog, tr("Copy Theme"), QString());
    connect(dialog, &QInputDialog::textValueSelected, this, &ThemeSettingsWidget::copyThemeByName);
    dialog->open();
}

// Writes a copy of the selected theme under a new file name and makes it current. A theme in
// "dark.orbelintheme" is copied to "dark_copy.orbelintheme" with the id "dark_copy"; if that file
// exists, "dark_copy2.orbelintheme" is tried next.
void ThemeSettingsWidget::copyThemeByName(const QString &name)
{
    const int index = d->m_ui.themeComboBox->currentIndex();
    if (index == -1)
        return;
    const ThemeEntry entry = d->m_themeListModel->themeAt(index);

    const QString baseName = QFileInfo(entry.filePath()).completeBaseName();
    const QString fileName = createThemeFileName(baseName + QLatin1String("_copy%1.orbelintheme"));
    const QString id = QFileInfo(fileName).completeBaseName();
    if (fileName.isEmpty() || id.isEmpty())
        return;

    maybeSaveTheme();
    // Without the copy's file the page would go on to apply an empty theme.
    if (!writeTheme(d->m_ui.editor->model(), entry, fileName, &name))
        return;

    // Made current first, because refreshThemeList looks for this id. Once found, the entry is
    // replaced by the listed one, so the read-only flag given here is only temporary.
    d->m_currentTheme = ThemeEntry(Id::fromString(id), fileName, true);
    refreshThemeList();
}

void ThemeSettingsWidget::renameTheme()
{
    const int index = d->m_ui.themeComboBox->currentIndex();
    if (index == -1)
        return;
    const ThemeEntry entry = d->m_themeListModel->themeAt(index);

    maybeSaveTheme();

    const ThemeSettingsTableModel *model = d->m_ui.editor->model();
    QInputDialog dialog(d->m_ui.renameButton->window());
    setUpNameDialog(&dialog, tr("Rename Theme"), model ? model->displayName() : QString());
    const int result = dialog.exec();
    // The text is read whatever the result was; a cancelled dialog, an empty name or an editor
    // without a model ends the rename here.
    const QString newName = dialog.textValue();
    if (result != QDialog::Accepted || newName.isEmpty() || !model)
        return;

    writeTheme(model, entry, entry.filePath(), &newName);
    // The id stays the same, so the same theme is selected again. New entries are needed because
    // an entry keeps the display name it has once read.
    refreshThemeList();
}

void ThemeSettingsWidget::confirmDeleteTheme()
{
    const int index = d->m_ui.themeComboBox->currentIndex();
    if (index == -1)
        return;
    const ThemeEntry entry = d->m_themeListModel->themeAt(index);
    if (entry.readOnly())
        return;

    // Opened without blocking; deleteTheme runs only through the accepted signal.
    auto messageBox = new QMessageBox(
        QMessageBox::Warning, tr("Delete Theme"),
        tr("Are you sure you want to delete the theme \"%1\" permanently?")
            .arg(entry.displayName()),
        QMessageBox::Discard | QMessageBox::Cancel, d->m_ui.deleteButton->window());
    messageBox->setTextFormat(Qt::PlainText);
    QAbstractButton *deleteButton = messageBox->button(QMessageBox::Discard);
    deleteButton->setText(tr("Delete"));
    // Added again under the accept role, since a Discard button has the destructive role and would
    // not make the box emit accepted.
    messageBox->addButton(deleteButton, QMessageBox::AcceptRole);
    messageBox->setDefaultButton(qobject_cast<QPushButton *>(deleteButton));
    connect(messageBox, &QDialog::accepted, this, &ThemeSettingsWidget::deleteTheme);
    messageBox->setAttribute(Qt::WA_DeleteOnClose);
    messageBox->open();
}

void ThemeSettingsWidget::deleteTheme()
{
    // Row and entry are looked up afresh, as the box that led here did not hold up the event loop.
    const int index = d->m_ui.themeComboBox->currentIndex();
    ORB_ASSERT(index != -1, return);
    const ThemeEntry entry = d->m_themeListModel->themeAt(index);
    ORB_ASSERT(!entry.readOnly(), return);

    QFile file(entry.filePath());
    if (!file.remove()) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   d->m_ui.deleteButton->window(), tr("Delete Theme"),
                                   tr("The theme file \"%1\" could not be deleted: %2")
                                 .arg(QDir::toNativeSeparators(entry.filePath()),
                                      file.errorString()));
        // The row stays in the list as long as its file exists.
        return;
    }
    // The deleted theme's edits must not be offered for saving, that would
    // bring its file back.
    d->m_refreshingThemeList = true;
    // Removing the selected row makes the combo box move to another one, and themeSelected then
    // loads that theme.
    d->m_themeListModel->removeTheme(index);
    d->m_refreshingThemeList = false;
}

// Installs the current theme in the running application and stores its id. An unreadable file ends
// it early, so the old theme stays in place and the stored id is not touched.
void ThemeSettingsWidget::apply()
{
    // Without a chosen theme file there is nothing to install.
    if (d->m_currentTheme.filePath().isEmpty())
        return;
    const QString themeId = d->m_currentTheme.id().toString();
    Utils::Theme *theme = readTheme(themeId, d->m_currentTheme.filePath());
    if (!theme)
        return;
    if (const ThemeSettingsTableModel *model = d->m_ui.editor->model();
            model && !d->m_currentTheme.readOnly()) {
        // Edits of a user theme are laid over the file's values and written without a question.
        // For a read-only theme the file is installed as it is.
        model->toTheme(theme);
        theme->writeSettings(d->m_currentTheme.filePath());
    }
    // Comes before the signal, so that receivers asking for the global theme get the new one.
    Utils::setGlobalTheme(theme);
    if (ICore *core = ICore::instance())
        emit core->themeChanged();

    // A theme without the flag gets the initial palette back, which undoes the palette of a theme
    // applied before it.
    QApplication::setPalette(theme->flag(Utils::Theme::ApplyThemePaletteGlobally)
                                 ? theme->palette()
                                 : Utils::Theme::initialPalette());

    if (auto style = qobject_cast<RoridarerEdada *>(QApplication::style())) {
        // The first name the factory can create wins; create returns null for a name it does not
        // know. With no usable name the base style is set to null.
        QStyle *baseStyle = nullptr;
        const QStringList styles = theme->preferredStyles();
        for (const QString &name : styles) {
            baseStyle = QStyleFactory::create(name);
            if (baseStyle)
                break;
        }
        style->setBaseStyle(baseStyle);
    }

    // Schedules a repaint of the existing widgets, including those that do not listen to the
    // signal.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        widget->update();

    if (QSettings *settings = ICore::settings())
        settings->setValue(QLatin1String(themeSettingsKey), themeId);
}

QString createThemeFileName(const QString &pattern)
{
    const QString themesPath = ICore::userResourcePath() + QLatin1String("/themes/");
    // Only the pattern's own last "%1" is the number: the folder and the file
    // name it was built from may hold percent signs of their own.
    const int at = pattern.lastIndexOf(QLatin1String("%1"));
    ORB_ASSERT(at >= 0, return QString());
    QString fileName;
    for (int i = 1;; ++i) {
        const QString number = i == 1 ? QString() : QString::number(i);
        // The number replaces the two characters "%1". The first try has none, so
        // "dark_copy%1.orbelintheme" gives "dark_copy.orbelintheme", then
        // "dark_copy2.orbelintheme".
        fileName = themesPath + pattern.left(at) + number + pattern.mid(at + 2);
        if (!QFileInfo::exists(fileName))
            break;
    }
    // In a folder that does not exist yet the first name is free, so the folder can be created
    // after the search.
    if (!QFileInfo::exists(themesPath) && !QDir().mkpath(themesPath)) {
        qWarning().noquote() << "Failed to create theme directory:" << themesPath;
        return QString();
    }
    return fileName;
}

} // namespace Core::Internal
