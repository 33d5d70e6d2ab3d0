#include "tabsettingswidget.h"

#include "formutils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace TextEditor {
namespace Internal {

static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::TabSettingsWidget", text);
}

static const char continuationToolTip[] =
    "<html><head/><body>\n"
    "Influences the indentation of continuation lines.\n"
    "\n"
    "<ul>\n"
    "<li>Not At All: Do not align at all. Lines will only be indented to the current logical "
    "indentation depth.\n"
    "<pre>\n"
    "(tab)int i = foo(a, b\n"
    "(tab)c, d);\n"
    "</pre>\n"
    "</li>\n"
    "\n"
    "<li>With Spaces: Always use spaces for alignment, regardless of the other indentation "
    "settings.\n"
    "<pre>\n"
    "(tab)int i = foo(a, b\n"
    "(tab)            c, d);\n"
    "</pre>\n"
    "</li>\n"
    "\n"
    "<li>With Regular Indent: Use tabs and/or spaces for alignment, as configured above.\n"
    "<pre>\n"
    "(tab)int i = foo(a, b\n"
    "(tab)(tab)(tab)  c, d);\n"
    "</pre>\n"
    "</li>\n"
    "</ul></body></html>";

struct TabSettingsWidgetForm
{
    void setupUi(QWidget *widget);

    QGroupBox *tabsAndIndentationGroupBox = nullptr;
    QGridLayout *groupLayout = nullptr;
    QLabel *codingStyleWarning = nullptr;
    QComboBox *tabPolicy = nullptr;
    QSpinBox *tabSize = nullptr;
    QSpinBox *indentSize = nullptr;
    QComboBox *continuationAlignBehavior = nullptr;
};

static QSpinBox *sizeSpinBox(QWidget *parent, const char *name)
{
    auto spinBox = named(new QSpinBox(parent), name);
    // The column arithmetic divides by these sizes.
    spinBox->setRange(1, TabSettings::MaxSize);
    return spinBox;
}

void TabSettingsWidgetForm::setupUi(QWidget *widget)
{
    widget->resize(335, 224);
    auto outerLayout = new QVBoxLayout(widget);
    outerLayout->setContentsMargins(0, 0, 0, 0);

    tabsAndIndentationGroupBox = named(new QGroupBox(formText("Tabs And Indentation"), widget),
                                       "tabsAndIndentationGroupBox");
    QGroupBox *box = tabsAndIndentationGroupBox;
    groupLayout = new QGridLayout(box);

    codingStyleWarning = named(new QLabel(formText(
        "<i>Code indentation is configured in <a href=\"C++\">C++</a> and "
        "<a href=\"QtQuick\">Qt Quick</a> settings.</i>"), box), "codingStyleWarning");
    codingStyleWarning->setToolTip(formText(
        "The text editor indentation setting is used for non-code files only. See the C++ "
        "and Qt Quick coding style settings to configure indentation for code files."));
    codingStyleWarning->setWordWrap(true);
    groupLayout->addWidget(codingStyleWarning, 0, 0, 1, 2);

    groupLayout->addWidget(named(new QLabel(formText("Tab policy:"), box), "tabPolicyLabel"),
                           1, 0, 1, 2);
    groupLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    tabPolicy = named(new QComboBox(box), "tabPolicy");
    tabPolicy->addItems({formText("Spaces Only"), formText("Tabs Only"), formText("Mixed")});
    groupLayout->addWidget(tabPolicy, 2, 1);

    auto sizesRow = new QHBoxLayout;
    auto tabSizeLabel = named(new QLabel(formText("Ta&b size:"), box), "tabSizeLabel");
    tabSize = sizeSpinBox(box, "tabSize");
    tabSizeLabel->setBuddy(tabSize);
    auto indentSizeLabel = named(new QLabel(formText("&Indent size:"), box), "indentSizeLabel");
    indentSize = sizeSpinBox(box, "indentSize");
    indentSizeLabel->setBuddy(indentSize);
    sizesRow->addWidget(tabSizeLabel);
    sizesRow->addWidget(tabSize);
    sizesRow->addWidget(indentSizeLabel);
    sizesRow->addWidget(indentSize);
    sizesRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    groupLayout->addLayout(sizesRow, 3, 0, 1, 2);

    groupLayout->addWidget(named(new QLabel(formText("Align continuation lines:"), box),
                                 "continuationAlignBehaviorLabel"), 4, 0, 1, 2);
    continuationAlignBehavior = named(new QComboBox(box), "continuationAlignBehavior");
    continuationAlignBehavior->addItems({formText("Not At All"), formText("With Spaces"),
                                         formText("With Regular Indent")});
    continuationAlignBehavior->setToolTip(formText(continuationToolTip));
    groupLayout->addWidget(continuationAlignBehavior, 5, 1);

    outerLayout->addWidget(box);

    QWidget::setTabOrder(tabSize, indentSize);
    QWidget::setTabOrder(indentSize, continuationAlignBehavior);
}

} // namespace Internal

TabSettingsWidget::TabSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Internal::TabSettingsWidgetForm)
{
    m_form->setupUi(this);
    m_form->codingStyleWarning->setVisible(false);

    connect(m_form->codingStyleWarning, &QLabel::linkActivated,
            this, &TabSettingsWidget::codingStyleLinkActivated);
    connect(m_form->tabPolicy, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &TabSettingsWidget::slotSettingsChanged);
    connect(m_form->tabSize, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &TabSettingsWidget::slotSettingsChanged);
    connect(m_form->indentSize, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &TabSettingsWidget::slotSettingsChanged);
    connect(m_form->continuationAlignBehavior, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &TabSettingsWidget::slotSettingsChanged);
}

TabSettingsWidget::~TabSettingsWidget()
{
    delete m_form;
}

void TabSettingsWidget::setTabSettings(const TabSettings &settings)
{
    const bool wasBlocked = blockSignals(true);
    m_form->tabPolicy->setCurrentIndex(settings.tabPolicy);
    m_form->tabSize->setValue(settings.tabSize);
    m_form->indentSize->setValue(settings.indentSize);
    m_form->continuationAlignBehavior->setCurrentIndex(settings.continuationAlignBehavior);
    blockSignals(wasBlocked);
}

void TabSettingsWidget::setCodingStyleWarningVisible(bool visible)
{
    m_form->codingStyleWarning->setVisible(visible);
}

void TabSettingsWidget::setFlat(bool flat)
{
    m_form->tabsAndIndentationGroupBox->setFlat(flat);
    QStyle *s = style();
    const int left = flat ? 0 : s->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int top = s->pixelMetric(QStyle::PM_LayoutTopMargin);
    const int right = flat ? 0 : s->pixelMetric(QStyle::PM_LayoutRightMargin);
    const int bottom = flat ? 0 : s->pixelMetric(QStyle::PM_LayoutBottomMargin);
    m_form->groupLayout->setContentsMargins(left, top, right, bottom);
}

void TabSettingsWidget::slotSettingsChanged()
{
    TabSettings settings;
    settings.tabPolicy = TabSettings::TabPolicy(m_form->tabPolicy->currentIndex());
    settings.setTabSize(m_form->tabSize->value());
    settings.setIndentSize(m_form->indentSize->value());
    settings.continuationAlignBehavior =
        TabSettings::ContinuationAlignBehavior(m_form->continuationAlignBehavior->currentIndex());
    emit settingsChanged(settings);
}

void TabSettingsWidget::codingStyleLinkActivated(const QString &link)
{
    if (link == QLatin1String("C++"))
        emit codingStyleLinkClicked(CppLink);
    else if (link == QLatin1String("QtQuick"))
        emit codingStyleLinkClicked(QtQuickLink);
}

} // namespace TextEditor
