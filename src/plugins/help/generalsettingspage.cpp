/*
 * Edits the general help settings: fallback font, home page, start and context help behaviour, and
 * the return to the editor. widget() builds the form, reads each setting from LocalHelpManager and
 * keeps a copy in an m_applied member. apply() reads the form back; a value that differs from its
 * copy is stored through LocalHelpManager and becomes the new copy. The home page buttons only
 * change the line edit, so they too take effect through apply(). finish() destroys the form, after
 * which apply() returns at once.
 */
#include "generalsettingspage.h"

#include "helpviewer.h"
#include "localhelpmanager.h"

#include <core/icore.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Help::Internal {

// Stored as the home page when the field is empty, and filled in by the blank page button.
static const char blankPage[] = "about:blank";

// The widgets setupUi() creates, owned by their Qt parents. The pointers are valid only as long as
// the page widget lives, so finish() drops the struct together with it.
struct GeneralSettingsPage::Form
{
    void setupUi(QWidget *widget);

    QFontComboBox *familyComboBox = nullptr;
    QComboBox *styleComboBox = nullptr;
    QComboBox *sizeComboBox = nullptr;
    QComboBox *contextHelpComboBox = nullptr;
    QComboBox *helpStartComboBox = nullptr;
    QLineEdit *homePageLineEdit = nullptr;
    QPushButton *currentPageButton = nullptr;
    QPushButton *blankPageButton = nullptr;
    QPushButton *defaultPageButton = nullptr;
    QCheckBox *returnOnClose = nullptr;
    QLabel *errorLabel = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *exportButton = nullptr;
};

// Hands back the same pointer with its own type, so that a widget or layout can be created, named
// and assigned in one expression.
template <typename T>
static T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

static QLabel *newLabel(const QString &text, const char *name, QWidget *parent)
{
    return named(new QLabel(text, parent), name);
}

static QPushButton *newButton(const QString &text, const char *name, QWidget *parent)
{
    return named(new QPushButton(text, parent), name);
}

// The caller must pass the item to a layout's addItem(), which takes ownership; a spacer has no
// parent to delete it.
static QSpacerItem *fixedSpacer()
{
    return new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

void GeneralSettingsPage::Form::setupUi(QWidget *widget)
{
    using Page = GeneralSettingsPage;
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String("Help__Internal__GeneralSettingsPage"));
    widget->resize(695, 472);
    widget->setWindowTitle(Page::tr("Form"));
    auto pageLayout = named(new QVBoxLayout(widget), "verticalLayout_3");

    auto fontGroupBox = named(new QGroupBox(Page::tr("Font"), widget), "fontGroupBox");
    auto fontLayout = named(new QVBoxLayout(fontGroupBox), "verticalLayout_5");
    auto fontRow = named(new QHBoxLayout, "horizontalLayout_2");
    familyComboBox = named(new QFontComboBox(fontGroupBox), "familyComboBox");
    styleComboBox = named(new QComboBox(fontGroupBox), "styleComboBox");
    sizeComboBox = named(new QComboBox(fontGroupBox), "sizeComboBox");
    fontRow->addWidget(newLabel(Page::tr("Family:"), "familyLabel", fontGroupBox));
    fontRow->addWidget(familyComboBox);
    fontRow->addItem(fixedSpacer());
    fontRow->addWidget(newLabel(Page::tr("Style:"), "styleLabel", fontGroupBox));
    fontRow->addWidget(styleComboBox);
    fontRow->addItem(fixedSpacer());
    fontRow->addWidget(newLabel(Page::tr("Size:"), "sizeLabel", fontGroupBox));
    fontRow->addWidget(sizeComboBox);
    fontRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    fontLayout->addLayout(fontRow);
    QLabel *note = newLabel(Page::tr("Note: This setting takes effect only if the HTML file does "
                                     "not use a style sheet."), "label", fontGroupBox);
    note->setWordWrap(true);
    fontLayout->addWidget(note);
    pageLayout->addWidget(fontGroupBox);

    auto startupGroupBox = named(new QGroupBox(Page::tr("Startup"), widget), "startupGroupBox");
    auto startupLayout = named(new QVBoxLayout(startupGroupBox), "verticalLayout");
    auto form = named(new QFormLayout, "startupFormLayout");
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    contextHelpComboBox = named(new QComboBox(startupGroupBox), "contextHelpComboBox");
    // The entry order is part of the stored setting: apply() casts the row to HelpViewerLocation,
    // and widget() uses the stored value as a row. Row 2, say, is saved as HelpViewerLocation(2),
    // so new or moved entries must keep in step with that enum.
    contextHelpComboBox->addItems({Page::tr("Show Side-by-Side if Possible"),
                                   Page::tr("Always Show Side-by-Side"),
                                   Page::tr("Always Show in Help Mode"),
                                   Page::tr("Always Show in External Window")});
    form->addRow(newLabel(Page::tr("On context help:"), "contextHelpLabel", startupGroupBox),
                 contextHelpComboBox);
    helpStartComboBox = named(new QComboBox(startupGroupBox), "helpStartComboBox");
    // Stored by row number as well: 0 is the home page, 1 the blank page, 2 the last session's
    // tabs. Reordering would change the meaning of saved settings.
    helpStartComboBox->addItems({Page::tr("Show My Home Page"), Page::tr("Show a Blank Page"),
                                 Page::tr("Show My Tabs from Last Session")});
    form->addRow(newLabel(Page::tr("On help start:"), "startPageLabel", startupGroupBox),
                 helpStartComboBox);
    auto homeRow = named(new QHBoxLayout, "horizontalLayout");
    homePageLineEdit = named(new QLineEdit(startupGroupBox), "homePageLineEdit");
    currentPageButton = newButton(Page::tr("Use &Current Page"), "currentPageButton",
                                  startupGroupBox);
    blankPageButton = newButton(Page::tr("Use &Blank Page"), "blankPageButton", startupGroupBox);
    defaultPageButton = newButton(Page::tr("Reset"), "defaultPageButton", startupGroupBox);
    defaultPageButton->setToolTip(Page::tr("Reset to default."));
    homeRow->addWidget(homePageLineEdit);
    homeRow->addWidget(currentPageButton);
    homeRow->addWidget(blankPageButton);
    homeRow->addWidget(defaultPageButton);
    form->addRow(newLabel(Page::tr("Home page:"), "homePageLabel", startupGroupBox), homeRow);
    startupLayout->addLayout(form);
    pageLayout->addWidget(startupGroupBox);

    auto behaviourGroupBox = named(new QGroupBox(Page::tr("Behaviour"), widget),
                                   "behaviourGroupBox");
    auto behaviourLayout = named(new QVBoxLayout(behaviourGroupBox), "verticalLayout_4");
    returnOnClose = named(new QCheckBox(Page::tr("Return to editor on closing the last page"),
                                        behaviourGroupBox), "m_returnOnClose");
    returnOnClose->setToolTip(Page::tr("Switches to editor context after last help page is "
                                       "closed."));
    behaviourLayout->addWidget(returnOnClose);
    pageLayout->addWidget(behaviourGroupBox);

    auto bookmarkRow = named(new QHBoxLayout, "bookmarkHorizontalLayout");
    bookmarkRow->addItem(new QSpacerItem(244, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    errorLabel = named(new QLabel(widget), "errorLabel");
    QPalette palette = errorLabel->palette();
    // Active and inactive windows both get red, so the message keeps its colour when the window
    // loses focus; a disabled label turns grey.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        palette.setColor(QPalette::Active, role, QColor(255, 0, 0));
        palette.setColor(QPalette::Inactive, role, QColor(255, 0, 0));
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    }
    errorLabel->setPalette(palette);
    importButton = newButton(Page::tr("Import Bookmarks..."), "importButton", widget);
    exportButton = newButton(Page::tr("Export Bookmarks..."), "exportButton", widget);
    bookmarkRow->addWidget(errorLabel);
    bookmarkRow->addWidget(importButton);
    bookmarkRow->addWidget(exportButton);
    pageLayout->addLayout(bookmarkRow);
    pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

GeneralSettingsPage::GeneralSettingsPage(const CurrentViewer &currentViewer, QObject *parent)
    : Core::IOptionsPage(parent)
    , m_currentViewer(currentViewer)
{
    setId("A.General settings");
    setDisplayName(tr("General"));
    setCategory("H.Help");
    // Translated in the "Help" context, not this class's own, so the text is the same one
    // FilterSettingsPage uses for the category both pages share.
    setDisplayCategory(QCoreApplication::translate("Help", "Help"));
    setCategoryIcon(QLatin1String(":/help/images/category_help.png"));
}

GeneralSettingsPage::~GeneralSettingsPage()
{
    delete m_widget;
}

QWidget *GeneralSettingsPage::widget()
{
    if (m_widget)
        return m_widget;

    m_widget = new QWidget;
    m_ui.reset(new Form);
    m_ui->setupUi(m_widget);
    m_ui->sizeComboBox->setEditable(false);
    m_ui->styleComboBox->setEditable(false);

    // The font must be read first: both populate functions use m_appliedFont to find the entries
    // to offer and the one to select.
    m_appliedFont = LocalHelpManager::fallbackFont();
    populateSizes();
    populateStyles();
    m_ui->familyComboBox->setCurrentFont(m_appliedFont);

    m_appliedHomePage = LocalHelpManager::homePage();
    m_ui->homePageLineEdit->setText(m_appliedHomePage);
    m_appliedStartOption = LocalHelpManager::startOption();
    m_ui->helpStartComboBox->setCurrentIndex(m_appliedStartOption);
    m_appliedContextHelpOption = LocalHelpManager::contextHelpOption();
    m_ui->contextHelpComboBox->setCurrentIndex(m_appliedContextHelpOption);

    connect(m_ui->currentPageButton, &QPushButton::clicked,
            this, &GeneralSettingsPage::setCurrentPage);
    connect(m_ui->blankPageButton, &QPushButton::clicked, this, &GeneralSettingsPage::setBlankPage);
    connect(m_ui->defaultPageButton, &QPushButton::clicked,
            this, &GeneralSettingsPage::setDefaultPage);
    // Decides only how the button starts out. A viewer may come or go while the page is open, so
    // setCurrentPage() asks again.
    if (!currentViewer())
        m_ui->currentPageButton->setEnabled(false);

    // Bookmarks have no store yet; the buttons wait for one.
    m_ui->errorLabel->setVisible(false);
    connect(m_ui->importButton, &QPushButton::clicked,
            this, &GeneralSettingsPage::importBookmarks);
    connect(m_ui->exportButton, &QPushButton::clicked,
            this, &GeneralSettingsPage::exportBookmarks);
    m_ui->importButton->setVisible(false);
    m_ui->exportButton->setVisible(false);

    m_appliedReturnOnClose = LocalHelpManager::returnOnClose();
    m_ui->returnOnClose->setChecked(m_appliedReturnOnClose);
    return m_widget;
}

// Builds the font the three boxes describe. A size or style box without a current entry
// contributes a default, 14 points or the style Normal; this is the case when a populate function
// leaves its box empty and disabled.
QFont GeneralSettingsPage::fontFromForm() const
{
    const QString family = m_ui->familyComboBox->currentFont().family();
    const int sizeIndex = m_ui->sizeComboBox->currentIndex();
    const int pointSize = sizeIndex < 0 ? 14 : m_ui->sizeComboBox->itemData(sizeIndex).toInt();
    const int styleIndex = m_ui->styleComboBox->currentIndex();
    const QString styleName = styleIndex < 0 ? QString::fromLatin1("Normal")
                                             : m_ui->styleComboBox->itemText(styleIndex);

    QFont font(family, pointSize);
    font.setStyleName(styleName);
    font.setWeight(m_fontDatabase.bold(family, styleName) ? QFont::Bold : QFont::Normal);
    // The slant is taken from the style's name: "Bold Italic" gives StyleItalic, "Oblique"
    // StyleOblique, and a name with neither word, such as "Bold", StyleNormal. The search is
    // case-sensitive.
    if (styleName.contains(QLatin1String("Italic")))
        font.setStyle(QFont::StyleItalic);
    else if (styleName.contains(QLatin1String("Oblique")))
        font.setStyle(QFont::StyleOblique);
    else
        font.setStyle(QFont::StyleNormal);
    // weight() gives -1 for a family and style the database does not know, and only then does the
    // bold or normal weight from above stand. A known one replaces it, so a light or demi-bold
    // style keeps its own weight.
    const int weight = m_fontDatabase.weight(family, styleName);
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

void GeneralSettingsPage::apply()
{
    // m_ui is null before the first widget() and after finish(); there is no form to read then.
    if (!m_ui)
        return;

    const QFont font = fontFromForm();
    if (font != m_appliedFont) {
        // Copy and stored font are updated before the signal, so its slots run after the change,
        // and a second apply() with the form untouched stays silent.
        m_appliedFont = font;
        LocalHelpManager::setFallbackFont(font);
        emit fontChanged();
    }

    // fromUserInput() completes what was typed, for instance a host name without a scheme. An
    // empty field gives an empty URL and so an empty string, which is replaced below.
    QString homePage = QUrl::fromUserInput(m_ui->homePageLineEdit->text()).toString();
    if (homePage.isEmpty())
        homePage = QLatin1String(blankPage);
    // The completed address goes back into the field, so the user sees what is stored.
    m_ui->homePageLineEdit->setText(homePage);
    if (homePage != m_appliedHomePage) {
        m_appliedHomePage = homePage;
        LocalHelpManager::setHomePage(homePage);
    }

    const int startOption = m_ui->helpStartComboBox->currentIndex();
    if (startOption != m_appliedStartOption) {
        m_appliedStartOption = startOption;
        LocalHelpManager::setStartOption(startOption);
    }

    const int contextHelpOption = m_ui->contextHelpComboBox->currentIndex();
    if (contextHelpOption != m_appliedContextHelpOption) {
        m_appliedContextHelpOption = contextHelpOption;
        LocalHelpManager::setContextHelpOption(
                    Core::HelpManager::HelpViewerLocation(contextHelpOption));
    }

    const bool returnOnClose = m_ui->returnOnClose->isChecked();
    if (returnOnClose != m_appliedReturnOnClose) {
        m_appliedReturnOnClose = returnOnClose;
        LocalHelpManager::setReturnOnClose(returnOnClose);
    }
}

void GeneralSettingsPage::finish()
{
    // The page widget takes its children along and the QPointer becomes null, so the next widget()
    // builds the form and reads the settings again.
    delete m_widget;
    m_ui.reset();
}

// Walks the sizes until the error grows. For 11 points among 8, 10, 12, 14 the errors are 3, 1, 1,
// 3: index 1 is noted, the equal error at 12 changes nothing, and 14 ends the loop, so the result
// is 1. A font set in pixels has a point size of -1; 8 and 10 then give errors 9 and 11, which
// picks the smallest size.
int GeneralSettingsPage::closestSizeIndex(int desiredPointSize) const
{
    if (!m_ui)
        return -1;
    int closestIndex = -1;
    int closestAbsError = 0xFFFF;
    const int count = m_ui->sizeComboBox->count();
    for (int i = 0; i < count; ++i) {
        const int itemSize = m_ui->sizeComboBox->itemData(i).toInt();
        const int absError = qAbs(desiredPointSize - itemSize);
        if (absError < closestAbsError) {
            if (absError == 0)
                return i;
            closestIndex = i;
            closestAbsError = absError;
        } else if (absError > closestAbsError) {
            // Ascending sizes: the error only grows from here.
            break;
        }
    }
    return closestIndex;
}

void GeneralSettingsPage::populateSizes()
{
    QList<int> sizes = m_fontDatabase.pointSizes(m_appliedFont.family(),
                                                 m_fontDatabase.styleString(m_appliedFont));
    // The database may list no size for this family and style; the standard list then keeps the
    // box usable.
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();

    QComboBox *box = m_ui->sizeComboBox;
    box->clear();
    box->setCurrentIndex(-1);
    box->setEnabled(!sizes.isEmpty());
    if (sizes.isEmpty())
        return;
    // The number is kept as item data beside its text, and closestSizeIndex() and fontFromForm()
    // read the data. The order matters too, as closestSizeIndex() stops at the first growing
    // error.
    for (int size : qAsConst(sizes))
        box->addItem(QString::number(size), size);
    const int closest = closestSizeIndex(m_appliedFont.pointSize());
    if (closest != -1)
        box->setCurrentIndex(closest);
}

// Offers the styles of the applied font's family and selects the one whose name equals the font's
// own style. With no styles the box is disabled without a current entry, and fontFromForm() then
// uses Normal.
void GeneralSettingsPage::populateStyles()
{
    const QString fontStyle = m_fontDatabase.styleString(m_appliedFont);
    const QStringList styles = m_fontDatabase.styles(m_appliedFont.family());

    QComboBox *box = m_ui->styleComboBox;
    box->clear();
    box->setCurrentIndex(-1);
    box->setEnabled(!styles.isEmpty());
    if (styles.isEmpty())
        return;
    int normalIndex = -1;
    for (const QString &style : styles) {
        const int index = box->count();
        box->addItem(style);
        if (style == fontStyle)
            box->setCurrentIndex(index);
        else if (fontStyle == QLatin1String("Normal"))
            normalIndex = index;
    }
    if (box->currentIndex() == -1 && normalIndex != -1)
        box->setCurrentIndex(normalIndex);
}

// Calling an empty std::function throws, and the constructor's default argument is an empty one;
// here it counts as no viewer.
HelpViewer *GeneralSettingsPage::currentViewer() const
{
    return m_currentViewer ? m_currentViewer() : nullptr;
}

void GeneralSettingsPage::setCurrentPage()
{
    if (HelpViewer *viewer = currentViewer())
        m_ui->homePageLineEdit->setText(viewer->source().toString());
}

void GeneralSettingsPage::setBlankPage()
{
    m_ui->homePageLineEdit->setText(QLatin1String(blankPage));
}

void GeneralSettingsPage::setDefaultPage()
{
    // The default home page is none; apply() makes that the blank page.
    m_ui->homePageLineEdit->clear();
}

void GeneralSettingsPage::importBookmarks()
{
    // Hides the message of an earlier attempt, so a cancelled dialog leaves no error showing.
    m_ui->errorLabel->setVisible(false);
    const QString fileName = QFileDialog::getOpenFileName(Core::ICore::dialogParent(),
                                                          tr("Import Bookmarks"),
                                                          QDir::currentPath(),
                                                          tr("Files (*.xbel)"));
    if (fileName.isEmpty())
        return;
    m_ui->errorLabel->setText(tr("Cannot import bookmarks."));
    m_ui->errorLabel->setVisible(true);
}

void GeneralSettingsPage::exportBookmarks()
{
    // Import and export share this label, so a message from either one is hidden before the dialog
    // opens.
    m_ui->errorLabel->setVisible(false);
    const QString fileName = QFileDialog::getSaveFileName(Core::ICore::dialogParent(),
                                                          tr("Save File"),
                                                          QLatin1String("untitled.xbel"),
                                                          tr("Files (*.xbel)"));
    if (fileName.isEmpty())
        return;
    // There is nothing to write yet, and an empty file would pass for an
    // export: the chosen file is left as it is.
    m_ui->errorLabel->setText(tr("Cannot export bookmarks."));
    m_ui->errorLabel->setVisible(true);
}

} // namespace Help::Internal
